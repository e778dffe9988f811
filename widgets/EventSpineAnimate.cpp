/*
 * Turns XML event parameters into calls on a skeleton node. setParam collects the values, and
 * execute finds the target, sets the mix times and the speed, and then starts "play" and queues
 * "next" on the same track. The mix times go first so that they are in place when the new
 * animations join the track. The reset event shares nothing with it but the way of finding its
 * target.
 */
#include "widgets/EventSpineAnimate.h"

#include "core/Convert.h"
#include "framework/Factory.h"
#include "widgets/SpineNode.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied = [] {
    Factory::supply("spineAnimate", Factory::defaultCreator<EventSpineAnimate>());
    Factory::supply("spineReset", Factory::defaultCreator<EventSpineReset>());
    return true;
}();

}  // namespace

void EventSpineAnimate::setParam(const std::string& name, const std::string& value) {
    if (name == "play") play = value;
    else if (name == "next") next = value;
    else if (name == "loop") loop = strTo<bool>(value);
    else if (name == "nextLoop") nextLoop = strTo<bool>(value);
    else if (name == "track") track = strTo<int>(value);
    else if (name == "mixTime") mixTime = strTo<float>(value);
    else if (name == "nextMixTime") nextMixTime = strTo<float>(value);
    else if (name == "timeScale") timeScale = strTo<float>(value);
    else if (name == "nextDelay") nextDelay = strTo<float>(value);
    else EventBase::setParam(name, value);
}

std::string EventSpineAnimate::getParam(const std::string&) { return std::string(); }

void EventSpineAnimate::execute(NodeExt* owner) {
    auto* node = dynamic_cast<SpineNode*>(getTarget(owner));
    if (!node) return;
    // The track may be idle; the name is then empty and there is nothing to blend from.
    const engine::skel::TrackEntry* current = node->current(track);
    const std::string currentName = current ? current->animationName() : std::string();
    if (mixTime >= 0 && current) node->setMix(currentName, play, mixTime);
    // Applies to the node as a whole, and an event without "timeScale" sets it back to 1.
    node->setTimeScale(timeScale);
    if (nextMixTime >= 0) {
        // With no "play", the queued animation follows the current one: "walk" running and next
        // "idle" sets the mix from walk to idle. On an idle track no mix is set.
        const std::string& from = play.empty() ? currentName : play;
        if (!from.empty()) node->setMix(from, next, nextMixTime);
    }
    if (!play.empty()) {
        if (node->getInitialized()) node->setAnimation(track, play, loop);
        else node->setProperty("spinePlay", play);
    }
    if (!next.empty()) {
        if (node->getInitialized()) node->addAnimation(track, next, nextLoop, nextDelay);
        else node->setProperty("spineNext", next);
    }
}

void EventSpineReset::execute(NodeExt* owner) {
    if (auto* node = dynamic_cast<SpineNode*>(getTarget(owner))) node->forceSetupPose();
}

std::string EventSpineReset::getParam(const std::string&) { return std::string(); }

}  // namespace game
