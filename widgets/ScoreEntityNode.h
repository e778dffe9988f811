#pragma once
// The small icons that fly from where a reward appeared (the battle board, collected loot, a shop
// item) to the counter that receives it. An icon's look and flight come entirely from its node file,
// "ini/score/score.xml" for a resource, "ini/score/bonusitem.xml" for a bonus item, through the
// macros a burst sets while it creates the icon:
//   pos_start, pos_finish  where it starts and where it flies to (points as text);
//   shift                  a random point in [-1, 1) x [-1, 1), for the spread;
//   delay                  seconds until this icon of the burst starts;
//   amount                 how much this icon stands for;
//   score                  the resource's name ("gold", "fuel", ...) or the bonus item's name.
// An icon runs its event "on_destroy" when it is removed with clean-up, as it removes itself after
// its flight.
//
// Counters on screen tell the bursts where they are through ScorePositionProvider. Engine thread
// only.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "framework/NodeExt.h"
#include "player/mg/Resource.h"

namespace game {

class ScoreEntityNode : public NodeExt, public engine::Node {
public:
    enum Kind { resourceIcon = 0, bonusItemIcon = 1 };

    // Where the counter of a resource is on screen. Every provider is asked, oldest first, as long
    // as it exists.
    class ScorePositionProvider {
    public:
        ScorePositionProvider();
        ScorePositionProvider(const ScorePositionProvider&);
        ScorePositionProvider& operator=(const ScorePositionProvider&) { return *this; }
        virtual ~ScorePositionProvider();

        // True with the counter's position (in world space) when this provider shows the resource.
        virtual bool providePosition(mg::Resource resource, engine::Vec2& position) const;

        // The first position a provider gives, asking them in the order they were made.
        static bool getPosition(mg::Resource resource, engine::Vec2& position);

    private:
        static std::vector<const ScorePositionProvider*>& providers();
    };

    TDG_CREATE_FUNC(ScoreEntityNode)
    ScoreEntityNode() = default;

    // The node and the mixin; the icon forms below start with it.
    bool init() override { return engine::Node::init() && NodeExt::init(); }
    // An icon of a resource, loaded from "ini/score/score.xml".
    bool init(mg::Resource resource, int amount);
    // An icon of a bonus item, loaded from "ini/score/bonusitem.xml".
    bool init(const std::string& bonusItem, int amount);

    // Runs "on_destroy" once, while the icon still has its parent, then cleans up.
    void cleanup() override;
    const char* kindName() const override { return "ScoreEntityNode"; }

    Kind getKind() const { return kind; }
    int getAmount() const { return amount; }
    mg::Resource getResource() const { return resource; }
    const std::string& getBonusItem() const { return bonusItem; }

    // A burst of icons carrying the amount between them from `from` to the resource's counter (the
    // middle of the top edge when no provider shows it), on the running scene. A negative count lets
    // the amount choose it. Positions are in the parent's space.
    static void createBurst(mg::Resource resource, int amount, const engine::Vec2& from, int count = -1);
    static void createBurst(engine::Node* parent, mg::Resource resource, int amount, const engine::Vec2& from,
                            const engine::Vec2& to, int count = -1);
    // The same for a bonus item, flying to the bottom right corner unless told otherwise.
    static void createBurst(const std::string& bonusItem, int amount, const engine::Vec2& from, int count = -1);
    static void createBurst(engine::Node* parent, const std::string& bonusItem, int amount,
                            const engine::Vec2& from, const engine::Vec2& to, int count = -1);

    // The number of icons for an amount when the caller leaves it to the burst: the amount itself
    // below 5, else 5 + 5 ln(amount / 5) rounded, so large gains do not flood the screen.
    static int autoIconCount(int amount);

private:
    struct Burst;
    static void throwBurst(const Burst& burst);

    Kind kind = resourceIcon;
    std::string bonusItem;
    mg::Resource resource;
    int amount = 0;
    bool destroyed = false;
};

}  // namespace game
