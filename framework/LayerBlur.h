#pragma once
// A mixin for windows that show themselves blurred while another window covers them (XML property
// "useblur"). The covered window draws itself once into an off-screen texture, blurs the picture in
// a few passes of the texture's own sprite, which carries the blur shader "shaders/bloor", and then
// draws the frozen picture instead of its live content.
//
// A window that mixes it in answers isBlurActive() (the game's windows: true while not running),
// implements visitContent() as its plain node traversal, and in its own visit calls visitWithBlur()
// while getIsUseBlur() is true and the plain traversal otherwise.
//
// The texture is released while the application is in the background and made anew when it comes
// back. Not an engine object; engine thread only.

#include <cstdint>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/events/EventListener.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "framework/PropertyHooks.h"

namespace game {

class LayerBlur : public BlurProperties {
public:
    static constexpr const char* kForegroundEvent = "appWillEnterForeground";
    static constexpr const char* kBackgroundEvent = "appDidEnterBackground";

    LayerBlur() = default;
    ~LayerBlur() override;
    LayerBlur(const LayerBlur&) = delete;
    LayerBlur& operator=(const LayerBlur&) = delete;

    // Listens for the application's background and foreground events. Always true.
    virtual bool init();
    virtual bool isBlurActive() = 0;
    virtual void visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) = 0;

    // Turning blur on makes a texture of the design size, when the blur shader exists (else blur
    // stays off). Any other call turns it off: calling it with true while blur is on turns it off.
    void setIsUseBlur(bool on) override;
    bool getIsUseBlur() const { return useBlur; }
    // Live while blur is not active; otherwise the capture on the first frame, a blur pass into the
    // texture on each of the next nine, then the frozen picture.
    void visitWithBlur(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags);

protected:
    engine::RenderTexture* getRenderTexture() const { return renderTexture.get(); }

private:
    void onForeground();
    void onBackground();

    IntrusivePtr<engine::RenderTexture> renderTexture;
    bool useBlur = false;
    uint64_t frameCounter = 0;
    const uint64_t passes = 10;
    IntrusivePtr<engine::CustomListener> foregroundListener;
    IntrusivePtr<engine::CustomListener> backgroundListener;
};

}  // namespace game
