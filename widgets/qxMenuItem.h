#pragma once
// The game's clickable menu item (type name "menuitem"): an engine image menu item with the node
// mixin.
//
// Its normal, selected and disabled images come by image name (ImageManager::sprite) and are named
// "normal", "selected" and "disabled"; each image can carry a label of the game's Text class named
// "text", built from the item's one text and font settings. A press and a release run the XML
// events "selected" and "unselected", or, without them, a scale animation of the images; a click
// plays the item's sound, calls its callback (at once or after a delay), runs the event "activated"
// and raises the observers.

#include <functional>
#include <string>

#include "core/IntrusivePtr.h"
#include "core/ObServer.h"
#include "engine/menu/ImageMenuItem.h"
#include "framework/NodeExt.h"
#include "framework/PropertyHooks.h"
#include "widgets/Text.h"

namespace game {

class qxMenuItem : public engine::ImageMenuItem, public NodeExt, public MenuItemProperties {
public:
    using Callback = std::function<void(engine::Object* sender)>;

    // The tag of the press and release scale animations.
    static constexpr int kScaleActionTag = 379422;

    qxMenuItem() = default;
    ~qxMenuItem() override;

    static IntrusivePtr<qxMenuItem> create(const std::string& normal, const std::string& selected,
                                           const std::string& disabled, const std::string& font,
                                           const std::string& text, const Callback& callback);
    static IntrusivePtr<qxMenuItem> create(const std::string& normal, const std::string& selected,
                                           const std::string& font, const std::string& text,
                                           const Callback& callback);
    static IntrusivePtr<qxMenuItem> create(const std::string& normal, const std::string& selected,
                                           const Callback& callback);
    static IntrusivePtr<qxMenuItem> create(const std::string& normal, const Callback& callback);
    // Empty images, no text and no callback: what the factory makes.
    static IntrusivePtr<qxMenuItem> create();
    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             const std::string& font, const std::string& text, const Callback& callback);

    // Raised after every press, release and click.
    ObServer<qxMenuItem, std::function<void()>> observerOnSelected;
    ObServer<qxMenuItem, std::function<void()>> observerOnUnselected;
    ObServer<qxMenuItem, std::function<void()>> observerOnActivate;

    // --- the engine side ---
    // The normal image's box when there is one, else the item's.
    engine::Rect rect() const override;
    void selected() override;
    void unselected() override;
    // Only a change of state swaps the images.
    void setEnabled(bool enabled) override;

    // --- look ---
    // Each replaces the image of its state; what hung on the old image (its label) moves to the new
    // one. A name the image service does not know leaves the state without an image.
    void setImageNormal(const std::string& name) override;
    void setImageSelected(const std::string& name) override;
    void setImageDisabled(const std::string& name) override;
    virtual const std::string& getImageNormal() const { return imageNormal_; }
    virtual const std::string& getImageSelected() const { return imageSelected_; }
    virtual const std::string& getImageDisabled() const { return imageDisabled_; }
    // Centres every image on the normal one; nothing without a normal image.
    virtual void locateImages();

    // Each rebuilds the labels when the value changes.
    void setFont(const std::string& path) override;
    void setTtfFontName(const std::string& name) override;
    void setSystemFontName(const std::string& name);
    void setText(const std::string& text) override;
    void setSystemFontSize(int size) override;

    // While the labels are held (see holdLabels), each of these builds what is due first.
    virtual IntrusivePtr<Text> getLabelNormal() const { settleLabels(); return labelNormal_; }
    virtual void setLabelNormal(const IntrusivePtr<Text>& label) { settleLabels(); labelNormal_ = label; }
    virtual IntrusivePtr<Text> getLabelSelected() const { settleLabels(); return labelSelected_; }
    virtual void setLabelSelected(const IntrusivePtr<Text>& label) { settleLabels(); labelSelected_ = label; }
    virtual IntrusivePtr<Text> getLabelDisabled() const { settleLabels(); return labelDisabled_; }
    virtual void setLabelDisabled(const IntrusivePtr<Text>& label) { settleLabels(); labelDisabled_ = label; }

    // The loader holds the labels over one element's attributes: the text and font setters then
    // build them once, when the hold ends, instead of at each setter. Anything else that could see
    // the labels first (an image change, a label getter, any other property) builds them before it
    // acts, so the result is the one the setters give one by one.
    void holdLabels() override { ++labelHolds_; }
    void releaseLabels() override;
    // Builds the labels due under a hold before any property but the text and font ones.
    bool setProperty(int id, const std::string& value) override;
    using NodeExt::setProperty;

    // --- behaviour ---
    // The engine's activation of the item runs on_click.
    void setCallback(const Callback& callback) override;
    // Plays the sound, calls the callback (after the delay, when there is one), runs the event
    // "activated" and raises the activation observers.
    virtual void on_click(engine::Object* sender);
    // on_click with the item as the sender.
    void simulateClick();
    // An empty name plays nothing. Macros in the name are expanded when it plays.
    void setSound(const std::string& name) override;
    void setScaleEffect(bool on) override { scaleEffect_ = on; }
    bool getScaleEffect() const { return scaleEffect_; }
    virtual float getDelayOnActivate() const { return delayOnActivate_; }
    virtual void setDelayOnActivate(float seconds) { delayOnActivate_ = seconds; }

    const char* kindName() const override { return "qxMenuItem"; }

private:
    enum class State { Normal, Selected, Disabled };

    void setImage(State state, const std::string& name);
    // Builds the labels now, or marks them due while they are held.
    void buildText();
    void buildTextNow();
    // Builds the labels when a held build is due.
    void settleLabels() const;
    void buildLabel(IntrusivePtr<Text>& label, engine::Node* image);
    void runScale(engine::Action* action);

    std::string imageNormal_, imageSelected_, imageDisabled_;
    std::string font_;
    std::string ttfFont_;
    std::string systemFont_;
    std::string text_;
    std::string sound_ = "##sound_button##";
    int fontSize_ = -1;
    bool scaleEffect_ = true;
    Callback callback_;
    float delayOnActivate_ = 0;
    IntrusivePtr<Text> labelNormal_, labelSelected_, labelDisabled_;
    int labelHolds_ = 0;
    bool labelsDue_ = false;
};

}  // namespace game
