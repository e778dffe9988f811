#pragma once
// What the level table and the level file names read of the A/B-test service of the application
// shell: whether an element applies to the player's test groups, and the A/B-tested text values.
// The service installs itself here when it starts; until then every element applies and no value
// is set.

#include <string>

#include <pugixml.hpp>

namespace game {

class ABTestHook {
public:
    virtual ~ABTestHook() = default;
    virtual bool isCorrectXmlNode(const pugi::xml_node& element) const = 0;
    // Empty when the value is not tested.
    virtual std::string getStringValue(const std::string& name) const = 0;

    // Not owned; it must outlive its use, or be replaced by null first.
    static void install(const ABTestHook* service) { current() = service; }
    static const ABTestHook* installed() { return current(); }

    static bool accepts(const pugi::xml_node& element) { return !current() || current()->isCorrectXmlNode(element); }
    static std::string stringValue(const std::string& name) {
        return current() ? current()->getStringValue(name) : std::string();
    }

private:
    static const ABTestHook*& current() {
        static const ABTestHook* service = nullptr;
        return service;
    }
};

}  // namespace game
