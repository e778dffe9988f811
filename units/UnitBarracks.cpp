/*
 * Runs a tower that fights through soldiers kept in numbered slots. Loading fills the slots and
 * spawn points, placement on a board computes a ring of base points, and the update step fills
 * empty slots through spawn, which gives each soldier callbacks into the tower. A death comes back
 * through those callbacks and empties the slot, so the next updates count towards a replacement.
 * The callbacks hold a bare pointer to the tower, so a soldier has to be released before the tower
 * lets go of it. Slot k belongs to base point k, which is why the ring is computed again when
 * slots are added or filled.
 */
#include "units/UnitBarracks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/Convert.h"
#include "core/Geometry.h"
#include "core/LogOnce.h"
#include "core/TowerRadius.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"
#include "framework/ParamCollection.h"
#include "framework/XmlLoader.h"
#include "units/UnitBoard.h"
#include "units/UnitSkillRunTasksByTime.h"

namespace game {

namespace {

constexpr char kSpawnUnitPrefix[] = "spawn_unit_";
// The gathering point looks for the routes of the earth layer.
constexpr int kEarth = 1;
// Squared distances from this on never make a spawn point the nearest.
constexpr float kSpawnPointBound = 10000000;

// The single & makes all three bookings run even if one returns false; && would stop at the first
// failure and leave the later names unbooked.
const bool kBooked = xmlLoader::bookProperty("spawn_delay", BarracksProperty::spawn_delay) &
                     xmlLoader::bookProperty("skill_barracks_unit", BarracksProperty::skill_barracks_unit) &
                     xmlLoader::bookProperty("skill_barracks_granade", BarracksProperty::skill_barracks_granade);

// Accepts the text only if strtof consumes all of it: "5" passes, "5s" and "1e50" do not. errno is
// cleared first because a successful call leaves an old value standing. On failure out keeps its
// value, and callers rely on that for their defaults.
bool finiteNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The same contract for base 10 integers: "3" passes, "3.5" and an empty text fail, and out is
// then untouched.
bool wholeNumber(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

// A spawn point: "x,y" (or the engine's own point forms, "XxY"). Anything else is logged and reads
// as the tower's own position (the offset 0,0).
engine::Vec2 readOffset(const std::string& towerName, const std::string& key, const std::string& text) {
    // The split is at the first comma, so "10,-4" gives (10,-4), while "1,2,3" leaves "2,3" for y,
    // which is refused as a whole. Text without a comma goes to strToPoint and is not checked
    // here.
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return strToPoint(text);
    float x = 0;
    float y = 0;
    if (finiteNumber(text.substr(0, comma), x) && finiteNumber(text.substr(comma + 1), y)) return {x, y};
    log_once("TowerSpawner '%s': %s \"%s\" is no point x,y; 0,0 is used", towerName.c_str(), key.c_str(), text.c_str());
    return {};
}

// The nearest point of the earth routes to the point; the point itself without a board or a route.
engine::Vec2 nearestEarthPoint(const UnitBoard* board, const engine::Vec2& point) {
    engine::Vec2 nearest = point;
    if (board) board->getNearestRoutePoint(kEarth, point, nearest);
    return nearest;
}

}  // namespace

IntrusivePtr<Unit> createUnitForFile(const std::string& path) {
    const xmlLoader::SharedDocument doc = xmlLoader::sharedDoc(path);
    // A document that did not load and a root without a type both end as an empty string, so both
    // give a plain unit without a log line here.
    const std::string type = doc ? doc->document_element().attribute("type").value() : "";
    if (type.empty()) return Unit::create();
    if (IntrusivePtr<Unit> unit = Factory::shared()->build<Unit>(type)) return unit;
    log_once("Unit: the file %s names the type '%s', which makes no unit; a plain unit stands in", path.c_str(),
             type.c_str());
    return Unit::create();
}

TowerSpawner::FieldHooks& TowerSpawner::FieldHooks::shared() {
    // Allocated once and not deleted, so the hooks can still be reached by towers destroyed while
    // the program shuts down.
    static auto* hooks = new FieldHooks;
    return *hooks;
}

TowerSpawner::TowerSpawner() = default;

TowerSpawner::~TowerSpawner() {
    // Soldiers can outlive the tower through references held elsewhere, and their observers
    // captured this tower's bare pointer. They must be cut here or a later death would call into a
    // destroyed object.
    for (SpawnUnit& slot : spawnUnits)
        if (slot.unit) release(*slot.unit);
}

bool TowerSpawner::init() {
    (void)kBooked;
    return Unit::init();
}

// --- loading ---

void TowerSpawner::onLoaded() {
    Unit::onLoaded();
    const ParamCollection& params = getParamCollection();
    spawnPoints.clear();
    // The numbering must have no gaps: with spawnPoint_0 and spawnPoint_2 given, reading stops at
    // the missing 1 and only the first is used.
    for (int i = 0;; ++i) {
        const std::string key = "spawnPoint_" + std::to_string(i);
        if (!params.isExist(key)) break;
        spawnPoints.push_back(readOffset(name(), key, params.get(key)));
    }
    // One entry is added even when no parameter exists, so the list is not empty after loading.
    if (spawnPoints.empty()) spawnPoints.push_back(readOffset(name(), "spawnPoint", params.get("spawnPoint")));
    // The points just read are offsets again, so the next placement on a board has to add the
    // tower's position to them.
    spawnPointsPlaced = false;
}

bool TowerSpawner::loadXmlEntity(const std::string& tag, pugi::xml_node& xml) {
    if (tag != "spawn_units") return Unit::loadXmlEntity(tag, xml);
    // The old soldiers' callbacks are cut before the slots that hold them are cleared; afterwards
    // the tower could no longer find them.
    for (SpawnUnit& slot : spawnUnits)
        if (slot.unit) release(*slot.unit);
    spawnUnits.clear();
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        // Comments and other non-element nodes make no slot. Any element does, whatever its name,
        // and one without a path makes a slot that spawn passes over.
        if (child.type() != pugi::node_element) continue;
        spawnUnits.push_back({xmlLoader::macros::parse(child.attribute("path").value()), nullptr});
    }
    return true;
}

bool TowerSpawner::setProperty(int id, const std::string& value) {
    // Here the value is used as it comes; the overload by name expands macros before it hands the
    // value on.
    if (id >= BarracksProperty::spawn_delay && id < BarracksProperty::End) return applyBarracksProperty(id, value);
    return Unit::setProperty(id, value);
}

bool TowerSpawner::setProperty(const std::string& name, const std::string& value) {
    const int id = xmlLoader::strToPropertyType(name);
    if (id >= BarracksProperty::spawn_delay && id < BarracksProperty::End)
        return applyBarracksProperty(id, xmlLoader::macros::parse(value));
    // The array's size counts the closing zero, hence the - 1. The name must be longer than the
    // prefix, so "spawn_unit_" alone falls through to the unit.
    if (name.size() > sizeof(kSpawnUnitPrefix) - 1 && name.compare(0, sizeof(kSpawnUnitPrefix) - 1, kSpawnUnitPrefix) == 0) {
        const std::string property = name.substr(sizeof(kSpawnUnitPrefix) - 1);
        const std::string expanded = xmlLoader::macros::parse(value);
        // Stored as well as sent, because spawn replays the map for later soldiers. There is one
        // entry per property: "1:20" followed by "2:30" for the same name leaves only "2:30" to
        // replay.
        unitProperties[property] = expanded;
        setUnitProperty(property, expanded);
        return true;
    }
    Unit::setProperty(name, value);
    return true;
}

bool TowerSpawner::applyBarracksProperty(int id, const std::string& value) {
    switch (id) {
        case BarracksProperty::spawn_delay: {
            float f = 0;
            if (finiteNumber(value, f)) spawnDelay = f;
            else
                log_once("TowerSpawner '%s': spawn_delay=\"%s\" is no finite number; %s seconds kept", name().c_str(),
                         value.c_str(), floatToStr(spawnDelay).c_str());
            break;
        }
        case BarracksProperty::skill_barracks_unit: addBarracksUnit(value); break;
        case BarracksProperty::skill_barracks_granade:
            granade = true;
            // The soldiers standing already take it too, not only those spawned later.
            activateGranade();
            break;
        default: return false;
    }
    return true;
}

void TowerSpawner::addBarracksUnit(const std::string& value) {
    const ParamCollection params(value);
    long index = -1;
    if (!wholeNumber(params.get("index"), index) || index < 0 || index >= kMaxSlots) {
        log_once("TowerSpawner '%s': skill_barracks_unit=\"%s\" names no slot from 0 to %d; nothing changes",
                 name().c_str(), value.c_str(), kMaxSlots - 1);
        return;
    }
    const size_t slot = static_cast<size_t>(index);
    // Slots added on the way have an empty path: with two slots and index 3 the list grows to
    // four, and slot 2 stays without a soldier until it gets a file.
    if (spawnUnits.size() <= slot) spawnUnits.resize(slot + 1);
    spawnUnits[slot].path = params.get("path");
    // The ring depends on the number of slots, so it is computed again before spawn asks for a
    // base point.
    setBaseCenterPoint(baseCenter, true);
    for (const IntrusivePtr<UnitSpawn>& soldier : getSoldiers()) soldier->changeBasePoint(baseCenter);
    // A soldier already standing in the slot stays; the new file counts from its replacement on.
    if (!spawnUnits[slot].unit) spawn(slot);
}

// --- life on the board ---

void TowerSpawner::setGameBoard(UnitBoard* value) {
    Unit::setGameBoard(value);
    if (!value) return;
    setBaseCenterPoint(nearestEarthPoint(value, position()), true);
    // Adding the position twice would shift the points, so a second board leaves them as they are.
    // The tower must therefore stand at its final position before its first board is set.
    if (spawnPointsPlaced) return;
    spawnPointsPlaced = true;
    for (engine::Vec2& p : spawnPoints) p = p + position();
}

void TowerSpawner::update(float dt) {
    // Holds a reference for the whole step, since the calls below may drop the last one held
    // outside.
    IntrusivePtr<Unit> keep(this);
    Unit::update(dt);
    // A dying or removed tower sends out no more soldiers.
    if (currentStateId() == state_death || isRemovedFromGameBoard()) return;
    bool allFilled = true;
    for (size_t i = 0; i < spawnUnits.size(); ++i) {
        if (spawnUnits[i].unit) continue;
        // One timer serves all empty slots and grows once for each. With dt 0.2 and three empty
        // slots in the first fill, slots 0 and 1 see 0.2 and 0.4 and wait, slot 2 sees 0.6, passes
        // the 0.5 limit and spawns, and the timer returns to 0.
        spawnTimer += dt;
        const float limit = firstFill ? kFirstFillDelay : spawnDelay;
        if (!(spawnTimer > limit)) {
            allFilled = false;
            continue;
        }
        spawn(i);
        // spawn chose the base point by the number of filled slots; this gives every soldier the
        // point of its own slot again. The marker is left alone because the gathering point has
        // not moved.
        setBaseCenterPoint(baseCenter, false);
        for (const IntrusivePtr<UnitSpawn>& soldier : getSoldiers()) soldier->changeBasePoint(baseCenter);
        spawnTimer = 0;
    }
    // Ends for good after the first pass that leaves no slot waiting, which includes a tower with
    // no slots. From then on spawnDelay applies.
    firstFill = firstFill && !allFilled;
}

void TowerSpawner::setUpgradedUnit(Unit* previous) {
    Unit::setUpgradedUnit(previous);
    auto* barracks = dynamic_cast<TowerSpawner*>(previous);
    if (!barracks) return;
    spawnPoints = barracks->spawnPoints;
    // The points taken over count as absolute already, so a later setGameBoard must not add the
    // position again.
    spawnPointsPlaced = true;
    for (size_t i = 0; i < spawnUnits.size(); ++i)
        if (!spawnUnits[i].unit) spawn(i);
}

void TowerSpawner::on_die() {
    IntrusivePtr<Unit> keep(this);
    for (const IntrusivePtr<UnitSpawn>& soldier : getSoldiers()) {
        // With the observer gone, die() does not come back through onUnitDie, so the slots are not
        // emptied and the other soldiers get no new base while the whole group dies.
        soldier->observerDie.remove(objectId());
        soldier->die();
    }
    Unit::on_die();
}

void TowerSpawner::onRemovedFromGameBoard() {
    IntrusivePtr<Unit> keep(this);
    Unit::onRemovedFromGameBoard();
    stopListening();
    if (changeBasePointMode) {
        changeBasePointMode = false;
        if (const auto& objects = FieldHooks::shared().objectsNode) hideRadius(objects(getGameBoard()));
    }
    removeFlag();
    UnitBoard* board = getGameBoard();
    for (SpawnUnit& slot : spawnUnits) {
        // The slot is emptied before the soldier leaves the board, so code that calls back into
        // the tower meanwhile no longer finds it there. The local reference keeps it alive until
        // the loop moves on.
        IntrusivePtr<UnitSpawn> soldier = std::exchange(slot.unit, nullptr);
        if (!soldier) continue;
        release(*soldier);
        // Off the board and out of its party: the soldier keeps nothing of the tower.
        if (board) board->remove(soldier, true);
    }
}

// --- soldiers ---

std::vector<IntrusivePtr<TowerSpawner::UnitSpawn>> TowerSpawner::getSoldiers() const {
    // Returns a copy that holds references, so callers can loop over it while soldiers die and
    // slots empty.
    std::vector<IntrusivePtr<UnitSpawn>> out;
    for (const SpawnUnit& slot : spawnUnits)
        if (slot.unit) out.push_back(slot.unit);
    return out;
}

void TowerSpawner::setUnitProperty(const std::string& property, const std::string& value) {
    // "2:40" sends "40" to slot 2. Only one digit is read, so slots 0 to 9 can be addressed alone;
    // "12:40" has no colon in second place and goes whole to every soldier.
    if (value.size() >= 2 && value[1] == ':') {
        const char digit = value[0];
        // A character that is no digit becomes the slot count, which the range check below refuses
        // and logs.
        const size_t slot = digit >= '0' && digit <= '9' ? static_cast<size_t>(digit - '0') : spawnUnits.size();
        if (slot >= spawnUnits.size()) {
            log_once("TowerSpawner '%s': the soldiers' %s=\"%s\" names slot '%c', which the tower has not; ignored",
                     name().c_str(), property.c_str(), value.c_str(), digit);
            return;
        }
        if (IntrusivePtr<UnitSpawn> soldier = spawnUnits[slot].unit) soldier->setProperty(property, value.substr(2));
        return;
    }
    for (const IntrusivePtr<UnitSpawn>& soldier : getSoldiers()) soldier->setProperty(property, value);
}

void TowerSpawner::spawn(size_t index) {
    if (index >= spawnUnits.size() || spawnUnits[index].unit || spawnUnits[index].path.empty()) return;
    IntrusivePtr<Unit> keep(this);
    const std::string path = spawnUnits[index].path;
    std::string error;
    IntrusivePtr<engine::Node> node = xmlLoader::load_node(path, std::string(), 0, &error);
    IntrusivePtr<UnitSpawn> soldier = dynamic_pointer_cast<UnitSpawn>(node);
    if (!soldier) {
        if (!node)
            log_once("TowerSpawner '%s': the soldier file %s does not load (%s); no soldier", name().c_str(),
                     path.c_str(), error.empty() ? "no node is made" : error.c_str());
        else
            log_once("TowerSpawner '%s': %s is no barracks soldier (type \"tower_spawner_unit\"); no soldier",
                     name().c_str(), path.c_str());
        return;
    }
    UnitBoard* board = getGameBoard();
    soldier->setGameBoard(board);
    // Must be read while this slot is still empty: getBasePoint uses the number of filled slots as
    // its index, so with one soldier present it gives base point 1.
    const engine::Vec2 base = getBasePoint();
    size_t spawnIndex = 0;
    const engine::Vec2 from = getSpawnPoint(base, spawnIndex);
    const int32_t id = objectId();
    // Registered under the tower's object id, the key release uses to remove both observers.
    soldier->observerDie.add(id, [this](UnitSpawn* s) { onUnitDie(s); });
    soldier->observerMoveFinished.add(id, [this](UnitSpawn* s) { onUnitMoveFinished(s); });
    soldier->setPosition(from);
    soldier->getMover().setLocation(from);
    soldier->setBasePosition(base);
    // The slot is filled before the properties are set, because setUnitProperty finds soldiers
    // through the slots. Values without a slot digit reach the soldiers already standing once
    // more.
    spawnUnits[index].unit = soldier;
    for (const auto& [property, value] : unitProperties) setUnitProperty(property, value);
    if (board) board->addUnit(soldier);
    soldier->moveByRoute({from, base});
    soldier->push_event(MachineUnit::event_move);
    soldier->setBaseTower(this);
    runEvent("on_spawn_unit");
    // The second event carries the spawn point's index, not the slot's: a soldier leaving from
    // spawnPoint_1 runs "on_spawn_unit_1".
    runEvent("on_spawn_unit_" + std::to_string(spawnIndex));
    if (granade) activateGranade();
}

void TowerSpawner::activateGranade() {
    for (const IntrusivePtr<UnitSpawn>& soldier : getSoldiers())
        for (const IntrusivePtr<UnitSkill>& skill : soldier->getSkills())
            if (auto* timed = dynamic_cast<UnitSkillRunTasksByTime*>(skill.get())) timed->setActive(true);
}

void TowerSpawner::release(UnitSpawn& soldier) {
    soldier.observerDie.remove(objectId());
    soldier.observerMoveFinished.remove(objectId());
    // A soldier that has meanwhile been given another tower keeps it.
    if (soldier.getBaseTower() == this) soldier.setBaseTower(nullptr);
}

void TowerSpawner::onUnitDie(UnitSpawn* soldier) {
    auto it = std::find_if(spawnUnits.begin(), spawnUnits.end(),
                           [soldier](const SpawnUnit& slot) { return slot.unit.get() == soldier; });
    if (it == spawnUnits.end()) return;
    // Holds the soldier until the end of the call, as the slot may have had the last reference to
    // it.
    IntrusivePtr<UnitSpawn> gone = std::exchange(it->unit, nullptr);
    release(*gone);
    // Counted after the slot was emptied: if one of three soldiers dies, two remain and both get
    // base point 2. Nobody is told to walk, and the replacement's arrival in update spreads them
    // over their own points again.
    const engine::Vec2 base = getBasePoint();
    for (const IntrusivePtr<UnitSpawn>& other : getSoldiers()) other->setBasePosition(base);
}

void TowerSpawner::onUnitMoveFinished(UnitSpawn*) {
    if (!flagNode) return;
    auto* ext = dynamic_cast<NodeExt*>(flagNode.get());
    // The marker is detached here only if it cannot run its event; otherwise it stays on the field
    // after the tower lets go of it. The first arrival clears the pointer, so later ones do
    // nothing.
    if (!ext || !ext->runEvent("disappearance")) flagNode->removeFromParent();
    flagNode = nullptr;
}

// --- the gathering point ---

engine::Vec2 TowerSpawner::getBasePoint() const {
    const size_t filled = static_cast<size_t>(
        std::count_if(spawnUnits.begin(), spawnUnits.end(), [](const SpawnUnit& slot) { return slot.unit != nullptr; }));
    // With all slots filled the count lies past the last base point, and the tower's position is
    // returned.
    return filled < basePoints.size() ? basePoints[filled] : position();
}

engine::Vec2 TowerSpawner::getSpawnPoint(const engine::Vec2& point, size_t& index) const {
    engine::Vec2 nearest = position();
    index = 0;
    float bound = kSpawnPointBound;
    for (size_t i = 0; i < spawnPoints.size(); ++i) {
        const engine::Vec2 d = spawnPoints[i] - point;
        const float d2 = d.x * d.x + d.y * d.y;
        // The strict comparison gives a tie to the lower index. The bound of 10000000 is a
        // distance of about 3162; if every point is farther away, the tower's position and index 0
        // remain.
        if (d2 < bound) {
            bound = d2;
            nearest = spawnPoints[i];
            index = i;
        }
    }
    return nearest;
}

void TowerSpawner::changeBasePoint(const engine::Vec2& point, bool showFlag) {
    setBaseCenterPoint(point, showFlag);
    // Marks the soldiers so that the first to finish its walk reports back and the marker is taken
    // away.
    for (const IntrusivePtr<UnitSpawn>& soldier : getSoldiers()) soldier->changeBasePoint(point);
}

void TowerSpawner::setBaseCenterPoint(const engine::Vec2& point, bool showFlag) {
    IntrusivePtr<Unit> keep(this);
    changeBasePointMode = false;
    // The requested point is kept, not the limited centre found below, so computing again after a
    // change of slots starts from the same wish.
    baseCenter = point;
    UnitBoard* board = getGameBoard();
    const engine::Vec2 route = nearestEarthPoint(board, point);
    const float ratio = getIsometricRatio();
    float circle = 0;
    const std::string radiusText = getParamCollection().get("spawnRadius");
    if (!radiusText.empty() && !finiteNumber(radiusText, circle)) {
        log_once("TowerSpawner '%s': spawnRadius \"%s\" is no finite number; the soldiers stand on one point",
                 name().c_str(), radiusText.c_str());
        circle = 0;
    }
    computePointsByRadius(basePoints, circle, static_cast<int>(spawnUnits.size()), 0);

    const engine::Vec2 tower = position();
    // Distances are measured with y stretched by the isometric ratio and squeezed back afterwards.
    // For ratio 2, tower (0,0), route point (30,20), radius 45 and circle 20: d is (30,40) with
    // length 50, reach is 25, the offset (15,20) becomes (15,10), and that is the centre. A route
    // point within reach becomes the centre itself.
    const engine::Vec2 d(route.x - tower.x, (route.y - tower.y) * ratio);
    const float reach = std::min(getRadius() - circle, d.length());
    engine::Vec2 offset = d.normalized() * reach;
    offset.y /= ratio;
    const engine::Vec2 center = tower + offset;

    for (size_t k = 0; k < basePoints.size(); ++k) {
        engine::Vec2& p = basePoints[k];
        p.x += center.x;
        p.y = p.y / ratio + center.y;
        if (k >= spawnUnits.size() || !spawnUnits[k].unit) continue;
        const IntrusivePtr<UnitSpawn> soldier = spawnUnits[k].unit;
        soldier->setBasePosition(p);
        // A soldier with targets only gets its new base and is not called away from the fight.
        if (soldier->getTargets().empty()) soldier->moveTo(p);
    }

    const std::string flagPath = getParamCollection().get("basePointFlagNode");
    if (!board || !showFlag || flagPath.empty()) return;
    // The old marker goes first, so at most one is held. Calls that return above leave a marker
    // already shown in place.
    removeFlag();
    std::string error;
    flagNode = xmlLoader::load_node(flagPath, std::string(), 0, &error);
    if (!flagNode) {
        log_once("TowerSpawner '%s': the marker file %s does not load (%s); no marker", name().c_str(),
                 flagPath.c_str(), error.empty() ? "no node" : error.c_str());
        return;
    }
    // The marker stands on the route point, which may lie beyond the centre the soldiers gather
    // around.
    flagNode->setPosition(route);
    if (const auto& add = FieldHooks::shared().addObject) add(board, flagNode.get(), 0);
    if (auto* ext = dynamic_cast<NodeExt*>(flagNode.get())) ext->runEvent("appearance");
}

void TowerSpawner::removeFlag() {
    if (!flagNode) return;
    flagNode->removeFromParent();
    flagNode = nullptr;
}

void TowerSpawner::activateChangeBasePointMode() {
    UnitBoard* board = getGameBoard();
    changeBasePointMode = true;
    const FieldHooks& hooks = FieldHooks::shared();
    engine::Node* objects = hooks.objectsNode ? hooks.objectsNode(board) : nullptr;
    if (objects) showRadius(objects, position(), getRadius());
    // A listener from an earlier activation is removed first, so activating twice does not leave
    // two.
    stopListening();
    // The field may keep the listener longer than the tower lives, so it holds only a weak pointer
    // and does nothing once the tower is gone.
    engine::WeakPtr<TowerSpawner> self(this);
    auto listener = [self](const engine::Vec2& point) {
        IntrusivePtr<TowerSpawner> tower = lock(self);
        if (!tower) return;
        // One touch is enough. Removing the listener may destroy this closure, so the code after
        // it uses the local tower and not the captured self.
        tower->stopListening();
        tower->setBaseCenterPoint(point, true);
        for (const IntrusivePtr<UnitSpawn>& soldier : tower->getSoldiers()) soldier->changeBasePoint(point);
        const FieldHooks& field = FieldHooks::shared();
        if (engine::Node* node = field.objectsNode ? field.objectsNode(tower->getGameBoard()) : nullptr)
            hideRadius(node);
    };
    if (board && hooks.listenTouchPoint && hooks.listenTouchPoint(board, objectId(), listener)) {
        listeningOn = board;
        return;
    }
    // No point will come: the tower does not stay waiting for one, nor its range on show.
    log_once("TowerSpawner '%s': the field reports no touched point; the gathering point cannot be moved",
             name().c_str());
    changeBasePointMode = false;
    if (objects) hideRadius(objects);
}

void TowerSpawner::stopListening() {
    // Cleared before the hook is called, so a repeated call does nothing. The remembered board is
    // used because the listener was added there, whatever board the tower has now.
    UnitBoard* board = std::exchange(listeningOn, nullptr);
    if (board && FieldHooks::shared().stopListeningTouchPoint) FieldHooks::shared().stopListeningTouchPoint(board, objectId());
}

// --- the soldier ---

void TowerSpawner::UnitSpawn::changeBasePoint(const engine::Vec2&) { baseChanged = true; }

void TowerSpawner::UnitSpawn::on_die() {
    // The observer makes the tower empty its slot, which may drop the last reference while this
    // method still has work to do.
    IntrusivePtr<Unit> keep(this);
    observerDie.pushevent(this);
    UnitDesant::on_die();
}

void TowerSpawner::UnitSpawn::on_movefinish() {
    IntrusivePtr<Unit> keep(this);
    UnitDesant::on_movefinish();
    // Walks that end without a changed gathering point, such as the first one out of the tower if
    // nothing was marked, are not reported.
    if (!baseChanged) return;
    observerMoveFinished.pushevent(this);
    baseChanged = false;
}

}  // namespace game
