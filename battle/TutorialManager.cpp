/*
 * Opens, counts and closes the tutorial windows that named game events call for. The manager reads
 * a list of tutorials and two maps of events; with a window open, an event can close it, and with
 * none open, it opens the first of its tutorials that is allowed. The window's description does
 * the rest through properties: they place it, put it into the scene, change player data and
 * arrange its closing. Taps, delays and the confirm buttons all lead back to the manager's close,
 * which may open a follow-up. Openings and closings are added up in the player's data, where the
 * limits are checked.
 */
#include "battle/TutorialManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "units/HeroExp.h"

namespace game {

namespace {

// The first two hold the texts "true" or "false". One that was never stored reads as true, so
// tutorials run until something turns them off.
constexpr char kEnabledKey[] = "tutor_enabled";
constexpr char kUseTutorialKey[] = "usetutorial";
constexpr char kShopGiftKey[] = "shopgift";
// A predelay at or below this opens the window at once.
constexpr float kNoDelay = 0.001f;
// The skill levels of a hero.
constexpr size_t kHeroSkills = 5;

// The comma expression installs the hook for its side effect during static initialisation and
// yields true for the constant. The manager itself is first asked for when an event arrives, not
// at start-up.
[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().dispatchTutorial = [](const std::string& event) { TutorialManager::shared()->dispatch(event); },
     true);

// The battle's property names, booked at start-up so that every node file read later knows them.
[[maybe_unused]] const bool kPropertiesBooked = xmlLoader::bookProperties({
    {"autopos", TutorialManager::kAutoPos},
    {"parent", TutorialManager::kParent},
    {"asblockinglayer", TutorialManager::kAsBlockingLayer},
    {"closebytap", TutorialManager::kCloseByTap},
    {"nexttutorial", TutorialManager::kNextTutorial},
    {"shopgift", TutorialManager::kShopGift},
    {"setlevelsscore", TutorialManager::kSetLevelsScore},
    {"selecthero", TutorialManager::kSelectHero},
    {"resetheroskills", TutorialManager::kResetHeroSkills},
    {"herominlevel", TutorialManager::kHeroMinLevel},
    {"counttapforclose", TutorialManager::kCountTapForClose},
});

// The counter hangs on the element's name in the list, so renaming a tutorial there starts its
// count again from 0.
std::string counterKey(const std::string& name) { return TutorialManager::kCounterPrefix + name; }

// The whole text as a whole number (spaces around it allowed, a leading "+" too).
bool parseInt(const std::string& text, int& out) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    size_t last = text.find_last_not_of(" \t\r\n");
    // from_chars takes no leading plus, so it is stepped over: " +12 " is read from the 1 to the 2
    // and gives 12. "12a" stops at the a, short of the end, and is refused, as is a number too
    // large for an int.
    if (text[first] == '+') ++first;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    auto [ptr, error] = std::from_chars(begin, end, out);
    return error == std::errc() && ptr == end && begin != end;
}

// A whole number of the text, or false (logged) when the text is none.
bool readInt(const std::string& property, const std::string& value, int& out) {
    if (!parseInt(value, out)) {
        log_once("tutorial: '%s' for %s is no whole number; ignored", value.c_str(), property.c_str());
        return false;
    }
    return true;
}

}  // namespace

// --- the window ---

Tutorial::Tutorial() = default;

Tutorial::~Tutorial() {
    // The listener's callback holds a bare pointer to this window, so it must be gone from the
    // dispatcher before the window is.
    if (engine::TouchAllAtOnceListener* listener = touchListener.get())
        engine::Director::shared().dispatcher().removeListener(listener);
}

// A window made here is not the manager's current one: the manager's close runs its exit event and
// removes it, but counts nothing and opens no follow-up. Null comes back only when the layer
// itself fails, not for a missing description.
IntrusivePtr<Tutorial> Tutorial::create(const std::string& path) {
    IntrusivePtr<Tutorial> window = make_intrusive<Tutorial>();
    if (!window->init(path, false)) return nullptr;
    return window;
}

bool Tutorial::init(const std::string& path, bool flag) {
    if (!LayerExt::init()) return false;
    keepFlag = flag;
    if (path.empty() || !engine::FileSystem::shared().probe(path)) {
        log_once("tutorial: no window description '%s'; the window stays empty", path.c_str());
        return true;
    }
    NodeExt::load(path);
    return true;
}

void Tutorial::enter() { runEvent("onenter"); }

void Tutorial::exit() { runEvent("onexit"); }

void Tutorial::listenTouches() {
    // Both "closebytap" and "counttapforclose" come here; a second listener would count each tap
    // twice.
    if (touchListener) return;
    engine::TouchAllAtOnceListener* listener = engine::TouchAllAtOnceListener::create();
    listener->onEnded = [this](const std::vector<engine::Touch*>&, engine::Event*) { touchesEnded(); };
    engine::Director::shared().dispatcher().addListener(listener, this);
    touchListener = listener;
}

void Tutorial::unlistenTouches() {
    if (engine::TouchAllAtOnceListener* listener = touchListener.get())
        engine::Director::shared().dispatcher().removeListener(listener);
    touchListener = nullptr;
}

void Tutorial::touchesEnded() {
    // Touches that end in one call count as one tap. With "counttapforclose" 3 the count goes 2,
    // 1, 0 and the third tap closes the window.
    --tapsToClose;
    if (tapsToClose == 0) {
        // Closing takes the window from its parent and clears the manager's pointer; this
        // reference keeps it alive until the call returns.
        IntrusivePtr<Tutorial> keep(this);
        TutorialManager::shared()->close(this);
    }
}

bool Tutorial::setProperty(int id, const std::string& value) {
    switch (id) {
        // The position is added to the present one, not set, so it acts as an offset from the node
        // named by "autopos": a node at (100, 200) and a position of (10, -20) put the window at
        // (110, 180).
        case PropertyId::Pos: setPosition(position() + strTo<engine::Vec2>(value)); return true;
        case TutorialManager::kAutoPos: {
            engine::Scene* scene = engine::Director::shared().runningScene();
            if (engine::Node* node = scene ? getNodeByPath(scene, value) : nullptr) {
                // The node's position is taken as it stands in its own parent, without conversion,
                // so it fits only when the window's parent shares that coordinate space.
                setPosition(position() + node->position());
            } else {
                log_once("tutorial: no node '%s' to place the window by; it is centred", value.c_str());
                const engine::Size design = engine::Director::shared().winSize();
                // The centre replaces the position outright, so an offset given before "autopos"
                // is lost here and one given after it still counts.
                setPosition(engine::Vec2(design.width / 2, design.height / 2));
            }
            return true;
        }
        case TutorialManager::kParent: {
            engine::Scene* scene = engine::Director::shared().runningScene();
            engine::Node* node = scene ? getNodeByPath(scene, value) : nullptr;
            if (!node) {
                log_once("tutorial: no parent '%s' for the window; it stays where it is", value.c_str());
                return true;
            }
            // The old parent may hold the last reference, and removal would then free the window
            // before the new parent takes it.
            IntrusivePtr<Tutorial> keep(this);
            removeFromParent();
            node->addChild(this);
            return true;
        }
        case TutorialManager::kAsBlockingLayer:
            if (strTo<bool>(value)) {
                // Only a SmartScene can take the window as a pushed layer. A false value does
                // nothing; it does not take back an earlier push.
                if (auto* scene = dynamic_cast<SmartScene*>(engine::Director::shared().runningScene()))
                    scene->pushLayer(this, true, false, false);
                else
                    log_once("tutorial: the running scene takes no windows; the window is not shown");
            }
            return true;
        case TutorialManager::kCloseByTap:
            if (strTo<bool>(value)) listenTouches();
            else unlistenTouches();
            return true;
        case TutorialManager::kNextTutorial: nextTutorial = value; return true;
        case TutorialManager::kShopGift: UserData::shared()->write_string(kShopGiftKey, value); return true;
        case TutorialManager::kSetLevelsScore: {
            int money = 0;
            if (readInt("setlevelsscore", value, money)) ScoreCounter::shared()->setMoney(mg::Resource::Level, money, false);
            return true;
        }
        case TutorialManager::kSelectHero: {
            int hero = 0;
            if (!readInt("selecthero", value, hero)) return true;
            // Heroes are numbered from 0 here. The sign is tested before the cast, which would
            // turn -1 into 4294967295.
            if (hero < 0) log_once("tutorial: no hero %d to select", hero);
            else UserData::shared()->hero_select(static_cast<unsigned>(hero));
            return true;
        }
        case TutorialManager::kResetHeroSkills: {
            int hero = 0;
            if (!readInt("resetheroskills", value, hero)) return true;
            // The hero's number starts at 0 but the name at 1, so 0 resets "hero1". The largest
            // int is refused because adding 1 to it would overflow.
            if (hero < 0 || hero == INT32_MAX) log_once("tutorial: no hero %d to reset the skills of", hero);
            else HeroExp::shared()->setSkills("hero" + std::to_string(hero + 1), std::vector<unsigned>(kHeroSkills, 0));
            return true;
        }
        case TutorialManager::kHeroMinLevel: {
            int level = 0;
            if (!readInt("herominlevel", value, level)) return true;
            if (level < 0) {
                log_once("tutorial: no hero level %d", level);
                return true;
            }
            HeroExp* exp = HeroExp::shared();
            const std::vector<unsigned> squad = exp->getSquad();
            if (squad.empty() || squad.front() == HeroExp::kNoHero) {
                log_once("tutorial: the squad has no first hero to raise");
                return true;
            }
            const std::string hero = "hero" + std::to_string(squad.front() + 1);
            // One point above the level's experience value is the least the hero may have. If that
            // value is 500, a hero with 300 is raised to 501 and one with 800 keeps what it has,
            // so this never lowers a hero.
            const float least = exp->getHeroLevelExtValue(static_cast<unsigned>(level)) + 1;
            if (exp->getEXP(hero) < least) exp->setEXP(hero, least, true);
            return true;
        }
        case TutorialManager::kCountTapForClose: {
            int taps = 0;
            if (!readInt("counttapforclose", value, taps)) return true;
            tapsToClose = taps;
            // A count of 0 means that taps do not close the window, so it also undoes an earlier
            // "closebytap".
            if (taps == 0) unlistenTouches();
            else listenTouches();
            return true;
        }
        default: return LayerExt::setProperty(id, value);
    }
}

bool Tutorial::setProperty(const std::string& name, const std::string& value) {
    if (name == "autoclosedelay") {
        float delay = strTo<float>(xmlLoader::macros::parse(value));
        if (!std::isfinite(delay) || delay < 0) {
            log_once("tutorial: autoclosedelay '%s' is no duration; the window closes at once", value.c_str());
            delay = 0;
        }
        // The action belongs to the window it closes. The weak pointer keeps the two from holding
        // each other alive, and the lock inside keeps the window until the close is done.
        engine::WeakPtr<Tutorial> self(this);
        runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create([self] {
                                                if (IntrusivePtr<Tutorial> window = lock(self))
                                                    TutorialManager::shared()->close(window.get());
                                            })}));
        return true;
    }
    return LayerExt::setProperty(name, value);
}

NodeExt::MenuCallback Tutorial::get_callback_by_description(const std::string& description) {
    engine::WeakPtr<Tutorial> self(this);
    // The yes and no buttons share one handler and differ only in the captured flag. The callback
    // holds the window weakly, since a strong pointer kept by an item inside the window would stop
    // it from being freed.
    if (description == "confirm_tutorial_yes" || description == "confirm_tutorial_no") {
        const bool yes = description == "confirm_tutorial_yes";
        return [self, yes](engine::Object* sender) {
            if (IntrusivePtr<Tutorial> window = lock(self)) window->cb_confirmTutorial(sender, yes);
        };
    }
    return nullptr;
}

void Tutorial::cb_confirmTutorial(engine::Object*, bool yes) {
    // The answer is stored before the close because the close may open the next tutorial: after a
    // no, that one opens only if it is marked forced.
    UserData::shared()->write_string(kUseTutorialKey, yes ? "true" : "false");
    IntrusivePtr<Tutorial> keep(this);
    TutorialManager::shared()->close(this);
}

// --- the manager ---

TutorialManager::TutorialManager() = default;

// The delayed opening's callback holds a bare pointer to the manager, so it must not outlive it.
TutorialManager::~TutorialManager() { engine::Director::shared().scheduler().unschedule(this, kDelayedOpenKey); }

void TutorialManager::onCreate() {
    load();
    // Reads the stored switch and writes it straight back, so after the first start the key exists
    // with the value true.
    setEnabled(UserData::shared()->get<bool>(kEnabledKey, true));
}

void TutorialManager::load() {
    // Everything is emptied first, so a file that is absent or does not parse leaves no tutorials
    // from an earlier load, and events then find nothing to open.
    list.clear();
    runEvents.clear();
    closeEvents.clear();
    if (!engine::FileSystem::shared().probe(kFile)) {
        engine::logTag("tutorial", "no %s: no tutorial will open", kFile);
        return;
    }
    std::string error;
    xmlLoader::SharedDocument doc = xmlLoader::sharedDoc(kFile, pugi::parse_default, &error);
    pugi::xml_node root = doc ? doc->document_element() : pugi::xml_node();
    if (!root || !error.empty()) {
        engine::logTag("tutorial", "%s does not read (%s): no tutorial will open", kFile, error.c_str());
        return;
    }
    // A missing section gives an empty pugixml node, which has no children, so the loops simply
    // add nothing.
    loadList(root.child("list"));
    pugi::xml_node events = root.child("events");
    loadEvents(events.child("run"), runEvents);
    loadEvents(events.child("close"), closeEvents);
}

void TutorialManager::loadList(const pugi::xml_node& xml) {
    for (pugi::xml_node element : xml.children()) {
        if (element.type() != pugi::node_element) continue;
        // An entry whose "dispatch" works out to false, after its macros are replaced, is not
        // listed at all; opening it by name then fails as for an unknown one.
        if (pugi::xml_attribute dispatch = element.attribute("dispatch"))
            if (!strTo<bool>(xmlLoader::macros::parse(dispatch.value()))) continue;
        TutorialInfo info;
        info.filename = element.attribute("filename").as_string();
        info.after = element.attribute("after").as_string();
        int count = 1;
        if (pugi::xml_attribute attribute = element.attribute("count"); attribute && !parseInt(attribute.value(), count)) {
            engine::logTag("tutorial", "%s: count '%s' is no whole number; 1 is used", element.name(), attribute.value());
            count = 1;
        }
        // Stored doubled: a request and a close count one each.
        if (count > INT32_MAX / 2 || count < INT32_MIN / 2) {
            // The limits leave room for the doubling: the largest count accepted, 1073741823,
            // becomes 2147483646, which still fits an int.
            engine::logTag("tutorial", "%s: count %d is out of range; 1 is used", element.name(), count);
            count = 1;
        }
        // For a tutorial without delay, count 1 is stored as 2: the opening takes its counter from
        // 0 to 1, the closing to 2, and 2 < 2 refuses the next opening. If the game ends before
        // the closing is counted, the counter stays at 1 and it may open again. A count of 0 or
        // less never opens.
        info.count = count * 2;
        info.forced = element.attribute("forced").as_bool(false);
        float predelay = element.attribute("predelay").as_float(0);
        if (!std::isfinite(predelay)) {
            engine::logTag("tutorial", "%s: predelay '%s' is no duration; it opens at once", element.name(),
                           element.attribute("predelay").value());
            predelay = 0;
        }
        info.predelay = predelay;
        // The element's name is the tutorial's name; when two elements share it, the later one
        // replaces the earlier.
        list[element.name()] = info;
    }
}

void TutorialManager::loadEvents(const pugi::xml_node& xml, std::multimap<std::string, std::string>& events) {
    // One event may name several tutorials. A multimap keeps entries of the same key in the order
    // they were added, so the order in the file is the order in which they are tried.
    for (pugi::xml_node element : xml.children())
        if (element.type() == pugi::node_element) events.emplace(element.name(), element.attribute("value").as_string());
}

void TutorialManager::setEnabled(bool on) {
    enabled = on;
    UserData::shared()->write_string(kEnabledKey, on ? "true" : "false");
}

int TutorialManager::counter(const std::string& name) { return UserData::shared()->get<int>(counterKey(name), 0); }

bool TutorialManager::dispatch(const std::string& event, const ParamCollection*) {
    if (!enabled) return false;
    // A window that went with its scene (or was removed by other means) is closed first.
    if (current && !current->isRunning()) {
        // Closing it properly still counts the closing and may open its follow-up, which is then
        // the current window for the rest of this call.
        IntrusivePtr<Tutorial> gone = current;
        close(gone.get());
    }
    if (current) {
        auto [begin, end] = closeEvents.equal_range(event);
        for (auto it = begin; it != end; ++it) {
            if (it->second != current->name()) continue;
            IntrusivePtr<Tutorial> closing = current;
            // With no follow-up asked for, the same event is sent again and may now open a
            // tutorial from the run list. This goes only one level deeper for the closed window,
            // as it is no longer current.
            if (!close(closing.get())) dispatch(event, nullptr);
            return true;
        }
        return false;
    }
    auto [begin, end] = runEvents.equal_range(event);
    // The first tutorial that opens, or starts its delay, ends the search; those refused by their
    // count or condition are passed over.
    for (auto it = begin; it != end; ++it)
        if (open(it->second, false)) return true;
    return false;
}

bool TutorialManager::open(const std::string& name, bool force) {
    auto it = list.find(name);
    if (it == list.end()) {
        engine::logAt(engine::LogLevel::Debug, "tutorial", "no tutorial '%s' in the list", name.c_str());
        return false;
    }
    // A delayed opening waits: nothing else opens meanwhile, as while a window is open.
    if (!pending.empty()) return false;
    const int count = counter(name);
    // This check also runs for a forced call: force skips only the delay, not the limit or the
    // condition on an earlier tutorial.
    if (!checkOpening(name)) return false;
    // The request is counted before the window is built, so events sent while its description
    // loads already see the raised counter.
    UserData::shared()->write<int>(counterKey(name), count + 1);
    const TutorialInfo& info = it->second;
    if (force || info.predelay <= kNoDelay) {
        IntrusivePtr<Tutorial> window = make_intrusive<Tutorial>();
        // The window is the manager's from the start, so that its XML may already close it.
        current = window;
        // Nothing here adds the window to the scene; its description has to, by "parent" or
        // "asblockinglayer". One that stays outside is not running, and the next event closes it.
        window->init(info.filename, false);
        window->setName(name);
        window->enter();
    } else {
        delayedOpen(info.predelay, name);
    }
    return true;
}

bool TutorialManager::checkOpening(const std::string& name) const {
    auto it = list.find(name);
    if (it == list.end()) return false;
    const TutorialInfo& info = it->second;
    // A counter of 1 is enough, so the earlier tutorial needs only to have been requested, not
    // closed.
    if (!info.after.empty() && counter(info.after) <= 0) return false;
    const bool takes = UserData::shared()->get<bool>(kUseTutorialKey, true);
    return counter(name) < info.count && (takes || info.forced);
}

bool TutorialManager::close(Tutorial* window) {
    if (!window) return false;
    IntrusivePtr<Tutorial> keep(window);
    // A window that is not the current one is only dismissed: no counter changes and no follow-up
    // opens.
    if (window != current.get()) {
        window->exit();
        window->removeFromParent();
        return true;
    }
    UserData::shared()->write<int>(counterKey(window->name()), counter(window->name()) + 1);
    window->exit();
    window->removeFromParent();
    const std::string next = window->next();
    // Cleared before the follow-up opens, because open makes the new window current and a later
    // reset would lose it.
    current = nullptr;
    if (next.empty() || !enabled) return false;
    // True tells dispatch that a follow-up was asked for, even if its own limit refuses it, so the
    // event is not sent a second time.
    open(next, false);
    return true;
}

void TutorialManager::delayedOpen(float delay, const std::string& name) {
    // While this name is set, open refuses every request, so only one delayed tutorial can wait at
    // a time.
    pending = name;
    engine::Director::shared().scheduler().scheduleOnce([this, name](float dt) { delayedOpenTimer(dt, name); }, this,
                                                        kDelayedOpenKey, delay);
}

void TutorialManager::delayedOpenTimer(float dt, const std::string& name) {
    engine::Director::shared().scheduler().unschedule(this, kDelayedOpenKey);
    // Must come before the opening, which would otherwise be refused as still pending. The forced
    // call then skips the delay, which would start over without it.
    pending.clear();
    (void)dt;
    open(name, true);
}

}  // namespace game
