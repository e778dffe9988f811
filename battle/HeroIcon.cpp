#include "battle/HeroIcon.h"

#include "core/Config.h"
#include "core/Convert.h"
#include "engine/files/FileSystem.h"
#include "units/MachineUnit.h"

namespace game {

namespace {

constexpr uint8_t kDeadOpacity = 128;

}  // namespace

HeroIcon::~HeroIcon() {
    if (hero) hero->observerHealth.remove(objectId());
}

IntrusivePtr<HeroIcon> HeroIcon::create(const std::string& heroName, const std::string& path, const Press& press) {
    IntrusivePtr<HeroIcon> icon = make_intrusive<HeroIcon>();
    if (!icon->init(heroName, path, press)) return nullptr;
    return icon;
}

bool HeroIcon::init(const std::string& heroName, const std::string& path, const Press& press) {
    if (!initWithNormalImage(std::string(), std::string(), std::string(), std::string(), std::string(), press))
        return false;
    if (engine::FileSystem::shared().probe(path)) NodeExt::load(path);
    const std::string folder = Config::shared()->get<std::string>("resourceGameSceneFolder");
    normalImage = folder + heroName + "_2.png";
    selectedImage = folder + heroName + "_3.png";
    setImageNormal(normalImage);
    setImageDisabled(folder + heroName + "_1.png");
    return true;
}

void HeroIcon::setHero(const IntrusivePtr<Hero>& value) {
    if (hero) hero->observerHealth.remove(objectId());
    hero = value;
    if (!hero) return;
    engine::WeakPtr<HeroIcon> self(this);
    hero->observerHealth.add(objectId(), [self](float current, float full) {
        if (IntrusivePtr<HeroIcon> icon = lock(self)) icon->listenHeroHealth(current, full);
    });
}

void HeroIcon::listenHeroHealth(float, float) {
    const bool dead = hero && hero->currentStateId() == MachineUnit::state_death;
    setEnabled(!dead);
    if (strTo<bool>(getParamCollection().get("hideOnDeath", "no"))) setVisible(!dead);
    else if (engine::Node* normal = engine::ImageMenuItem::normalImage()) normal->setOpacity(dead ? kDeadOpacity : 255);
}

void HeroIcon::showCancel(bool selected) {
    if (hero) hero->runEvent(selected ? "onselect" : "ondeselect");
    setImageNormal(selected ? selectedImage : normalImage);
}

}  // namespace game
