#pragma once
// A skill that turns an effect of its owner on and off by counting ("skillcounter"): hits taken
// ("damage") or seconds ("time") while off before it turns on, hits ("damageactive") or seconds
// ("timeactive") while on before it turns off. The effect is "skilltype" with the strength
// "skillvalue"; the owner knows "rage" (damage dealt) and "shield" (damage received).

#include <string>

#include "units/UnitSkill.h"

namespace game {

class UnitSkillCounter : public UnitSkill {
public:
    static IntrusivePtr<UnitSkillCounter> create(const pugi::xml_node& xml, Unit* unit);

    bool init(const pugi::xml_node& xml, Unit* unit);
    void update(float dt, Unit* unit) override;
    void onDamage(float damage) override;

    virtual float getValue() const { return value; }
    virtual const std::string& getType() const { return type; }
    bool isActive() const { return active; }

    // Turn the effect on and off, as the counters do.
    void execute();
    void executeBack();

private:
    template <class T>
    struct Counter {
        bool enabled = false;
        T value = 0;
        T remaining = 0;
    };

    bool active = false;
    Counter<int> damage;
    Counter<float> time;
    Counter<int> damageActive;
    Counter<float> timeActive;
    float value = 0;
    std::string type;
};

}  // namespace game
