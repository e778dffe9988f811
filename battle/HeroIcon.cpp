/*
 * Shows a hero as a menu item with a health bar and offers a paid resurrection. Health reports
 * from the hero drive everything: each one updates the bar, reads whether the hero is dead and
 * enables or disables the icon, which in turn shows or hides the resurrection menu. resurrect
 * takes the crystals, or asks through a dialog when there are too few and remembers the wish until
 * the icon enters the stage again. Callbacks that may outlive the icon hold it weakly.
 */
#include "battle/HeroIcon.h"

#include "core/Config.h"
#include "core/Convert.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "engine/files/FileSystem.h"
#include "engine/text/Label.h"
#include "framework/Macros.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "units/HeroExp.h"
#include "units/MachineUnit.h"
#include "widgets/DialogLayer.h"

namespace game {

namespace {

constexpr uint8_t kDeadOpacity = 128;
constexpr char kBarImage[] = "hero_progressbar1";
constexpr char kBarBackImage[] = "hero_progressbar2";

std::string folder() { return Config::shared()->get<std::string>("resourceGameSceneFolder"); }

}  // namespace

HeroIcon::~HeroIcon() {
    // The hero can outlive its icon, so the listener registered under this icon's id is withdrawn.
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
    // The description file is optional; without it the health bar is built from images further
    // down.
    if (engine::FileSystem::shared().probe(path)) NodeExt::load(path);
    const std::string images = folder();
    // The suffixes are 1 for disabled, 2 for normal and 3 for selected, so a hero named "abc" uses
    // "abc_2.png" normally. The selected picture is only remembered here; showCancel puts it in
    // place of the normal one.
    normalImage = images + heroName + "_2.png";
    selectedImage = images + heroName + "_3.png";
    setImageNormal(normalImage);
    setImageDisabled(images + heroName + "_1.png");

    const ParamCollection& params = getParamCollection();
    healthBar = dynamic_cast<engine::ProgressTimer*>(getChildByPath(params.get("pathto_timer", "timer")));
    // An icon cannot do without a bar: if the description has none and the image is missing too,
    // init fails and create returns null.
    if (!healthBar && !buildHealthBar()) {
        log_once("hero icon: no health bar for %s (no node '%s' and no image %s%s.png); the hero has no icon",
                 heroName.c_str(), params.get("pathto_timer", "timer").c_str(), images.c_str(), kBarImage);
        return false;
    }
    resurrectionMenu = dynamic_cast<engine::Menu*>(getChildByPath(params.get("pathto_resurrectionmenu", "resurrectionmenu")));
    if (auto* cost = dynamic_cast<engine::Label*>(getChildByPath(params.get("pathto_resurrectioncost", "resurrectioncost"))))
        cost->setString(std::to_string(HeroExp::shared()->getCostResurrection()));
    // Looks redundant, but the resurrection menu has only just been found, and this call gives it
    // the visibility that fits the current state.
    setEnabled(isEnabled());
    return true;
}

bool HeroIcon::buildHealthBar() {
    const std::string images = folder();
    IntrusivePtr<engine::Sprite> bar = ImageManager::sprite(images + kBarImage + ".png");
    if (!bar) return false;
    IntrusivePtr<engine::Node> holder(engine::Node::create());
    healthBar = engine::ProgressTimer::create(bar.get());
    healthBar->setAnchorPoint(engine::Vec2(0, 0));
    healthBar->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint on the left edge with a change rate along x only makes the bar grow from left to
    // right at full height.
    healthBar->setMidpoint(engine::Vec2(0, 0.5f));
    healthBar->setBarChangeRate(engine::Vec2(1, 0));
    healthBar->setPercentage(0);
    if (IntrusivePtr<engine::Sprite> back = ImageManager::sprite(images + kBarBackImage + ".png")) {
        back->setAnchorPoint(engine::Vec2(0, 0));
        holder->addChild(back.get());
    }
    // The order 1 keeps the bar above its optional background, which was added with the default
    // order.
    holder->addChild(healthBar.get(), 1);
    // The holder sits below the icon's origin by 0.7 of the bar's height: a bar 20 high is placed
    // at y = -14.
    holder->setPosition(engine::Vec2(contentSize().width * 0.5f, bar->contentSize().height * -0.7f));
    addChild(holder.get());
    return true;
}

// --- the engine side ---

void HeroIcon::onEnter() {
    qxMenuItem::onEnter();
    // Retries a resurrection for which the crystals were short. Passing false means that a balance
    // still too small ends quietly instead of opening the dialog again.
    if (pendingResurrect) resurrect(false);
}

void HeroIcon::setEnabled(bool enabled) {
    qxMenuItem::setEnabled(enabled);
    if (resurrectionMenu) resurrectionMenu->setVisible(!enabled && useDialog);
}

bool HeroIcon::setProperty(int id, const std::string& value) { return qxMenuItem::setProperty(id, value); }

bool HeroIcon::setProperty(const std::string& name, const std::string& value) {
    if (name == "usedialog") {
        // Both the property and the global setting must be on. The menu is updated at once, if it
        // has been found, since the property can change after init.
        useDialog = strTo<bool>(Macros::parse(value)) && Config::shared()->get<bool>("useDialogs");
        if (resurrectionMenu) resurrectionMenu->setVisible(!isEnabled() && useDialog);
        return true;
    }
    return qxMenuItem::setProperty(name, value);
}

NodeExt::MenuCallback HeroIcon::get_callback_by_description(const std::string& description) {
    if (description == "resurrect") {
        engine::WeakPtr<HeroIcon> self(this);
        return [self](engine::Object*) {
            if (IntrusivePtr<HeroIcon> icon = lock(self)) icon->resurrect(true);
        };
    }
    return qxMenuItem::get_callback_by_description(description);
}

// --- the hero ---

void HeroIcon::setHero(const IntrusivePtr<Hero>& value) {
    // The old hero must lose the listener before the pointer is replaced, or its reports would
    // keep moving this icon's bar. A null hero is allowed and just detaches the icon.
    if (hero) hero->observerHealth.remove(objectId());
    hero = value;
    if (!hero) return;
    engine::WeakPtr<HeroIcon> self(this);
    hero->observerHealth.add(objectId(), [self](float current, float full) {
        if (IntrusivePtr<HeroIcon> icon = lock(self)) icon->listenHeroHealth(current, full);
    });
}

// Death is judged by the hero's state, not by its health, and an icon without a hero counts as not
// dead.
bool HeroIcon::isHeroDead() const { return hero && hero->currentStateId() == MachineUnit::state_death; }

void HeroIcon::listenHeroHealth(float current, float full) {
    // A hero without full health (broken data) shows an empty bar.
    if (healthBar) healthBar->setPercentage(full > 0 ? current / full * 100 : 0);
    const bool dead = isHeroDead();
    setEnabled(!dead);
    // On death the icon either vanishes or stays at about half opacity, 128 of 255. A later report
    // from a living hero undoes either one. For the bar, 30 of 120 health gives 25 percent.
    if (strTo<bool>(getParamCollection().get("hideOnDeath", "no"))) setVisible(!dead);
    else if (engine::Node* normal = engine::ImageMenuItem::normalImage()) normal->setOpacity(dead ? kDeadOpacity : 255);
}

void HeroIcon::showCancel(bool selected) {
    if (hero) hero->runEvent(selected ? "onselect" : "ondeselect");
    setImageNormal(selected ? selectedImage : normalImage);
}

void HeroIcon::resurrect(bool fromButton) {
    // A hero that came back by itself costs nothing; nothing is left to retry.
    if (!isHeroDead()) {
        pendingResurrect = false;
        return;
    }
    const int cost = HeroExp::shared()->getCostResurrection();
    ScoreCounter* score = ScoreCounter::shared();
    if (score->getMoney(mg::Resource::Crystals) < cost) {
        if (!fromButton || !useDialog) return;
        // Set before the dialog opens. "Yes" leads to the shop and leaves the flag on, so that
        // onEnter can try again; "no" clears it.
        pendingResurrect = true;
        engine::WeakPtr<HeroIcon> self(this);
        DialogLayer::createAndRun(kResurrectDialog, [self](bool yes) {
            if (yes) {
                BaseController::shared()->openWindowShop(mg::Resource(mg::Resource::Crystals));
                return;
            }
            if (IntrusivePtr<HeroIcon> icon = lock(self)) icon->pendingResurrect = false;
        });
        return;
    }
    // Reached only with a dead hero and enough crystals; a balance equal to the cost is enough.
    score->subMoney(mg::Resource::Crystals, cost, true, kResurrectReason);
    // The death state ends at the next frame.
    hero->setStateTimer(0);
    pendingResurrect = false;
}

}  // namespace game
