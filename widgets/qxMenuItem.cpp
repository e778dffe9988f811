/*
 * Builds a menu button from a normal, a selected and a disabled image, gives the images that exist
 * their own copies of the text label, and runs what a press does. Text and font setters store
 * their value and go through buildText, which builds at once or, while labelHolds_ is above zero,
 * only marks the labels as due; settleLabels catches up before code that depends on them. A click
 * ends in on_click, which plays the sound, calls or schedules the callback, then tells the XML
 * event and the observer.
 */
#include "widgets/qxMenuItem.h"

#include <vector>

#include "core/AudioEngine.h"
#include "core/ImageManager.h"
#include "core/Language.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "core/IntrusivePtr.h"
#include "engine/text/TTFConfig.h"
#include "framework/Factory.h"
#include "framework/PropertyIds.h"

namespace game {

namespace {

// The comma operator makes the registration part of initialising a bool, so it runs during static
// initialisation.
[[maybe_unused]] const bool kSupplied =
    (Factory::supply("menuitem", [] { return IntrusivePtr<engine::Object>(qxMenuItem::create()); }), true);

constexpr float kPressedScale = 0.75f;
constexpr float kScaleDuration = 0.25f;
// The part of the image a label fits into when nothing else was asked for.
constexpr float kLabelFit = 0.8f;

// The index is the numeric State value, so the names must stay in the order of that enum; there is
// no range check.
const char* imageNodeName(int state) {
    static const char* const names[] = {"normal", "selected", "disabled"};
    return names[state];
}

}  // namespace

qxMenuItem::~qxMenuItem() = default;

IntrusivePtr<qxMenuItem> qxMenuItem::create(const std::string& normal, const std::string& selected,
                                            const std::string& disabled, const std::string& font,
                                            const std::string& text, const Callback& callback) {
    IntrusivePtr<qxMenuItem> item = make_intrusive<qxMenuItem>();
    if (!item->initWithNormalImage(normal, selected, disabled, font, text, callback)) return nullptr;
    return item;
}

// The normal image doubles as the disabled one.
IntrusivePtr<qxMenuItem> qxMenuItem::create(const std::string& normal, const std::string& selected,
                                            const std::string& font, const std::string& text,
                                            const Callback& callback) {
    return create(normal, selected, normal, font, text, callback);
}

IntrusivePtr<qxMenuItem> qxMenuItem::create(const std::string& normal, const std::string& selected,
                                            const Callback& callback) {
    return create(normal, selected, normal, std::string(), std::string(), callback);
}

// The normal image doubles as the selected one, and the disabled name is left empty.
IntrusivePtr<qxMenuItem> qxMenuItem::create(const std::string& normal, const Callback& callback) {
    return create(normal, normal, std::string(), std::string(), std::string(), callback);
}

IntrusivePtr<qxMenuItem> qxMenuItem::create() {
    return create(std::string(), std::string(), std::string(), std::string(), std::string(), nullptr);
}

bool qxMenuItem::initWithNormalImage(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const std::string& font, const std::string& text,
                                     const Callback& callback) {
    // The engine item starts without images; they are added below through setImage, which also
    // records their names.
    if (!engine::ImageMenuItem::init(nullptr, nullptr, nullptr, callback)) return false;
    // Replaces the callback just given to the engine with the binding to on_click. Without it a
    // click would skip the sound, the delay and the "activated" event.
    setCallback(callback);
    NodeExt::init();
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Images come before font and text: buildTextNow makes labels only for images that exist, and
    // setImage does not build a label for a new one.
    setImageNormal(normal);
    setImageSelected(selected);
    setImageDisabled(disabled);
    setFont(font);
    setText(text);
    return true;
}

// --- images ---

void qxMenuItem::setImageNormal(const std::string& name) { setImage(State::Normal, name); }
void qxMenuItem::setImageSelected(const std::string& name) { setImage(State::Selected, name); }
void qxMenuItem::setImageDisabled(const std::string& name) { setImage(State::Disabled, name); }

void qxMenuItem::setImage(State state, const std::string& name) {
    // Labels still due are built on the old image first, so that they are among the children moved
    // below.
    settleLabels();
    std::string& stored = state == State::Normal ? imageNormal_ : state == State::Selected ? imageSelected_ : imageDisabled_;
    if (name == stored) return;
    stored = name;
    IntrusivePtr<engine::Sprite> sprite = name.empty() ? nullptr : ImageManager::sprite(name);

    engine::Node* old = state == State::Normal ? normalImage() : state == State::Selected ? selectedImage() : disabledImage();
    // The old image's children (its label, decorations) move to the new image; detached without
    // clean-up so that their actions go on.
    std::vector<IntrusivePtr<engine::Node>> moved;
    if (old) {
        // Iterates over a copy of the list, because removeChild changes the original. The
        // references in moved keep the children alive while they have no parent.
        for (engine::Node* child : std::vector<engine::Node*>(old->children())) {
            moved.emplace_back(child);
            old->removeChild(child, false);
        }
    }

    switch (state) {
        case State::Normal: setNormalImage(sprite.get()); break;
        case State::Selected: setSelectedImage(sprite.get()); break;
        case State::Disabled: setDisabledImage(sprite.get()); break;
    }
    // Without a new sprite the moved children are dropped at the end of the call, except those
    // referenced elsewhere, such as the labels this item holds.
    if (sprite) {
        for (const auto& child : moved) sprite->addChild(child.get(), child->localZOrder());
        sprite->setName(imageNodeName(static_cast<int>(state)));
    }
    locateImages();
}

void qxMenuItem::locateImages() {
    engine::Node* normal = normalImage();
    if (!normal) return;
    // All images share the centre of the normal one, whatever their own sizes: a normal image of
    // 100 x 40 puts them at (50, 20). With the anchor in the middle, the press effect scales them
    // about that point.
    const engine::Vec2 centre(normal->contentSize().width / 2, normal->contentSize().height / 2);
    for (engine::Node* image : {normalImage(), selectedImage(), disabledImage()}) {
        if (!image) continue;
        image->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        image->setPosition(centre);
        image->setCascadeColorEnabled(true);
        image->setCascadeOpacityEnabled(true);
    }
}

// --- labels ---

void qxMenuItem::setFont(const std::string& path) {
    // An unchanged value returns early, here and in the setters below, since a rebuild touches the
    // labels of all the images.
    if (path == font_) return;
    font_ = path;
    buildText();
}

void qxMenuItem::setTtfFontName(const std::string& name) {
    if (name == ttfFont_) return;
    ttfFont_ = name;
    buildText();
}

void qxMenuItem::setSystemFontName(const std::string& name) {
    if (name == systemFont_) return;
    systemFont_ = name;
    buildText();
}

void qxMenuItem::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    buildText();
}

void qxMenuItem::setSystemFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    buildText();
}

void qxMenuItem::buildText() {
    // Several changes made during a hold, say font, size and text, cost one build instead of
    // three.
    if (labelHolds_ > 0) {
        labelsDue_ = true;
        return;
    }
    buildTextNow();
}

// Builds what is due even while a hold is still in place. The flag is cleared first, so a nested
// call returns at once; the method is const, hence the cast.
void qxMenuItem::settleLabels() const {
    if (!labelsDue_) return;
    auto* self = const_cast<qxMenuItem*>(this);
    self->labelsDue_ = false;
    self->buildTextNow();
}

void qxMenuItem::releaseLabels() {
    // Only the release that brings the count to zero builds: with two holds, 2 to 1 does nothing
    // and 1 to 0 settles. A release without a hold is ignored.
    if (labelHolds_ > 0 && --labelHolds_ == 0) settleLabels();
}

bool qxMenuItem::setProperty(int id, const std::string& value) {
    switch (id) {
        // These four only change what the labels are built from, so they can go on waiting.
        // Another property may act on the labels themselves and needs them up to date.
        case PropertyId::Text: case PropertyId::Font: case PropertyId::FontTtf: case PropertyId::FontSize: break;
        default: settleLabels(); break;
    }
    return NodeExt::setProperty(id, value);
}

void qxMenuItem::buildTextNow() {
    if (engine::Node* image = normalImage()) buildLabel(labelNormal_, image);
    if (engine::Node* image = selectedImage()) buildLabel(labelSelected_, image);
    if (engine::Node* image = disabledImage()) buildLabel(labelDisabled_, image);
    // With empty text the labels are still built but hidden, so later text reuses them along with
    // their position and stretch.
    for (Text* label : {labelNormal_.get(), labelSelected_.get(), labelDisabled_.get()})
        if (label) label->setVisible(!text_.empty());
}

void qxMenuItem::buildLabel(IntrusivePtr<Text>& label, engine::Node* image) {
    const engine::Size size = image->contentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    if (!label) {
        label = Text::create();
        label->setName("text");
        label->setCascadeColorEnabled(true);
        label->setCascadeOpacityEnabled(true);
    }
    // A label whose image went away without a replacement hangs on nothing; it joins the image of
    // its state again instead of staying invisible for good.
    if (label->parent() != image) {
        // Detached without clean-up, so that actions running on the label go on.
        if (label->parent()) label->removeFromParentAndCleanup(false);
        image->addChild(label.get());
    }
    // A stretch that was already chosen is left alone. Otherwise the label gets 0.8 of the image:
    // 200 x 100 allows 160 x 80.
    if (label->getStretch().mode == Strech::Mode::none) {
        Strech fit;
        fit.mode = Strech::Mode::min;
        fit.size = engine::Size(size.width * kLabelFit, size.height * kLabelFit);
        label->setStretch(fit);
    }

    Language* language = Language::shared();
    // Order of choice: system font, TrueType, bitmap. The first two need a size of at least 1;
    // with a smaller one the bitmap font is used if it is named, else the label's font stays as it
    // is.
    if (fontSize_ >= 1 && (language->useOnlySystemFont() || !systemFont_.empty())) {
        label->setSystemFontName(language->getUsingSystemFontDefault());
        label->setFontSize(static_cast<unsigned>(fontSize_));
    } else if (!ttfFont_.empty() && fontSize_ >= 1) {
        label->setTTFConfig(engine::TTFConfig(ttfFont_, static_cast<float>(fontSize_)));
    } else if (!font_.empty()) {
        label->setBMFontFilePath(font_, engine::Vec2::Zero, 0);
    }

    // Set after the font and the stretch, because Text fits itself to its stretch inside
    // setString.
    label->setString(text_);
    // Position (0, 0) counts as not placed yet; a label moved elsewhere keeps its place through
    // rebuilds.
    if (label->position() == engine::Vec2::Zero) label->setPosition(centre);
    label->refresh();
}

// --- touches ---

engine::Rect qxMenuItem::rect() const {
    // Size and anchor come from the normal image when there is one, the position from the item. At
    // (100, 50) with an 80 x 40 image anchored in the middle, the origin is (60, 30).
    const engine::Node* node = normalImage() ? normalImage() : this;
    const engine::Size size = node->contentSize();
    const engine::Vec2 anchor = node->anchorPoint();
    const engine::Vec2 origin(position().x - anchor.x * size.width, position().y - anchor.y * size.height);
    return engine::Rect(origin.x, origin.y, size.width, size.height);
}

void qxMenuItem::runScale(engine::Action* action) {
    IntrusivePtr<engine::Action> first(action);
    first->setTag(kScaleActionTag);
    // An action runs on one node at a time, so the selected image gets a copy. Both images are
    // scaled together and so match when the visible one changes.
    IntrusivePtr<engine::Action> second(first->clone());
    if (engine::Node* image = normalImage()) {
        // A scale still running is stopped first; otherwise a quick press and release would leave
        // two actions setting the same scale.
        image->stopActionByTag(kScaleActionTag);
        image->runAction(first.get());
    }
    if (engine::Node* image = selectedImage()) {
        image->stopActionByTag(kScaleActionTag);
        image->runAction(second.get());
    }
}

void qxMenuItem::selected() {
    engine::ImageMenuItem::selected();
    // An "selected" event for which runEvent returns true replaces the built-in shrink to 0.75;
    // the observer is told either way. unselected() mirrors this with a return to 1.
    if (!runEvent("selected") && scaleEffect_)
        runScale(engine::EaseBackOut::create(engine::ScaleTo::create(kScaleDuration, kPressedScale)));
    observerOnSelected.pushevent();
}

void qxMenuItem::unselected() {
    engine::ImageMenuItem::unselected();
    if (!runEvent("unselected") && scaleEffect_)
        runScale(engine::EaseSineInOut::create(engine::ScaleTo::create(kScaleDuration, 1.0f)));
    observerOnUnselected.pushevent();
}

void qxMenuItem::setEnabled(bool enabled) {
    // Setting the current state again does not reach the engine.
    if (enabled != isEnabled()) engine::ImageMenuItem::setEnabled(enabled);
}

// --- activation ---

void qxMenuItem::setCallback(const Callback& callback) {
    callback_ = callback;
    // The binding lives inside this item, so it never outlives it.
    engine::MenuItem::setCallback([this](engine::Object* sender) { on_click(sender); });
}

void qxMenuItem::setSound(const std::string& name) { sound_ = name; }

void qxMenuItem::on_click(engine::Object* sender) {
    // The callback may remove this item from its parent; the reference keeps it alive for the
    // event and the observer below.
    IntrusivePtr<qxMenuItem> keep(this);
    if (!sound_.empty()) AudioEngine::shared()->playEffect(sound_, false, 0);
    if (callback_) {
        if (delayOnActivate_ == 0) {
            // Called through a copy, because the callback may itself call setCallback and replace
            // callback_ while it runs.
            Callback callback = callback_;
            callback(sender);
        } else {
            // callback_ is read when the delay ends, so one set meanwhile is the one called and an
            // emptied one calls nothing. The sender is held weakly, so the wait does not keep it
            // alive.
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(delayOnActivate_),
                 engine::CallFunc::create([this, weakSender = engine::WeakPtr<engine::Object>(sender)] {
                     if (!callback_) return;
                     Callback callback = callback_;
                     callback(weakSender.get());
                 })}));
        }
    }
    // Sent at once, also when the callback is still waiting for its delay or there is none.
    runEvent("activated");
    observerOnActivate.pushevent();
}

// Goes straight to on_click with the item as sender, so selected() and unselected() and their
// scaling do not run.
void qxMenuItem::simulateClick() { on_click(this); }

}  // namespace game
