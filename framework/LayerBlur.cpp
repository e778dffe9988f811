#include "framework/LayerBlur.h"

#include "core/CustomShadersCache.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace game {

LayerBlur::~LayerBlur() {
    engine::EventDispatcher& dispatcher = engine::Director::shared().dispatcher();
    if (foregroundListener) dispatcher.removeListener(foregroundListener.get());
    if (backgroundListener) dispatcher.removeListener(backgroundListener.get());
}

bool LayerBlur::init() {
    engine::EventDispatcher& dispatcher = engine::Director::shared().dispatcher();
    // Both are removed in the destructor, so `this` outlives every call.
    foregroundListener = dispatcher.addCustomListener(kForegroundEvent, [this](engine::CustomEvent*) { onForeground(); });
    backgroundListener = dispatcher.addCustomListener(kBackgroundEvent, [this](engine::CustomEvent*) { onBackground(); });
    return true;
}

void LayerBlur::onForeground() {
    if (useBlur) {
        useBlur = false;
        setIsUseBlur(true);
    }
    // Wraps to 0 on the third draw: two more frames of the fresh, empty texture, then the capture.
    frameCounter = static_cast<uint64_t>(-3);
    engine::log("!!! reset render texture");
}

void LayerBlur::onBackground() {
    renderTexture = nullptr;
    engine::log("!!! release render texture");
}

void LayerBlur::setIsUseBlur(bool on) {
    renderTexture = nullptr;
    if (useBlur || !on) {
        useBlur = false;
        return;
    }
    const engine::Size size = engine::Director::shared().designSize();
    IntrusivePtr<engine::ShaderProgram> program = CustomShadersCache::shared()->program("shaders/bloor");
    if (!program) return;
    engine::RenderTexture* texture =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // No design size yet (no view): nothing to draw into, so blur stays off.
    if (!texture) return;
    texture->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    texture->sprite()->setShaderProgram(program.get());
    renderTexture = texture;
    useBlur = true;
}

void LayerBlur::visitWithBlur(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    if (!isBlurActive() || !useBlur || !renderTexture) {
        frameCounter = 0;
        visitContent(renderer, transform, flags);
        return;
    }
    if (frameCounter == 0) {
        renderTexture->beginWithClear(0, 0, 0, 0);
        visitContent(renderer, transform, flags);
        renderTexture->end();
    } else if (frameCounter < passes) {
        // The sprite carries the blur shader: each pass over itself blurs the picture once more.
        renderTexture->begin();
        renderTexture->sprite()->visit(renderer, renderTexture->nodeToWorldTransform(), flags);
        renderTexture->end();
    }
    renderTexture->visit(renderer, transform, flags);
    ++frameCounter;
}

}  // namespace game
