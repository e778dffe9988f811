#pragma once
// A skill that only carries a change of one of its owner's parameters ("rateparameter": "parameter",
// "rate", "add"); it does nothing each frame, and a hero applies it once when its skills are set up.

#include <string>

#include "units/UnitSkill.h"

namespace game {

class UnitSkillRateParameter : public UnitSkill {
public:
    static IntrusivePtr<UnitSkillRateParameter> create(const pugi::xml_node& xml, Unit* unit);

    bool init(const pugi::xml_node& xml, Unit* unit);
    void update(float, Unit*) override {}

    virtual float getRate() const { return rate; }
    virtual float getAdd() const { return add; }
    virtual const std::string& getParameter() const { return parameter; }

private:
    float rate = 1;
    float add = 0;
    std::string parameter;
};

}  // namespace game
