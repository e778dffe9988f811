#pragma once
// The portrait button of one hero on the battle screen: pressing it selects the hero for moving (or
// lets it go). A bar shows the hero's health; the icon is usable only while its hero lives and is
// dimmed (or, with the parameter "hideOnDeath", hidden) while it is dead, and shows its "selected"
// picture while its hero is the selected one. Images of the folder "resourceGameSceneFolder": hero
// name + "_2.png" (normal), "_1.png" (disabled), "_3.png" (selected).
//
// Its file ("ini/gamescene/heroicon.xml") may provide, by the paths of the parameters:
// "pathto_timer" ("timer"): a progress bar for the health, else one is built from the folder's
// "hero_progressbar1.png" over "hero_progressbar2.png" (without the first the icon is not made);
// "pathto_resurrectionmenu" ("resurrectionmenu"): a menu shown while the hero is dead and the
// property "usedialog" is on (with the setting "useDialogs"), whose button's callback "resurrect"
// brings the hero back at once for crystals (HeroExp::getCostResurrection);
// "pathto_resurrectioncost" ("resurrectioncost"): a text that shows that price.
//
// Too few crystals: the button offers the shop ("ini/dialogs/heroresurrect.xml"); after a yes the
// icon tries again each time it comes back on screen, until the hero is alive again or the price is
// paid. A no ends the offer. Only a dead hero is brought back or paid for.

#include <functional>
#include <string>

#include "core/IntrusivePtr.h"
#include "engine/menu/Menu.h"
#include "engine/nodes/ProgressTimer.h"
#include "units/Hero.h"
#include "widgets/qxMenuItem.h"

namespace game {

class HeroIcon : public qxMenuItem {
public:
    // The press handler: it receives the pressed icon.
    using Press = std::function<void(engine::Object* sender)>;

    static constexpr const char* kResurrectDialog = "ini/dialogs/heroresurrect.xml";
    static constexpr const char* kResurrectReason = "Hero_resurrect";

    HeroIcon() = default;
    ~HeroIcon() override;

    // Empty when init fails.
    static IntrusivePtr<HeroIcon> create(const std::string& heroName, const std::string& path, const Press& press);
    using qxMenuItem::initWithNormalImage;
    using engine::ImageMenuItem::init;
    using NodeExt::init;
    // No images at first, the press handler, the description at path (when it exists), then the
    // hero's images, the health bar and the resurrection menu. False without a health bar.
    bool init(const std::string& heroName, const std::string& path, const Press& press);

    // Coming back with a resurrection pending (the player went to the shop) tries it again.
    void onEnter() override;
    // The resurrection menu shows only while the icon is disabled and the offer is on.
    void setEnabled(bool enabled) override;
    bool setProperty(int id, const std::string& value) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    // The hero shown; the icon follows its health from now on.
    void setHero(const IntrusivePtr<Hero>& value);
    Hero* getHero() const { return hero.get(); }
    // Every change of the hero's health: the bar, and usable exactly while the hero is not dead.
    void listenHeroHealth(float current, float full);
    // The hero is (or is no longer) the selected one: its "onselect" or "ondeselect", and the
    // matching picture.
    void showCancel(bool selected);
    // Brings the dead hero back at once for the resurrection price in crystals. Short of crystals,
    // a press of the button offers the shop when the offer is on; a retry does nothing.
    void resurrect(bool fromButton);

    engine::ProgressTimer* getHealthBar() const { return healthBar.get(); }
    engine::Menu* getResurrectionMenu() const { return resurrectionMenu.get(); }
    bool getUseDialog() const { return useDialog; }
    bool isResurrectPending() const { return pendingResurrect; }

    const char* kindName() const override { return "HeroIcon"; }

private:
    bool buildHealthBar();
    bool isHeroDead() const;

    IntrusivePtr<Hero> hero;
    IntrusivePtr<engine::ProgressTimer> healthBar;
    IntrusivePtr<engine::Menu> resurrectionMenu;
    std::string normalImage;
    std::string selectedImage;
    bool useDialog = false;
    bool pendingResurrect = false;
};

}  // namespace game
