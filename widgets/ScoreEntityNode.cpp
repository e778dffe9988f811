/*
 * Splits a reward into icons, creates each from its node file and removes it when its time is up.
 * The public createBurst forms fill in the scene and the target, then all end in throwBurst, which
 * sets the macros, creates the icons and adds them to the parent. The target of a resource comes
 * from a process-wide list that providers enter when constructed and leave when destroyed. The
 * amounts are for display only: nothing here changes the player's score.
 */
#include "widgets/ScoreEntityNode.h"

#include <algorithm>
#include <cmath>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "framework/Macros.h"

namespace game {

namespace {

constexpr char kResourceIconFile[] = "ini/score/score.xml";
constexpr char kBonusItemIconFile[] = "ini/score/bonusitem.xml";
constexpr char kResourceFallbackTarget[] = "frame:0.5x1";
constexpr char kBonusItemTarget[] = "frame:1x0";
constexpr float kStaggerSeconds = 0.5f;
// Counted from the end of the icon's own delay. A flight in the node file that lasts longer is cut
// off by the removal.
constexpr float kLifeSeconds = 0.9f;

}  // namespace

// --- providers ---

std::vector<const ScoreEntityNode::ScorePositionProvider*>& ScoreEntityNode::ScorePositionProvider::providers() {
    // Never destroyed: a provider still held at process exit (a strip kept past the end of main)
    // leaves it during the destruction of static objects.
    static auto* list = new std::vector<const ScorePositionProvider*>;
    return *list;
}

ScoreEntityNode::ScorePositionProvider::ScorePositionProvider() { providers().push_back(this); }

// A copy has its own address, so it must enter the list itself; copying the base does not carry
// the registration over.
ScoreEntityNode::ScorePositionProvider::ScorePositionProvider(const ScorePositionProvider&) {
    providers().push_back(this);
}

ScoreEntityNode::ScorePositionProvider::~ScorePositionProvider() {
    auto& list = providers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool ScoreEntityNode::ScorePositionProvider::providePosition(mg::Resource, engine::Vec2&) const { return false; }

bool ScoreEntityNode::ScorePositionProvider::getPosition(mg::Resource resource, engine::Vec2& position) {
    // By index: a provider may come or go while it is asked.
    const auto& list = providers();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->providePosition(resource, position)) return true;
    return false;
}

// --- the icon ---

bool ScoreEntityNode::init(mg::Resource resource_, int amount_) {
    if (!init()) return false;
    kind = resourceIcon;
    resource = resource_;
    amount = amount_;
    // Loaded last, so that whatever the file sets off already finds the kind, resource and amount
    // in place.
    NodeExt::load(kResourceIconFile);
    return true;
}

bool ScoreEntityNode::init(const std::string& bonusItem_, int amount_) {
    if (!init()) return false;
    kind = bonusItemIcon;
    bonusItem = bonusItem_;
    amount = amount_;
    NodeExt::load(kBonusItemIconFile);
    return true;
}

void ScoreEntityNode::cleanup() {
    // Not from the destructor: the event may hold or aim at this node, which must still be whole.
    if (!destroyed) {
        // Set before the event runs, so a clean-up started from within the event does not run it a
        // second time. The extra reference keeps the node alive while the event runs, even if the
        // event drops the last other one.
        destroyed = true;
        IntrusivePtr<engine::Node> self(this);
        runEvent("on_destroy");
    }
    engine::Node::cleanup();
}

// --- bursts ---

struct ScoreEntityNode::Burst {
    engine::Node* parent = nullptr;
    Kind kind = resourceIcon;
    mg::Resource resource;
    std::string bonusItem;
    int amount = 0;
    engine::Vec2 from;
    engine::Vec2 to;
    // Negative lets autoIconCount choose; 0 throws nothing.
    int count = -1;
};

// The two branches meet at 5, where the logarithm is 0. An amount of 10 gives 5 + 5 * 0.693 =
// 8.47, so 8 icons, and 100 gives 19.98, so 20. Zero and negative amounts come back unchanged, and
// throwBurst then stops on them.
int ScoreEntityNode::autoIconCount(int amount) {
    if (amount < 5) return amount;
    return static_cast<int>(std::lround(5.0 + 5.0 * std::log(amount / 5.0)));
}

void ScoreEntityNode::throwBurst(const Burst& burst) {
    if (!burst.parent) {
        log_once("ScoreEntityNode: no scene to throw the icons on");
        return;
    }
    const int count = burst.count < 0 ? autoIconCount(burst.amount) : burst.count;
    // Never more icons than units, so each icon stands for at least 1. This also keeps the divisor
    // below above zero, since anything else returns here.
    const int n = std::min(count, burst.amount);
    if (n <= 0) return;

    const std::string score = burst.kind == resourceIcon ? toStr<mg::Resource>(burst.resource) : burst.bonusItem;
    // The target and name are the same for the whole burst, so they are set once outside the loop;
    // the start, shift, delay and amount are set anew for each icon. Both sets must exist before
    // create, which loads the file that reads them.
    Macros::Temporal burstMacros{{"pos_finish", toStr<engine::Vec2>(burst.to)}, {"score", score}};
    // The first icons take the remainder, so the parts add up to the amount exactly: 17 over 5
    // icons is 4, 4, 3, 3, 3.
    const int share = burst.amount / n;
    const int remainder = burst.amount % n;
    engine::Random& random = engine::Random::shared();
    for (int i = 0; i < n; ++i) {
        const int iconAmount = share + (i < remainder ? 1 : 0);
        const float sx = static_cast<float>(random.unit() * 2.0 - 1.0);
        const float sy = static_cast<float>(random.unit() * 2.0 - 1.0);
        // The starts share the same half second however many icons there are: 5 icons start at 0,
        // 0.1, 0.2, 0.3 and 0.4 s.
        const float delay = kStaggerSeconds / static_cast<float>(n) * static_cast<float>(i);
        Macros::Temporal iconMacros{{"pos_start", toStr<engine::Vec2>(burst.from)},
                                    {"shift", toStr<engine::Vec2>(engine::Vec2(sx, sy))},
                                    {"delay", toStr<float>(delay)},
                                    {"amount", toStr<int>(iconAmount)}};
        IntrusivePtr<ScoreEntityNode> icon = burst.kind == resourceIcon
                                                 ? ScoreEntityNode::create(burst.resource, iconAmount)
                                                 : ScoreEntityNode::create(burst.bonusItem, iconAmount);
        // An icon that could not be created is left out and the rest of the burst goes on.
        if (!icon) continue;
        burst.parent->addChild(icon.get());
        icon->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay + kLifeSeconds), engine::RemoveSelf::create(true)}));
    }
}

void ScoreEntityNode::createBurst(mg::Resource resource, int amount, const engine::Vec2& from, int count) {
    engine::Vec2 to;
    if (!ScorePositionProvider::getPosition(resource, to)) to = strTo<engine::Vec2>(kResourceFallbackTarget);
    createBurst(engine::Director::shared().runningScene(), resource, amount, from, to, count);
}

void ScoreEntityNode::createBurst(engine::Node* parent, mg::Resource resource, int amount, const engine::Vec2& from,
                                  const engine::Vec2& to, int count) {
    throwBurst({.parent = parent, .kind = resourceIcon, .resource = resource, .bonusItem = {}, .amount = amount,
                .from = from, .to = to, .count = count});
}

void ScoreEntityNode::createBurst(const std::string& bonusItem, int amount, const engine::Vec2& from, int count) {
    createBurst(engine::Director::shared().runningScene(), bonusItem, amount, from,
                strTo<engine::Vec2>(kBonusItemTarget), count);
}

void ScoreEntityNode::createBurst(engine::Node* parent, const std::string& bonusItem, int amount,
                                  const engine::Vec2& from, const engine::Vec2& to, int count) {
    throwBurst({.parent = parent, .kind = bonusItemIcon, .resource = {}, .bonusItem = bonusItem, .amount = amount,
                .from = from, .to = to, .count = count});
}

}  // namespace game
