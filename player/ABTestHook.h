#pragma once
// What the level table, the level file names and the battle board read of the A/B-test service of
// the application shell: whether an element applies to the player's test groups, the A/B-tested text
// values and the factor on a level's creep health. The service installs itself here when it starts;
// until then every element applies, no value is set and every level's factor is 1.

#include <string>

#include <pugixml.hpp>

#include "player/LevelDescriptor.h"

namespace game {

class ABTestHook {
public:
    virtual ~ABTestHook() = default;
    virtual bool isCorrectXmlNode(const pugi::xml_node& element) const = 0;
    // Empty when the value is not tested.
    virtual std::string getStringValue(const std::string& name) const = 0;
    // The factor on the creeps' health of the level (1 when no test rates it).
    virtual float getLevelHpRate(const LevelDescriptor&) const { return 1.0f; }

    // Not owned; it must outlive its use, or be replaced by null first.
    static void install(const ABTestHook* service) { current() = service; }
    static const ABTestHook* installed() { return current(); }

    static bool accepts(const pugi::xml_node& element) { return !current() || current()->isCorrectXmlNode(element); }
    static std::string stringValue(const std::string& name) {
        return current() ? current()->getStringValue(name) : std::string();
    }
    static float levelHpRate(const LevelDescriptor& level) { return current() ? current()->getLevelHpRate(level) : 1.0f; }

private:
    static const ABTestHook*& current() {
        static const ABTestHook* service = nullptr;
        return service;
    }
};

}  // namespace game
