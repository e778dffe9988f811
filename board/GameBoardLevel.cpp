// Loading a level file into the board: parameters, routes, tower places and their prebuilt towers,
// event lists, preloaded units, loot, triggers and waves; the level's background; the analytics of
// the level's start.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/GameBoard.h"
#include "board/LevelTexts.h"
#include "core/Config.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "core/UserDataKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "framework/Factory.h"
#include "framework/ParamCollection.h"
#include "framework/XmlLoader.h"
#include "player/ABTestHook.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"

namespace game {

namespace {

// Turns a level's XML into the board's state and starts the level. loadLevel drives the work, and
// its order matters: the parameters set the health rate that the waves are scaled by, the routes
// must exist before the preloaded units look theirs up, and the loot can be planned only when both
// the waves and the loot entries are loaded. The prebuilt towers and the heroes follow once the
// layer has loaded the level, and the start event goes out last. During play, onMove checks moving
// units against the triggers loaded here. The background lookup stands apart and reads the level
// file on its own.
constexpr char kMapsFolder[] = "ini/maps/";
constexpr char kBackgroundsFolder[] = "images/maps/";
constexpr char kUnitsFolder[] = "ini/units/";
// More drops than any level has creeps: a "count" beyond it is a fault of the level file.
constexpr int kMaxLootDrops = 10000;

// The level file, the caller's own copy (A/B variants already applied by the loader's prepare step).
xmlLoader::Document levelDocument(const LevelDescriptor& level) {
    return xmlLoader::loadDoc(kMapsFolder + GameBoard::levelToFile(level, true));
}

// A missing attribute yields the fallback silently; a value that is present but not finite also
// yields it, with a log entry.
float readFloat(const pugi::xml_node& xml, const char* name, float fallback) {
    const pugi::xml_attribute a = xml.attribute(name);
    if (!a) return fallback;
    const float v = strTo<float>(a.value());
    if (std::isfinite(v)) return v;
    log_once("level file: %s=\"%s\" is no finite number; %g is used", name, a.value(), fallback);
    return fallback;
}

// Level files hold unscaled design coordinates. Routes and tower places both pass through here, so
// their points are already scaled everywhere else. A missing coordinate counts as 0.
engine::Vec2 readPoint(const pugi::xml_node& xml) {
    return engine::Vec2(readFloat(xml, "x", 0) * DesignScale, readFloat(xml, "y", 0) * DesignScale);
}

}  // namespace

// The end-of-level check relies on this: only a unit of type creep that also has its blocking flag
// set holds the level open. Null entries are skipped, and an empty list blocks nothing.
bool isExistCreep(const std::vector<IntrusivePtr<Unit>>& units) {
    for (const IntrusivePtr<Unit>& unit : units)
        if (unit && unit->getType() == UnitType::creep && unit->getIsBlockLevelFinish()) return true;
    return false;
}

void GameBoard::loadLevel(const LevelDescriptor& descriptor) {
    level = descriptor;
    // Indexing creates the two lists empty, so both parties have an entry before the first unit
    // arrives.
    units[UnitParty::creeps];
    units[UnitParty::others];

    const xmlLoader::Document doc = levelDocument(level);
    pugi::xml_node root = doc->document_element();
    // Loading goes on after this message. Lookups on a null pugixml node give null nodes and empty
    // attributes, so the rest runs with fallbacks and empty lists.
    if (!root) engine::logTag("game", "cannot parce file %s", (kMapsFolder + levelToFile(level, true)).c_str());

    const char* paramsName = "normal";
    const char* wavesName = "waves";
    const char* unitsName = "units";
    switch (level.getMode()) {
        case GameMode::hard:
            paramsName = "hard";
            wavesName = "waves_hard";
            unitsName = "units_hard";
            break;
        // Survival and league share their parameters and waves, and keep the plain "units" element
        // for the preloaded units.
        case GameMode::survival:
        case GameMode::league:
            paramsName = "survival";
            wavesName = "waves_survival";
            break;
        default: break;
    }
    const pugi::xml_node eventsXml = root.child("events");
    const pugi::xml_node routesXml = root.child("routes");
    const pugi::xml_node placesXml = root.child("towerplaces");
    const pugi::xml_node wavesXml = root.child(wavesName);
    const pugi::xml_node lootXml = root.child("loot");
    const pugi::xml_node triggersXml = root.child("triggers");
    pugi::xml_node unitsXml = root.child(unitsName);
    // Units fall back to the plain element and parameters to the root itself, so a hard level need
    // not repeat them. Waves have no such fallback: without its own wave element a mode gets a
    // null node.
    if (!unitsXml) unitsXml = root.child("units");
    pugi::xml_node paramsXml = root.child(paramsName);
    if (!paramsXml) paramsXml = root;
    if (!routesXml) engine::logTag("game", "routesXml Node not found");
    if (!placesXml) engine::logTag("game", "placesXml Node not found");
    if (!wavesXml) engine::logTag("game", "wavesXml Node not found");

    // Has to run before the waves are loaded, because it sets the healthRate used there.
    loadLevelParams(paramsXml);

    std::map<int, TripleRoute> routes;
    std::vector<TowerPlaseDef> places;
    loadRoutes(routes, routesXml);
    loadTowerPlaces(places, placesXml);
    loadEvents(events, eventsXml);
    loadUnits(preloadedUnits, unitsXml, routes);
    loadLoot(lootXml);
    loadTriggers(triggersXml);

    const bool infinity = level.getMode() == GameMode::survival || level.getMode() == GameMode::league;
    // The two rates multiply: an A/B rate of 1.2 and a level rate of 1.5 give 1.8.
    waveGenerator.load(wavesXml, infinity, ABTestHook::levelHpRate(level) * healthRate);

    if (gameLayer) gameLayer->loadLevel(level, root);

    std::vector<TripleRoute> ordered;
    ordered.reserve(routes.size());
    // The map is walked in ascending order of index and gaps close up, so routes named 0, 2 and 5
    // end up at positions 0, 1 and 2. The preloaded units look their route up by the original
    // index instead.
    for (const auto& [index, route] : routes) ordered.push_back(route);
    setCreepsRoutes(ordered);

    for (auto def = places.begin(); def != places.end(); ++def) {
        BoardTowerPlace* place = gameLayer ? gameLayer->addTowerPlace(*def) : nullptr;
        if (def->prebuiltTower.empty()) continue;
        // Two places of the file at one position: the layer makes no second place while the first
        // stands, and where the first already carries its tower a second tower would stand on it.
        const bool repeated = std::any_of(places.begin(), def, [&](const TowerPlaseDef& d) { return d.position == def->position; });
        if (!place || repeated) {
            log_once("level file: no tower place of its own for the prebuilt tower '%s' at (%g, %g); it is not built",
                     def->prebuiltTower.c_str(), def->position.x, def->position.y);
            continue;
        }
        std::vector<std::string> parts;
        // The first piece names the tower and the last one its level: "archer_3" builds "archer"
        // and upgrades it twice. A name without a suffix stays as built.
        split(parts, def->prebuiltTower, '_');
        if (parts.empty()) continue;
        IntrusivePtr<Unit> tower = createTower(parts.front(), place, engine::Vec2(), false);
        if (!tower || parts.size() < 2) continue;
        const int wanted = strTo<int>(parts.back());
        for (int i = 1; i < wanted && tower; ++i) {
            IntrusivePtr<Unit> next = upgradeTower(tower, true, false);
            if (!next) break;
            // An upgrade hands back the unit that now stands there, so the next step must start
            // from it; a null result ends the climb at the level reached.
            tower = next;
        }
    }

    const Config* config = Config::shared();
    const int minLevelHero = config->get<int>("minLevelHero");
    // League levels qualify regardless of the configuration. Elsewhere a minLevelHero of 3 admits
    // primary indices from 3 up, and 0 or less sets no limit; testing that first keeps a negative
    // number from turning into a huge unsigned one in the cast.
    const bool heroesHere =
        level.getMode() == GameMode::league ||
        (config->get<bool>("useHero") &&
         (minLevelHero <= 0 || level.getPrimaryIndex() >= static_cast<uint64_t>(minLevelHero)));
    if (heroesHere) {
        std::vector<std::string> exclude;
        split(exclude, paramsXml.attribute("exclude").value(), ',');
        // The exclusion list has the last word, in league levels too. It is read from the
        // parameter element of the mode, or from the root where that element is missing.
        if (std::find(exclude.begin(), exclude.end(), "hero") == exclude.end()) createHeroes(engine::Vec2());
    }

    createPreloadedUnits(0);
    // Needs the creep count of the loaded waves and the final list of loot entries, whose
    // addresses it stores.
    planLoot();
    event_levelStart();
}

void GameBoard::loadLevelParams(pugi::xml_node& xml) {
    int startScore = strTo<int>(xml.attribute("startscore").value());
    const int startHealthValue = strTo<int>(xml.attribute("healths").value());
    healthRate = readFloat(xml, "healthrate", 1.0f);
    starThresholds[0] = strTo<int>(xml.attribute("star1").value());
    starThresholds[1] = strTo<int>(xml.attribute("star2").value());
    starThresholds[2] = strTo<int>(xml.attribute("star3").value());
    if (Config::shared()->get<bool>("useBoughtLevelScoresOnEveryLevel")) {
        const std::string key = std::string(userkeys::kBoughtScores) + mg::Resource(mg::Resource::Level).str();
        // Added in 64 bits, because two large ints could overflow: 2000000000 plus 500000000 is
        // clamped to 2147483647.
        const int64_t sum = static_cast<int64_t>(startScore) + UserData::shared()->get<int>(key, 0);
        startScore = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
    setStartScore(startScore);
    setStartHealth(startHealthValue);
    finishParams.startHealth = startHealthValue;
    // Health left starts equal to the start health; goalFailed relies on this equality to charge
    // its penalty during play.
    finishParams.healthLeft = startHealthValue;
    finishParams.stars = 3;
}

// Fills the map from scratch, keyed by the number in each element's "name". When an index occurs
// twice, the first route stays and the later one is logged and dropped.
void GameBoard::loadRoutes(std::map<int, TripleRoute>& routes, const pugi::xml_node& xml) {
    routes.clear();
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const int index = strTo<int>(child.attribute("name").value());
        if (routes.count(index)) {
            engine::logTag("game", "duplicate routes by index. index[%d]", index);
            continue;
        }
        TripleRoute& route = routes[index];
        route.layer = strToUnitLayer(child.attribute("type").value());
        route.onlyForHero = strTo<bool>(child.attribute("onlyforhero").value());
        route.hideWaveIcon = strTo<bool>(child.attribute("hide_wave_icon").value());
        pugi::xml_node main = child.child("main");
        pugi::xml_node left = child.child("left");
        pugi::xml_node right = child.child("right");
        // A missing side line passes a null node, which simply leaves that list empty.
        loadRoute(route.main, main);
        loadRoute(route.left, left);
        loadRoute(route.right, right);
    }
}

void GameBoard::loadRoute(std::vector<engine::Vec2>& points, pugi::xml_node& xml) {
    points.clear();
    for (pugi::xml_node point = xml.first_child(); point; point = point.next_sibling())
        if (point.type() == pugi::node_element) points.push_back(readPoint(point));
}

void GameBoard::loadTowerPlaces(std::vector<TowerPlaseDef>& places, const pugi::xml_node& xml) {
    places.clear();
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // The reference holds only until the next emplace_back, which may move the elements, so it
        // must not be kept beyond this pass of the loop.
        TowerPlaseDef& place = places.emplace_back();
        place.position = readPoint(child);
        place.active = strTo<bool>(child.attribute("active").value());
        place.opponent = false;
        std::vector<std::string> angles;
        split(angles, child.attribute("angles").value(), ',');
        // Empty pieces, as in "45,,90", add no angle.
        for (const std::string& angle : angles)
            if (!angle.empty()) place.angles.insert(strTo<int>(angle));
        place.prebuiltTower = child.attribute("prebuilt_tower").value();
    }
}

// Unlike the routes and places, the map is not cleared: elements with the same name append to one
// list, in file order.
void GameBoard::loadEvents(std::map<std::string, EventsList>& events, const pugi::xml_node& xml) {
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const std::string conditions = child.attribute("abtests").value();
        if (!conditions.empty()) {
            const ParamCollection pairs(conditions);
            bool holds = true;
            // All pairs must match the player's A/B values; one mismatch drops the whole element
            // before its list is even created. An element without conditions is loaded for
            // everyone.
            for (const auto& [test, value] : pairs.values())
                if (ABTestHook::stringValue(test) != value) holds = false;
            if (!holds) continue;
        }
        EventsList& list = events[child.attribute("name").value()];
        for (pugi::xml_node e = child.first_child(); e; e = e.next_sibling()) {
            if (e.type() != pugi::node_element) continue;
            if (IntrusivePtr<EventBase> event = xmlLoader::load_event(e)) list.push_back(event);
        }
    }
}

namespace {

// The unit of the level element's kind: the booked type its "type" attribute names, else the one its
// unit file's root names (a goal unit, a home base, a hero); a plain unit without one. A type that
// makes no unit is logged once and a plain unit stands in.
IntrusivePtr<Unit> buildLevelUnit(const pugi::xml_node& element, const std::string& unitFile) {
    std::string type = element.attribute("type").value();
    if (type.empty()) {
        // The unit file is only read here, so the shared document is enough. If there is none, the
        // type stays empty and a plain unit is made.
        const xmlLoader::SharedDocument doc = xmlLoader::sharedDoc(unitFile);
        if (doc) type = doc->document_element().attribute("type").value();
    }
    if (type.empty()) return Unit::create();
    if (IntrusivePtr<Unit> unit = Factory::shared()->build<Unit>(type)) return unit;
    log_once("level file: the unit type '%s' (%s) makes no unit; a plain unit stands in", type.c_str(),
             unitFile.c_str());
    return Unit::create();
}

}  // namespace

// Builds each unit from its element after rewriting that element in place. The edits go into the
// document behind the node handles, so the caller must pass a document of its own and not a shared
// one.
void GameBoard::loadUnits(std::list<std::pair<float, IntrusivePtr<Unit>>>& list, const pugi::xml_node& xml,
                          const std::map<int, TripleRoute>& routes) {
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // The default is the largest unsigned value, which lies outside the int range and so means
        // that no route was given.
        const unsigned routeIndex = child.attribute("routeindex").as_uint(4294967295u);
        const std::string name = child.attribute("name").value();
        const float delay = readFloat(child, "delay", 0);
        // Both attributes are taken out so that the unit's load does not see them. They have to be
        // read first, and the name is kept as a copy because the attribute's text goes with it.
        child.remove_attribute("routeindex");
        child.remove_attribute("name");
        if (const auto& preload = BoardHooks::shared().loadInGameResources) preload(name);
        pugi::xml_attribute templ = child.attribute("template");
        if (!templ) templ = child.append_attribute("template");
        // The path comes from the name, so "goblin" gives "ini/units/goblin.xml" and replaces any
        // template already written in the level file.
        templ.set_value((kUnitsFolder + name + ".xml").c_str());
        IntrusivePtr<Unit> unit = buildLevelUnit(child, templ.value());
        if (!unit) continue;
        unit->load(child);
        unit->setLevel(1);
        auto route = routes.find(static_cast<int>(std::min<unsigned>(routeIndex, INT32_MAX)));
        // The range test is needed next to the lookup: an absent index is capped to INT32_MAX
        // above and could otherwise match a route of that number. Only a unit with a route is set
        // moving, and it follows the main line.
        if (routeIndex <= INT32_MAX && route != routes.end()) {
            unit->getMover().setRoute(route->second.main);
            unit->move();
        }
        list.emplace_back(delay, unit);
    }
}

// Tries three sources in turn: the root's "bg" attribute, the accepted variants of the "bg"
// element, and last a path made from the level's file name. Only that last one gets the folder put
// in front; the others are used as written.
std::string GameBoard::getLevelBackground(const LevelDescriptor& level) {
    const xmlLoader::Document doc = levelDocument(level);
    const pugi::xml_node root = doc->document_element();
    std::string result = root.attribute("bg").value();
    if (const pugi::xml_node bg = root.child("bg")) {
        for (pugi::xml_node variant = bg.first_child(); variant; variant = variant.next_sibling()) {
            if (variant.type() != pugi::node_element || !ABTestHook::accepts(variant)) continue;
            // There is no break, so the last accepted variant wins. One with an empty image clears
            // the earlier choice and leads to the default path.
            result = variant.attribute("image").value();
        }
    }
    if (result.empty()) result = kBackgroundsFolder + levelToFile(level, false);
    return result;
}

// --- loot ---

void GameBoard::loadLoot(const pugi::xml_node& xml) {
    const pugi::xml_attribute count = xml.attribute("count");
    // Without a count one drop is planned; "-5" gives none and "20000" becomes 10000.
    const int n = count ? strTo<int>(count.value()) : 1;
    if (n < 0) log_once("loot: count=\"%s\" is below 0; no drop is planned", count.value());
    if (n > kMaxLootDrops) log_once("loot: count=\"%s\" is cut to %d drops", count.value(), kMaxLootDrops);
    lootCount = static_cast<uint64_t>(std::clamp(n, 0, kMaxLootDrops));
    lootProbability = readFloat(xml, "probability", 1.0f);
    // The planned drops point into the entries, which appending may move.
    plannedLoot = {};
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        Loot entry(child);
        // Entries with a negative type are left out and so take no part in the weighted choice.
        if (entry.getType() >= 0) loot.push_back(std::move(entry));
    }
}

void GameBoard::planLoot() {
    plannedLoot = {};
    // Spreads the drops evenly over the creeps, with the extra 1 keeping the last drop before the
    // end: 100 creeps and 4 drops give a step of 20 and the keys 20, 40, 60 and 80. League levels
    // use a fixed step of 30.
    const uint64_t step = level.getMode() == GameMode::league ? 30 : waveGenerator.getCreepsCount() / (lootCount + 1);
    engine::Random& random = engine::Random::shared();
    for (uint64_t i = 0; i < lootCount; ++i) {
        // The divisor is one above the largest draw, so the quotient stays below 1 and a
        // probability of 1 never skips a drop. A skipped drop leaves its key empty; the others do
        // not move up.
        if (random.crand() / (engine::Random::kCRandMax + 1.0) > lootProbability) continue;
        float total = 0;
        for (const Loot& entry : loot) total += entry.getSharedProbability();
        // Drawn before the check for a zero total, so moving it would change how many numbers are
        // taken from the shared generator.
        const float x = total * static_cast<float>(random.unit());
        if (!(total > 0)) {
            if (!loot.empty()) log_once("loot: the entries' shared_probability sum to 0; no drop is planned");
            continue;
        }
        float sum = 0;
        for (const Loot& entry : loot) {
            sum += entry.getSharedProbability();
            // Picks an entry in proportion to its weight. With weights 1 and 3 the total is 4; for
            // x = 2.5 the running sum is 1, then 4, so the second entry is taken.
            if (sum >= x) {
                // Stores the address of the entry, so the loot list must not grow or be reordered
                // while the plan is in use.
                plannedLoot.emplace(step * (i + 1), &entry);
                break;
            }
        }
    }
}

// --- triggers ---

void GameBoard::loadTriggers(const pugi::xml_node& xml) {
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Each trigger is created in the list first and loaded in place. Earlier triggers are
        // kept, as nothing is cleared here.
        triggers.emplace_back().load(child);
    }
}

void GameBoard::onMove(Unit* unit) {
    if (!unit || triggers.empty()) return;
    for (Trigger& trigger : triggers) {
        if (!trigger.canExecute(unit)) continue;
        const engine::Vec2 d = trigger.getPosition() - unit->position();
        const float r = trigger.getRadius();
        // Compares squares and so needs no root. The edge itself is outside: an offset of 6 and 8
        // gives 100, which is not below the square of a radius of 10.
        if (d.x * d.x + d.y * d.y < r * r) trigger.execute(unit);
    }
}

// --- analytics ---

void GameBoard::event_levelStart() {
    const std::string mode = toStr<GameMode>(level.getMode());
    const std::string flag = "GameBoard_event_levelStart_flurry" + levelKeyText(level) + "_mode_" + mode;
    ParamCollection params;
    params.set("event", "LevelStart");
    params.set("level", levelEventText(level));
    params.set("mode", mode);
    AdsPlugin::shared()->sendStatistic_(params);
    UserData* user = UserData::shared();
    // "LevelStart" goes out on each start, and "LevelStartFirst" follows it only the first time
    // for this level and mode. The second event reuses the parameters with just the event name
    // replaced.
    if (!user->get<bool>(flag, false)) {
        user->write<bool>(flag, true);
        params.set("event", "LevelStartFirst");
        AdsPlugin::shared()->sendStatistic_(params);
    }
}

}  // namespace game
