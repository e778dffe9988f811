#pragma once
// The small icon on the battle interface that announces a creep type the player meets for the first
// time. Its look is "ini/tutorial/units/unitinfoicon.xml" (loaded into the icon, then its event
// "oninit"); a button there with the callback "showinfo" opens the creep's page
// "ini/tutorial/units/" + unit name + ".xml" as a tutorial window outside the tutorial manager and
// removes the icon. The battlefield layer makes it once per player and creep type ("showunitinfo_"
// + name in the user data), never in survival battles.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/menu/Menu.h"
#include "framework/NodeExt.h"

namespace game {

class UnitInfo : public engine::Menu, public NodeExt {
public:
    static constexpr const char* kFolder = "ini/tutorial/units/";
    static constexpr const char* kIconFile = "ini/tutorial/units/unitinfoicon.xml";

    // The page of the unit: kFolder + name + ".xml".
    static std::string pagePath(const std::string& unitName);

    // Empty when init fails.
    static IntrusivePtr<UnitInfo> create(const std::string& unitName);
    UnitInfo() = default;

    using engine::Menu::init;
    // The menu, the icon's description (a missing file leaves an empty icon, logged), "oninit". False
    // only when the menu fails.
    bool init(const std::string& unitName);

    // "showinfo" opens the page; every other description yields no callback.
    MenuCallback get_callback_by_description(const std::string& description) override;

    // Opens the unit's page (a tutorial window that places itself, "onenter" run) and removes the icon
    // from its parent.
    void cb_click(engine::Object* sender);

    const std::string& getTutorialPath() const { return tutorialPath; }

    engine::Node* as_node_pointer() override { return this; }
    const char* kindName() const override { return "UnitInfo"; }

private:
    std::string tutorialPath;
};

}  // namespace game
