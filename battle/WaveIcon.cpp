/*
 * Builds a hidden button with an arrow and a round progress bar, which update() then places,
 * reveals and times frame by frame. The first frame whose timer is past the threshold shows the
 * icon and starts the bar. The end of the bar and a tap both lead to on_click(), which passes the
 * icon and its times to the stored callback. The icon neither removes nor disables itself there.
 */
#include "battle/WaveIcon.h"

#include <algorithm>

#include "battle/GameLayer.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/Geometry.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/nodes/ProgressActions.h"
#include "engine/scene/Director.h"

namespace game {

namespace {

constexpr float kMarginX = 150;
constexpr float kMarginY = 120;
constexpr float kSwingSeconds = 0.5f;
constexpr float kEaseRate = 2;
// Relative to the arrow holder, whose rotation carries the arrow round the button's centre. The
// swing takes it from x 35 to 45 and back, along the direction it points.
const engine::Vec2 kArrowAt(35, 0);
const engine::Vec2 kArrowSwing(10, 0);
constexpr float kPulse = 1.05f;
// The sky's route type (UnitLayer).
constexpr int kSky = 2;

// The design resolution, read once for every icon.
const engine::Size& designSize() {
    static const engine::Size size = engine::Director::shared().designSize();
    return size;
}

}  // namespace

IntrusivePtr<WaveIcon> WaveIcon::create(GameLayer* layer, const engine::Vec2& fieldPosition, float delay,
                                        float waveCooldown, const Callback& callback, int routeType) {
    IntrusivePtr<WaveIcon> icon = make_intrusive<WaveIcon>();
    if (!icon->init(layer, fieldPosition, delay, waveCooldown, callback, routeType)) return nullptr;
    return icon;
}

bool WaveIcon::init(GameLayer* layer, const engine::Vec2& field, float delay, float waveCooldown,
                    const Callback& onStart, int routeType) {
    gameLayer = layer;
    if (!engine::Menu::init()) return false;
    setPosition(engine::Vec2::Zero);
    callback = onStart;
    // A delay of 20 with a cooldown of 5 gives 5. A delay of 0 gives 0, so the icon shows once any
    // time has passed.
    threshold = std::min(delay, waveCooldown);
    duration = delay;

    const std::string folder = Config::shared()->get<std::string>("resourceGameSceneFolder");
    const std::string button = folder + (routeType == kSky ? "wave_direction0.png" : "wave_direction1.png");
    // The icon owns the button and the button owns this callback; a strong pointer here would
    // close a cycle and neither would be freed.
    engine::WeakPtr<WaveIcon> self(this);
    item = qxMenuItem::create(button, [self](engine::Object* sender) {
        if (IntrusivePtr<WaveIcon> icon = lock(self)) icon->on_click(sender);
    });
    if (item) {
        item->setSound(kSoundGameWaveIcon);
        item->setName("icon");
    }
    arrowHolder = engine::Node::create();
    IntrusivePtr<engine::Sprite> arrow = ImageManager::sprite(folder + "wave_direction2.png");
    IntrusivePtr<engine::Sprite> timerSprite = ImageManager::sprite(folder + "wave_direction3.png");
    IntrusivePtr<engine::ProgressTimer> bar(timerSprite ? engine::ProgressTimer::create(timerSprite.get()) : nullptr);
    // Checked before anything is attached, because the code below and update() use these pointers
    // without testing them.
    if (!item || !item->normalImage() || !bar || !arrow || !arrowHolder) {
        log_once("WaveIcon: the images of %s are missing; no icon", folder.c_str());
        return false;
    }

    fieldPosition = field;
    addChild(item.get());
    engine::Node* normal = item->normalImage();
    const engine::Size size = normal->contentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    item->addChild(arrowHolder.get(), -1);
    arrowHolder->setPosition(centre);
    arrowHolder->addChild(arrow.get());
    arrow->setPosition(kArrowAt);
    normal->addChild(bar.get(), 1);
    bar->setPosition(centre);
    progressBar = bar.get();

    engine::Action* swing = engine::EaseInOut::create(engine::MoveBy::create(kSwingSeconds, kArrowSwing), kEaseRate);
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create({swing, swing->reverse()})));
    engine::Action* pulse = engine::EaseInOut::create(engine::ScaleBy::create(kSwingSeconds, kPulse), kEaseRate);
    item->runAction(engine::RepeatForever::create(engine::Sequence::create({pulse, pulse->reverse()})));

    setVisible(false);
    item->setVisible(false);
    // Sets the position and the arrow before the first frame, so it must follow the creation of
    // the holder, button and bar. A dt of 0 leaves the timer unchanged.
    update(0);
    scheduleUpdate();
    return true;
}

void WaveIcon::update(float dt) {
    const engine::Size& design = designSize();
    engine::Node* field = gameLayer ? gameLayer->getObjectsNode() : nullptr;
    // Converted anew each frame, so the icon follows the field when it moves or scales. The result
    // is used as a position in the parent, which matches only while the parent has no transform of
    // its own.
    const engine::Vec2 p = field ? field->convertToWorldSpace(fieldPosition) : fieldPosition;
    engine::Vec2 q = p;
    // With a design width of 1024, a start at x -40 is held at 150 and one at 1000 at 874. In the
    // first case p - q has x -190, so the arrow points left.
    q.x = std::min(std::max(q.x, kMarginX), design.width - kMarginX);
    q.y = std::min(std::max(q.y, kMarginY), design.height - kMarginY);
    arrowHolder->setRotation(getDirectionByVector(p - q));
    setPosition(q);

    const bool visible = timer > threshold;
    setVisible(visible);
    item->setVisible(visible);
    // The flag lets the bar start only once; otherwise each visible frame would add another
    // progress action.
    if (visible && !shown) {
        shown = true;
        if (duration <= 0) {
            progressBar->setPercentage(100);
        } else {
            engine::WeakPtr<WaveIcon> self(this);
            // The bar runs for the whole delay from this moment, not from creation: with delay 20
            // and cooldown 5 it ends at about 25 seconds.
            progressBar->runAction(engine::Sequence::create(
                {engine::ProgressFromTo::create(duration, 0, 100), engine::CallFunc::create([self] {
                     if (IntrusivePtr<WaveIcon> icon = lock(self)) icon->on_click(nullptr);
                 })}));
        }
    }
    // Added after the test, so a frame judges visibility by the time before it.
    timer += dt;
}

void WaveIcon::on_click(engine::Object*) {
    // The callback may remove the icon, which would destroy the function object while it runs.
    IntrusivePtr<WaveIcon> keep(this);
    if (callback) callback(this, timer, duration);
}

// The argument is not read. Taking the maximum never turns back the time of an icon already past
// its threshold.
void WaveIcon::setActive(bool) { timer = std::max(timer, threshold); }

}  // namespace game
