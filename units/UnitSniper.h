#pragma once
// A sniper skill ("sniper"): the owner waits "delay" seconds, then, while it stands, marks a creep
// within "radius" (the child "aim", a node description, with the text action "aim_action" on it),
// aims for "prepare" seconds and fires one shot of its own "effects" at it, then cools for "colling"
// seconds. Moving while it aims loses the mark.

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "units/UnitSkill.h"
#include "units/qxEffect.h"

namespace game {

class UnitSniper : public UnitSkill {
public:
    static IntrusivePtr<UnitSniper> create(const pugi::xml_node& xml, Unit* unit);
    ~UnitSniper() override;

    bool init(const pugi::xml_node& xml, Unit* owner);
    void update(float dt, Unit* owner) override;

    int getPhase() const { return phase; }
    Unit* getTarget() const { return target.get(); }
    engine::Node* getAimMarker() const { return aim.get(); }
    const qxEffect& getEffect() const { return effect; }

private:
    void capture(Unit* owner);
    void release();

    IntrusivePtr<Unit> target;
    IntrusivePtr<engine::Action> aimAction;
    IntrusivePtr<engine::Node> aim;
    int phase = 0;
    float timer = 0;
    float delay = 0;
    float prepare = 0;
    float colling = 0;
    float radius = 0;
    qxEffect effect;
    bool snipingEventRan = false;
};

}  // namespace game
