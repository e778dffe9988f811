/*
 * Joins the engine's button to the node mixin and registers it with the factory during static
 * initialization, so that it can be created by type name. init names the state images, and
 * childByName looks through those names before it falls back to the engine's search.
 */
#include "widgets/Button.h"

#include "core/AudioEngine.h"
#include "framework/Factory.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied = (Factory::supply("ui_button", Factory::defaultCreator<Button>()), true);

constexpr char kDefaultClickSound[] = "audio/sound/Button.mp3";
constexpr float kZoomOnPress = -0.1f;

}  // namespace

Button::~Button() = default;

bool Button::init() {
    if (!engine::ui::Button::init()) return false;
    NodeExt::init();
    if (engine::Sprite* image = normalRenderer()) image->setName("normal");
    if (engine::Sprite* image = pressedRenderer()) image->setName("selected");
    if (engine::Sprite* image = disabledRenderer()) image->setName("disabled");
    setZoomScale(kZoomOnPress);
    setPressedActionEnabled(true);
    setSoundOnClick(kDefaultClickSound);
    return true;
}

void Button::setSoundOnClick(const std::string& sound) {
    addTouchEventListener([sound](engine::Object*, engine::ui::TouchEventType type) {
        // The listener holds its own copy of the path, and touch phases other than Ended make no
        // sound.
        if (type == engine::ui::TouchEventType::Ended && !sound.empty())
            AudioEngine::shared()->playEffect(sound, false, 0);
    });
}

void Button::simulateClick() {
    if (const ClickCallback& callback = clickCallback()) {
        // The call goes through a copy, so the function object stays alive even if the handler
        // replaces the callback or releases the button.
        ClickCallback keep = callback;
        keep(this);
    }
}

engine::Node* Button::childByName(const std::string& name) const {
    for (engine::Node* image : {static_cast<engine::Node*>(normalRenderer()), static_cast<engine::Node*>(pressedRenderer()),
                                static_cast<engine::Node*>(disabledRenderer())})
        if (image && image->name() == name) return image;
    if (name == "text" && titleLabel()) return titleLabel();
    return engine::ui::Button::childByName(name);
}

}  // namespace game
