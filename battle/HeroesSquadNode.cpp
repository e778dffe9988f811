/*
 * Fills the squad panel from the player's hero selection and the experience table, and grants
 * experience for rewarded videos asked for on it. init() publishes the macros and starts listening
 * for selection changes; after that, onEnter() and the listener refresh the child nodes, which are
 * found by path. The squad is read anew from HeroExp each time, so the panel keeps no copy that
 * could go stale. Slots count from 1 in node and macro names, but from 0 in callbacks and squad
 * entries. A video request goes through video(), the ads plugin and videoResult(), which checks
 * the slot again before it grants.
 */
#include "battle/HeroesSquadNode.h"

#include <cmath>
#include <vector>

#include "core/Config.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Create.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "engine/text/TextProtocol.h"
#include "framework/ActionText.h"
#include "framework/LayerExt.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "services/PlayServises.h"
#include "units/HeroExp.h"
#include "widgets/qxMenuItem.h"

namespace game {

namespace {

// The bar and its count share this time, so both reach their end together.
constexpr float kBarSeconds = 2.0f;
constexpr float kVideoShare = 0.1f;
// The macros name this many slots whatever the setting.
constexpr int kMacroSlots = 6;

// A negative setting counts as no slots, so the loops over the slots do not run at all.
int slotCount() { return std::max(0, Config::shared()->get<int>("heroesCountSelectMax")); }

// Turns a 0-based squad entry into the hero's key: entry 0 gives "hero1", entry 4 gives "hero5".
std::string heroName(unsigned index) { return "hero" + toStr(static_cast<int>(index) + 1); }

// Takes the result of getChildByPath() as it is, null included, so callers need no check of their
// own.
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

HeroesSquadNode::~HeroesSquadNode() {
    // The lists and the store may be gone already when a test or the process lets go of everything.
    if (UserData::isLive()) {
        UserData::shared()->heroesChanged.remove(objectId());
        UserData::shared()->hero_setActiveSlot(-1);
    }
    if (AdsPlugin::isLive()) AdsPlugin::shared()->stopWatchingVideo(objectId());
}

bool HeroesSquadNode::init() {
    if (!engine::Node::init() || !NodeExt::init()) return false;
    engine::WeakPtr<HeroesSquadNode> self(this);
    // The listener holds the panel weakly, so the list does not keep it alive; lock() then keeps
    // it alive for the length of one call. The destructor removes the entry by the same
    // objectId().
    UserData::shared()->heroesChanged.add(objectId(), [self] {
        if (IntrusivePtr<HeroesSquadNode> panel = lock(self)) panel->onChangeHeroes();
    });

    // Gives every slot macro a value before the configured slots overwrite theirs. With a setting
    // of 3, "heroslot4" to "heroslot6" stay "1", so a layout that names them still finds a value.
    for (int n = 1; n <= kMacroSlots; ++n) Macros::set("heroslot" + toStr(n), "1");
    const std::vector<unsigned> squad = HeroExp::shared()->getSquad();
    const int slots = slotCount();
    for (int n = 1; n <= slots; ++n) {
        // The squad may be shorter than the slot count; the slots past its end count as empty,
        // just like a stored kNoHero.
        const unsigned entry = static_cast<size_t>(n - 1) < squad.size() ? squad[n - 1] : HeroExp::kNoHero;
        const bool selected = entry != HeroExp::kNoHero;
        const std::string prefix = "hero" + toStr(n);
        Macros::set(prefix + "_isselect", selected ? "true" : "false");
        Macros::set(prefix + "_nonselect", selected ? "false" : "true");
        Macros::set("heroslot" + toStr(n), selected ? toStr(static_cast<int>(entry) + 1) : std::string("1"));
        Macros::set(prefix + "_level", selected ? toStr(spanOf(heroName(entry)).level) : std::string("0"));
    }
    return true;
}

void HeroesSquadNode::onEnter() {
    engine::Node::onEnter();
    onChangeHeroes();
    // The selection listener calls only onChangeHeroes(), so the bars are drawn here and after a
    // granted video.
    onChangeHeroExp();
}

bool HeroesSquadNode::setProperty(const std::string& name, const std::string& value) {
    if (name == "showEXP") {
        showExp = strTo<bool>(value);
        return true;
    }
    return NodeExt::setProperty(name, value);
}

NodeExt::MenuCallback HeroesSquadNode::get_callback_by_description(const std::string& description) {
    engine::WeakPtr<HeroesSquadNode> self(this);
    // Matches all six names whatever the setting says, and captures the 0-based slot:
    // "changehero3" calls heroroom(2).
    for (int slot = 0; slot < kMacroSlots; ++slot) {
        if (description == "changehero" + toStr(slot + 1))
            return [self, slot](engine::Object*) {
                if (IntrusivePtr<HeroesSquadNode> panel = lock(self)) panel->heroroom(slot);
            };
    }
    for (int slot = 0; slot < 2; ++slot) {
        if (description == "video" + toStr(slot + 1))
            return [self, slot](engine::Object*) {
                if (IntrusivePtr<HeroesSquadNode> panel = lock(self)) panel->video(slot);
            };
    }
    return NodeExt::get_callback_by_description(description);
}

std::string HeroesSquadNode::iconsFolder() {
    const std::string folder = getParamCollection().get("pathtoiconsfolder", "");
    return folder.empty() ? std::string(kDefaultIconsFolder) : folder;
}

// Table entry i holds the experience at which level i + 1 begins, so level 3 runs from entry 2 to
// entry 3. Level 0 starts at 0. At the table's last level there is no next entry: next equals base
// and the span is zero, which callers must allow for before they divide.
HeroesSquadNode::Span HeroesSquadNode::spanOf(const std::string& hero) {
    const HeroExp* table = HeroExp::shared();
    Span span;
    span.exp = table->getEXP(hero);
    span.level = table->wholeLevel(span.exp);
    const auto level = static_cast<unsigned>(span.level);
    span.base = span.level >= 1 ? table->getHeroLevelExtValue(level - 1) : 0.0f;
    span.next = level < table->getMaxLevel() ? table->getHeroLevelExtValue(level) : span.base;
    return span;
}

void HeroesSquadNode::onChangeHeroes() {
    const std::vector<unsigned> squad = HeroExp::shared()->getSquad();
    const std::string folder = iconsFolder();
    const int slots = slotCount();
    for (int n = 1; n <= slots; ++n) {
        engine::Node* slot = getChildByPath("hero" + toStr(n));
        if (!slot) continue;
        const unsigned entry = static_cast<size_t>(n - 1) < squad.size() ? squad[n - 1] : HeroExp::kNoHero;
        const bool selected = entry != HeroExp::kNoHero;
        const std::string path = "hero" + toStr(n) + "/";
        engine::Node* portrait = getChildByPath(path + "hero");
        engine::Node* level = getChildByPath(path + "level");
        show(portrait, selected);
        show(getChildByPath(path + "change"), selected);
        show(getChildByPath(path + "level_bg"), selected);
        show(level, selected);
        show(getChildByPath(path + "add"), !selected);
        // An empty slot keeps its old picture and level text, which do not matter while both nodes
        // are hidden.
        if (!selected) continue;
        if (auto* item = dynamic_cast<qxMenuItem*>(portrait))
            item->setImageNormal(folder + "hero" + toStr(static_cast<int>(entry) + 1) + ".png");
        if (auto* text = dynamic_cast<engine::TextProtocol*>(level))
            text->setString(toStr(spanOf(heroName(entry)).level));
    }
}

void HeroesSquadNode::onChangeHeroExp() {
    const std::vector<unsigned> squad = HeroExp::shared()->getSquad();
    const int slots = slotCount();
    for (int n = 1; n <= slots; ++n) {
        const std::string path = "hero" + toStr(n) + "/xp";
        engine::Node* xp = getChildByPath(path);
        if (!xp) continue;
        const size_t index = static_cast<size_t>(n - 1);
        // An empty slot has no hero whose experience could show.
        if (index >= squad.size() || squad[index] == HeroExp::kNoHero) {
            xp->setVisible(false);
            continue;
        }
        const Span span = spanOf(heroName(squad[index]));
        // From kLevelWithoutBar on, the level's own starting experience serves as the width; the
        // bar is hidden there, but its actions still run.
        const float width = span.level >= kLevelWithoutBar ? span.base : span.next - span.base;
        xp->setVisible(span.level < kLevelWithoutBar && showExp);
        // Stays 0 when the level has no width, which avoids a division by zero. With experience
        // 250 in a level from 200 to 400, the width is 200 and the fraction (250 - 200) / 200 =
        // 0.25.
        float fraction = 0;
        if (width > 0) fraction = (span.exp - span.base) / width;
        else log_once("heroes squad: %s's level %d spans no experience; its bar shows empty",
                      heroName(squad[index]).c_str(), span.level);
        if (engine::Node* bar = getChildByPath(path + "/bar")) {
            // A refresh may come before the last one has finished; without this stop two scalings
            // would pull at the same bar.
            bar->stopAllActions();
            bar->runAction(engine::ScaleTo::create(kBarSeconds, fraction, 1.0f));
        }
        if (engine::Node* text = getChildByPath(path + "/text")) {
            text->stopAllActions();
            // Experience 250 in a level from 200 to 400 gives the action the value 50 and the tail
            // "/200"; both numbers are rounded down.
            const std::string outOf = "/" + toStr(static_cast<int>(std::floor(width)));
            IntrusivePtr<engine::Action> count(
                engine::create<ActionText>(kBarSeconds, std::floor(span.exp - span.base), true, std::string(), outOf));
            text->runAction(count.get());
        }
    }
}

void HeroesSquadNode::heroroom(int slot) {
    auto* scene = dynamic_cast<SmartScene*>(engine::Director::shared().runningScene());
    const auto& make = BaseController::screens().createHeroRoomToChoose;
    if (!scene || !make) return;
    IntrusivePtr<LayerExt> room = make();
    if (!room) return;
    scene->pushLayer(room.get(), true, false, false);
    // Set only once the room has been pushed, so the early returns above leave the active slot as
    // it was.
    UserData::shared()->hero_setActiveSlot(slot);
}

void HeroesSquadNode::video(int slot) {
    const std::vector<unsigned> squad = HeroExp::shared()->getSquad();
    // Checked before the ad is requested, so the player does not watch a video that has no hero to
    // reward.
    if (slot < 0 || static_cast<size_t>(slot) >= squad.size() || squad[static_cast<size_t>(slot)] == HeroExp::kNoHero) {
        engine::Device::shared().messageBox("Please choose hero before", "");
        return;
    }
    engine::WeakPtr<HeroesSquadNode> self(this);
    AdsPlugin::shared()->watchVideo(
        objectId(), kVideoPlacement,
        [self, slot](bool watched) {
            if (IntrusivePtr<HeroesSquadNode> panel = lock(self)) panel->videoResult(slot, watched);
        },
        [] { engine::Device::shared().messageBox("Please try again later.", "No ads available"); });
}

void HeroesSquadNode::videoResult(int slot, bool success) {
    // One answer per request: a later video of another screen grants nothing here.
    AdsPlugin::shared()->stopWatchingVideo(objectId());
    if (!success) return;
    // The squad is read again because the selection may have changed while the video ran; the
    // reward goes to the hero now in the slot, not to the one there at the request.
    const std::vector<unsigned> squad = HeroExp::shared()->getSquad();
    if (slot < 0 || static_cast<size_t>(slot) >= squad.size() || squad[static_cast<size_t>(slot)] == HeroExp::kNoHero) {
        log_once("heroes squad: the video's slot %d holds no hero any more; nothing is granted", slot);
        return;
    }
    const std::string hero = heroName(squad[static_cast<size_t>(slot)]);
    const Span span = spanOf(hero);
    // A hero with 250 in a level from 200 to 400 gets 200 * 0.1 = 20 and ends at 270. At the
    // table's last level the span is zero, so the experience stays the same.
    HeroExp::shared()->setEXP(hero, span.exp + (span.next - span.base) * kVideoShare, true);
    // Granted, then saved.
    UserData::shared()->save(PlayServises::isConnected());
    onChangeHeroExp();
}

}  // namespace game
