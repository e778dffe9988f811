#pragma once
// The scene of every screen: one main layer and a stack of windows above it.
//
// A window is pushed either into the top frame of the stack (shown together with what is there) or
// as a new, exclusive frame. An exclusive frame deactivates every window of the frame below (they
// stay visible, but their listeners, timers and actions pause) and fades a darkening shadow in
// between the new window and the ones below. When a pushed window leaves the scene, its exit
// callback, which the scene owns, drops it from its frame; when the frame empties, the frame below
// comes back to life and the emptied frame's shadow fades out.
//
// The engine calls a node's exit callback on every exit, also the temporary ones by which the scene
// deactivates windows and those of the scene's own entry and exit; `active` is false around them, so
// only real closings are counted.
//
// Subclasses hook in through onLayerPushed, onLayerPoped and clearStack.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"

namespace game {

// 0 uses the exclusive flag of each push; 1 makes every push exclusive; 2 none.
enum PushLayerMode : int {
    PushLayerModeAsCalled = 0,
    PushLayerModeExclusive = 1,
    PushLayerModeNonExclusive = 2,
};

class SmartScene : public engine::Scene {
public:
    using Frame = std::vector<IntrusivePtr<engine::Layer>>;

    TDG_CREATE_FUNC(SmartScene)
    SmartScene() = default;
    ~SmartScene() override;

    // Always true. The main layer may be null.
    using engine::Scene::init;
    bool init(engine::Layer* mainLayer);

    void onEnter() override;
    void onExit() override;

    // Drops every frame and every child (main layer, windows, shadows); no main layer afterwards.
    virtual void clearStack();
    // Called after a push and after a pushed layer left its frame; nothing in the base.
    virtual void onLayerPushed(engine::Layer* layer);
    virtual void onLayerPoped(engine::Layer* layer);

    virtual const std::string& getShadowResource() const { return shadowResource; }
    virtual void setShadowResource(const std::string& image) { shadowResource = image; }
    virtual float getDurationShadowFade() const { return durationShadowFade; }
    virtual void setDurationShadowFade(float seconds) { durationShadowFade = seconds; }
    // Reported only: shadows fade to the class-wide opacity (setOpacityBackLayer).
    virtual float getOpacityShadowFade() const { return opacityShadowFade; }
    virtual void setOpacityShadowFade(float opacity) { opacityShadowFade = opacity; }
    virtual const engine::Color3B& getColorShadow() const { return colorShadow; }
    virtual void setColorShadow(const engine::Color3B& color) { colorShadow = color; }
    virtual PushLayerMode getPushMode() const { return pushMode; }
    virtual void setPushMode(PushLayerMode mode) { pushMode = mode; }

    // Replaces the main layer and drops every pushed window; the same layer again does nothing.
    void resetMainLayer(engine::Layer* layer);
    // Shows a window above the top frame. A deferred exclusive push first shows an empty blocking
    // layer and pushes the window once that layer's shadow has faded in. keepZOrder keeps the
    // window's own z order instead of stacking it two above the top window. The scene takes over
    // the window's exit callback. A null window, or one that already has a parent, is not pushed.
    void pushLayer(engine::Layer* layer, bool exclusive, bool deferred = false, bool keepZOrder = false);

    engine::Layer* getMainLayer() const { return mainLayer.get(); }
    // Bottom frame first (it holds the main layer); the last frame is the top.
    const std::vector<Frame>& getStack() const { return stack; }
    // One per exclusive frame that brought one, newest last.
    const std::vector<IntrusivePtr<engine::Sprite>>& getShadows() const { return shadows; }
    // One line per non-empty frame from the bottom: a running number and the name of the frame's
    // first layer ("0, main").
    std::vector<std::string> stackLines() const;

    // The opacity (0 to 255) every shadow fades in to, for all scenes.
    static void setOpacityBackLayer(int opacity);
    static int getOpacityBackLayer();

    const char* kindName() const override { return "SmartScene"; }

private:
    void on_layerClosed(engine::Layer* layer);
    void pushShadow();
    void popShadow();
    void onShadowAppearanceEnded();
    // Fades out and removes the shadow of a frame that is not the top one.
    void dropShadowOfFrame(size_t frameIndex);
    // Layers that left the scene without the scene noticing (removed while off stage or while
    // covered, when no exit notification reaches the exit callback) are dropped from the frames
    // above the bottom; each frame emptied that way goes with its shadow.
    void dropDetachedLayers();
    // Takes the layers that are no longer this scene's children out of the frame, in order.
    Frame takeDetached(Frame& frame) const;
    // The frame below a closed one comes back: its detached layers are dropped first, and a frame
    // that empties that way goes too, so the frame below it comes back instead.
    void reactivateBelow(size_t frameIndex);
    void reactivate(const Frame& frame);
    int topZOrder() const;

    IntrusivePtr<engine::Layer> mainLayer;
    bool useShadow = true;
    bool active = false;
    IntrusivePtr<engine::Layer> pendingLayer;
    IntrusivePtr<engine::Layer> blockerLayer;
    bool pendingExclusive = false;
    std::vector<Frame> stack;
    std::vector<IntrusivePtr<engine::Sprite>> shadows;
    std::string shadowResource;
    float durationShadowFade = 0.2f;
    float opacityShadowFade = 128.0f;
    engine::Color3B colorShadow = engine::Color3B(0, 0, 0);
    PushLayerMode pushMode = PushLayerModeAsCalled;

    static int opacityBackLayer;
};

}  // namespace game
