#include "board/Loot.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "core/Convert.h"
#include "core/LogOnce.h"

namespace game {

Loot::Loot(const pugi::xml_node& xml) {
    const std::string name = xml.name();
    if (name.rfind("score", 0) == 0) {
        std::string rest = name.substr(5);
        if (!rest.empty() && std::ispunct(static_cast<unsigned char>(rest.front()))) rest.erase(0, 1);
        setScore(strTo<mg::Resource>(rest));
    } else if (name.rfind("bonusitem", 0) == 0) {
        setBonusitem(name);
    } else {
        log_once("loot: the entry '%s' is neither a score nor a bonus item; it gives nothing", name.c_str());
    }
    if (const pugi::xml_attribute a = xml.attribute("amount")) amount = strTo<int>(a.value());
    if (const pugi::xml_attribute a = xml.attribute("shared_probability")) {
        const float v = strTo<float>(a.value());
        // A weight that is no number, or below 0, would spoil the draw over all entries.
        if (std::isfinite(v) && v >= 0) sharedProbability = v;
        else log_once("loot: shared_probability=\"%s\" is no weight; 1 is used", a.value());
    }
}

}  // namespace game
