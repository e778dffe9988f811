#pragma once
// The next-wave button: one per route a coming wave uses. It stays hidden until the smaller of the
// wave's delay and the wave cooldown has passed, then stands at the point of the screen nearest to
// its route's start (150 from the left and right edges, 120 from the top and bottom), an arrow
// turned towards that start and a round timer running over the wave's delay. A tap, or the timer
// running out, hands (icon, time since it was made, delay) to the callback, which starts the wave.
// A wave without a delay (the first) shows a full timer and waits for the tap. Engine thread only.

#include <functional>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/menu/Menu.h"
#include "engine/nodes/ProgressTimer.h"
#include "widgets/qxMenuItem.h"

namespace game {

class GameLayer;

class WaveIcon : public engine::Menu {
public:
    using Callback = std::function<void(WaveIcon* icon, float elapsed, float duration)>;

    // routeType is a UnitLayer: the sky (2) shows its own button image. Empty when an image is
    // missing.
    static IntrusivePtr<WaveIcon> create(GameLayer* layer, const engine::Vec2& fieldPosition, float delay,
                                         float waveCooldown, const Callback& callback, int routeType);
    WaveIcon() = default;

    using engine::Menu::init;
    bool init(GameLayer* layer, const engine::Vec2& fieldPosition, float delay, float waveCooldown,
              const Callback& callback, int routeType);

    void update(float dt) override;
    // The button's press, and the timer's end (with no sender).
    void on_click(engine::Object* sender);
    // Shows a hidden icon without waiting (at its second frame from now).
    void setActive(bool active);

    qxMenuItem* getItem() const { return item.get(); }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    engine::Node* getArrowHolder() const { return arrowHolder.get(); }
    float getTimer() const { return timer; }
    float getThreshold() const { return threshold; }
    float getDuration() const { return duration; }
    bool wasShown() const { return shown; }

    const char* kindName() const override { return "WaveIcon"; }

private:
    GameLayer* gameLayer = nullptr;
    IntrusivePtr<engine::Node> arrowHolder;
    IntrusivePtr<qxMenuItem> item;
    // Owned by the button's normal image.
    engine::ProgressTimer* progressBar = nullptr;
    Callback callback;
    engine::Vec2 fieldPosition;
    float timer = 0;
    float threshold = 0;
    float duration = 0;
    bool shown = false;
};

}  // namespace game
