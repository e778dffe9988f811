#pragma once
// The portrait button of one hero on the battle screen: pressing it selects the hero for moving (or
// lets it go). The icon is usable only while its hero lives and dimmed (or, with the parameter
// "hideOnDeath", hidden) while it is dead, and shows its "selected" picture while its hero is the
// selected one. Images of the folder "resourceGameSceneFolder": hero name + "_2.png" (normal),
// "_1.png" (disabled), "_3.png" (selected).
//
// Not part of this build yet: the health bar and the paid resurrection.

#include <functional>
#include <string>

#include "core/IntrusivePtr.h"
#include "units/Hero.h"
#include "widgets/qxMenuItem.h"

namespace game {

class HeroIcon : public qxMenuItem {
public:
    // The press handler: it receives the pressed icon.
    using Press = std::function<void(engine::Object* sender)>;

    HeroIcon() = default;
    ~HeroIcon() override;

    // Empty when init fails.
    static IntrusivePtr<HeroIcon> create(const std::string& heroName, const std::string& path, const Press& press);
    using qxMenuItem::initWithNormalImage;
    // No images at first, the press handler, the description at path (when it exists), then the
    // hero's images.
    bool init(const std::string& heroName, const std::string& path, const Press& press);

    // The hero shown; the icon follows its health from now on.
    void setHero(const IntrusivePtr<Hero>& value);
    Hero* getHero() const { return hero.get(); }
    // Every change of the hero's health: usable exactly while the hero is not dead.
    void listenHeroHealth(float current, float full);
    // The hero is (or is no longer) the selected one: its "onselect" or "ondeselect", and the
    // matching picture.
    void showCancel(bool selected);

    const char* kindName() const override { return "HeroIcon"; }

private:
    IntrusivePtr<Hero> hero;
    std::string normalImage;
    std::string selectedImage;
};

}  // namespace game
