// The loader's entry points for action texts. The text language itself plugs in as the reader.

#include <utility>

#include "core/LogOnce.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

xmlLoader::ActionReader& actionReader() {
    static auto* reader = new xmlLoader::ActionReader;
    return *reader;
}

}  // namespace

xmlLoader::ActionReader xmlLoader::setActionReader(ActionReader reader) {
    return std::exchange(actionReader(), std::move(reader));
}

IntrusivePtr<engine::Action> xmlLoader::load_action(const std::string& text) {
    const ActionReader& reader = actionReader();
    if (!reader) {
        log_once("xmlLoader: action texts are not part of this build; '%s' yields no action", text.c_str());
        return nullptr;
    }
    return reader(text);
}

IntrusivePtr<engine::Action> xmlLoader::load_action(const pugi::xml_node& xml) {
    return load_action(std::string(xml.attribute("value").value()));
}

}  // namespace game
