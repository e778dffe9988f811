/*
 * Keeps a scene's windows as a stack of frames over a bottom frame that holds the main layer. An
 * exclusive push opens a new frame, takes the windows below off stage while they stay children,
 * and fades a shadow in under the new window; a shared push joins the top frame. A window closes
 * by leaving the stage: its exit callback reaches on_layerClosed, which drops the emptied frame
 * with its shadow and puts the frame below back on stage. The flag active is off while the scene
 * itself moves windows on and off stage, so those exits are not taken for closings.
 */
#include "framework/SmartScene.h"

#include <algorithm>
#include <cstdio>

#include "core/ImageManager.h"
#include "core/IntrusivePtr.h"
#include "core/LogOnce.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Texture.h"
#include "framework/LayerExt.h"
#include "framework/NodeExt.h"
#include "framework/XmlLoader.h"

namespace game {

int SmartScene::opacityBackLayer = 204;

namespace {

// "pushlayer:FILE" of the node mixin: a fresh window at every call, pushed as its own frame.
void pushWindowFromFile(engine::Node* owner, const std::string& path) {
    IntrusivePtr<LayerExt> layer = xmlLoader::load_node<LayerExt>(path);
    if (!layer) {
        log_once("SmartScene: '%s' does not build a window; nothing is pushed", path.c_str());
        return;
    }
    auto* scene = owner ? dynamic_cast<SmartScene*>(owner->scene()) : nullptr;
    if (!scene) {
        log_once("SmartScene: the window '%s' is asked for outside a SmartScene; it is dropped", path.c_str());
        return;
    }
    scene->pushLayer(layer.get(), true, false, false);
}

// The variable exists for its initialiser, which installs the hook during static initialisation.
[[maybe_unused]] const bool kPushLayerHookInstalled = (NodeExt::setPushLayerHook(pushWindowFromFile), true);

// A fade given a negative length by data finishes at once.
float fadeSeconds(float seconds) { return seconds > 0 ? seconds : 0; }

// The sprite stays a child of the scene until the fade ends, although the shadows list has let go
// of it by then.
void fadeOutAndRemove(engine::Sprite* shadow, float seconds) {
    shadow->runAction(engine::Sequence::create({engine::FadeOut::create(seconds), engine::RemoveSelf::create()}));
}

}  // namespace

SmartScene::~SmartScene() = default;

bool SmartScene::init(engine::Layer* layer) {
    engine::Scene::init();
    shadowResource = "images/square.png";
    // With a null layer this returns at once and the stack stays empty until the first push adds a
    // bottom frame.
    resetMainLayer(layer);
    return true;
}

// pushShadow casts the value to uint8_t, so it must stay within 0 to 255; 300 becomes 255.
void SmartScene::setOpacityBackLayer(int opacity) { opacityBackLayer = std::clamp(opacity, 0, 255); }

int SmartScene::getOpacityBackLayer() { return opacityBackLayer; }

void SmartScene::onLayerPushed(engine::Layer*) {}

void SmartScene::onLayerPoped(engine::Layer*) {}

int SmartScene::topZOrder() const {
    if (stack.empty() || stack.back().empty()) return 0;
    return stack.back().back()->localZOrder();
}

// Closes the windows from the top frame down, then the other windows of the bottom frame, then the
// old main layer, before the new one becomes the bottom frame at z 0. Passing the current main
// layer changes nothing, so windows above it stay open.
void SmartScene::resetMainLayer(engine::Layer* layer) {
    if (layer == mainLayer.get()) return;
    // A deferred push still waiting belongs to the windows that go now; without it the blocker
    // closes like any window, taking its shadow.
    pendingLayer = nullptr;
    blockerLayer = nullptr;
    while (stack.size() > 1) {
        const size_t frames = stack.size();
        // A copy, because removeChild can run the exit callback, which erases from the stack
        // during the loop.
        const Frame top = stack.back();
        for (const auto& l : top)
            if (l->parent() == this) removeChild(l.get(), true);
        // The closing bookkeeping drops the frame only while the scene is active and only for the
        // windows that were on stage; whatever it left is dropped here.
        if (stack.size() == frames) {
            const Frame rest = stack.back();
            popShadow();
            stack.pop_back();
            for (const auto& l : rest) onLayerPoped(l.get());
        }
    }
    if (!stack.empty()) {
        const Frame bottom = stack.front();
        for (const auto& l : bottom)
            if (l.get() != mainLayer.get() && l->parent() == this) removeChild(l.get(), true);
    }
    if (mainLayer && mainLayer->parent() == this) removeChild(mainLayer.get(), true);
    stack.clear();
    mainLayer = layer;
    if (layer) {
        addChild(layer, 0);
        stack.push_back(Frame{IntrusivePtr<engine::Layer>(layer)});
    }
}

void SmartScene::pushLayer(engine::Layer* layer, bool exclusive, bool deferred, bool keepZOrder) {
    if (pushMode == PushLayerModeExclusive) exclusive = true;
    else if (pushMode == PushLayerModeNonExclusive) exclusive = false;

    // A shared frame has no shadow to wait for, so only an exclusive push is ever deferred.
    if (deferred && exclusive) {
        if (blockerLayer) log_once("SmartScene: a deferred push replaces the window still waiting for its shadow");
        // The window waits here while an empty blocker layer is pushed in its place. When a
        // shadow's fade-in ends, onShadowAppearanceEnded swaps the two. A second deferred push
        // during the wait just replaces the waiting window and keeps the blocker.
        pendingLayer = layer;
        pendingExclusive = exclusive;
        if (!blockerLayer) {
            blockerLayer = engine::Layer::create();
            // Pushed without deferral, so the nested call takes the ordinary path below.
            pushLayer(blockerLayer.get(), true, false, false);
        }
        return;
    }
    if (!layer) return;
    if (layer->parent()) {
        log_once("SmartScene: '%s' already has a parent; it is not pushed again", layer->name().c_str());
        return;
    }
    // No main layer: the windows stack over an empty bottom frame.
    if (stack.empty()) stack.emplace_back();

    // The step of two leaves a free z for the shadow: over a main layer at 0 the window gets 2 and
    // its shadow 1, and the next window gets 4 with its shadow at 3.
    const int z = keepZOrder ? layer->localZOrder() : topZOrder() + 2;
    // The callback runs only from the layer's own exit, so the layer is alive whenever it runs.
    engine::WeakPtr<SmartScene> self(this);
    layer->setOnExitCallback([self, layer] {
        if (SmartScene* scene = self.get()) scene->on_layerClosed(layer);
    });
    addChild(layer, z);

    if (!exclusive) {
        stack.back().push_back(layer);
    } else {
        stack.push_back(Frame{IntrusivePtr<engine::Layer>(layer)});
        // Leaving the stage runs each window's exit callback; with the flag on, on_layerClosed
        // would take the covered windows for closed and drop them from the stack.
        active = false;
        // The bottom frame added above for an empty stack guarantees at least two frames here. The
        // copy keeps the loop valid if an exit handler changes the stack.
        const Frame below = stack[stack.size() - 2];
        for (const auto& l : below)
            if (l->isOnStage()) l->onExit();
        if (useShadow) pushShadow();
        active = true;
    }
    onLayerPushed(layer);
}

// Expects the new frame to be on the stack already, since the shadow goes one z below that frame's
// last window.
void SmartScene::pushShadow() {
    const engine::Size size = engine::Director::shared().designSize();
    const int z = (stack.empty() || stack.back().empty()) ? 1 : stack.back().back()->localZOrder() - 1;
    IntrusivePtr<engine::Sprite> shadow = ImageManager::sprite(shadowResource);
    if (!shadow) {
        // The frame still needs its shadow, to darken what is below and for the bookkeeping; a plain
        // unit square stands in.
        log_once("SmartScene: no shadow image '%s'; a plain square is used", shadowResource.c_str());
        shadow = engine::Sprite::create();
        shadow->setTexture(engine::Texture::create("SmartScene:plain_shadow", engine::Size(1, 1)));
    }
    shadow->setName("shadow");
    // The scale is the design size itself, so a one-unit square covers the screen: 1024 by 768
    // gives scales of 1024 and 768.
    shadow->setScaleX(size.width);
    shadow->setScaleY(size.height);
    shadow->setColor(colorShadow);
    shadow->setOpacity(0);
    shadow->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    shadows.push_back(shadow);
    engine::WeakPtr<SmartScene> self(this);
    // Each shadow ends its fade-in with this call, also for windows pushed without deferral; the
    // handler returns at once when there is no blocker.
    shadow->runAction(engine::Sequence::create(
        {engine::FadeTo::create(fadeSeconds(durationShadowFade), static_cast<uint8_t>(opacityBackLayer)),
         engine::CallFunc::create([self] {
             if (SmartScene* scene = self.get()) scene->onShadowAppearanceEnded();
         })}));
    addChild(shadow.get(), z);
}

void SmartScene::popShadow() {
    if (shadows.empty()) return;
    IntrusivePtr<engine::Sprite> shadow = shadows.back();
    shadows.pop_back();
    fadeOutAndRemove(shadow.get(), fadeSeconds(durationShadowFade));
}

// The shadow of frame i is shadows[i - 1], as the bottom frame has none: with four frames, frame 2
// owns shadows[1]. Call it before erasing the frame, because the test for the top frame compares
// the index with the current stack size.
void SmartScene::dropShadowOfFrame(size_t frameIndex) {
    if (frameIndex == 0) return;
    if (frameIndex + 1 == stack.size()) {
        popShadow();
        return;
    }
    // Every frame above the bottom brought one shadow, in order.
    if (frameIndex > shadows.size()) return;
    IntrusivePtr<engine::Sprite> shadow = shadows[frameIndex - 1];
    shadows.erase(shadows.begin() + static_cast<std::ptrdiff_t>(frameIndex - 1));
    fadeOutAndRemove(shadow.get(), fadeSeconds(durationShadowFade));
}

void SmartScene::onShadowAppearanceEnded() {
    if (!blockerLayer) return;
    IntrusivePtr<engine::Layer> pending = std::move(pendingLayer);
    pendingLayer = nullptr;
    // The blocker's shadow has already faded in and passes to the pending window, so this push
    // must not add a second one; otherwise shadows and frames would no longer match by index.
    useShadow = false;
    // Its closing drops its frame but keeps the shadow, which now serves the pending window.
    removeChild(blockerLayer.get(), true);
    pushLayer(pending.get(), pendingExclusive, false, false);
    useShadow = true;
    // Cleared last, because on_layerClosed recognises the blocker by this pointer and keeps its
    // shadow for that reason.
    blockerLayer = nullptr;
}

void SmartScene::on_layerClosed(engine::Layer* layer) {
    if (!active || stack.empty()) return;
    // Erasing the window from its frame releases a reference, and onLayerPoped still needs the
    // window afterwards.
    const IntrusivePtr<engine::Layer> keep(layer);
    for (size_t i = 0; i < stack.size(); ++i) {
        Frame& frame = stack[i];
        auto it = std::find_if(frame.begin(), frame.end(),
                               [layer](const IntrusivePtr<engine::Layer>& l) { return l.get() == layer; });
        if (it == frame.end()) continue;
        frame.erase(it);
        // The bottom frame stays, even when no main layer holds it.
        if (frame.empty() && i > 0) {
            if (i + 1 != stack.size())
                for (const std::string& line : stackLines()) engine::log("%s", line.c_str());
            if (layer != blockerLayer.get()) dropShadowOfFrame(i);
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
            reactivateBelow(i);
        }
        onLayerPoped(layer);
        return;
    }
}

// Moves the windows that are no longer children of this scene out of the frame. A window removed
// while covered had already left the stage, so its removal brings no closing callback and it is
// found here instead. The returned references keep such windows alive for onLayerPoped.
SmartScene::Frame SmartScene::takeDetached(Frame& frame) const {
    Frame gone;
    for (auto it = frame.begin(); it != frame.end();) {
        if ((*it)->parent() == this) {
            ++it;
        } else {
            gone.push_back(*it);
            it = frame.erase(it);
        }
    }
    return gone;
}

// Takes the index of the frame just erased, which must be at least 1 or the subtraction wraps.
// Frames left empty by detached windows are dropped on the way down: after frame 3 closes, if
// frame 2 holds just a detached window, it goes with its shadow and frame 1 is re-entered.
void SmartScene::reactivateBelow(size_t frameIndex) {
    size_t below = frameIndex - 1;
    while (below > 0) {
        Frame& frame = stack[below];
        const Frame gone = takeDetached(frame);
        for (const auto& l : gone) onLayerPoped(l.get());
        if (!frame.empty()) break;
        dropShadowOfFrame(below);
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(below));
        --below;
    }
    reactivate(stack[below]);
}

void SmartScene::reactivate(const Frame& frame) {
    // An entering window may push or close others, which can move or erase the frame the argument
    // refers to.
    const Frame snapshot = frame;
    for (const auto& l : snapshot)
        if (!l->isOnStage() && l->parent() == this) l->onEnter();
}

void SmartScene::dropDetachedLayers() {
    // Runs from the top index down to 1, so an erase does not shift frames still to be visited,
    // and the bottom frame is left alone.
    for (size_t i = stack.size(); i-- > 1;) {
        Frame& frame = stack[i];
        const Frame gone = takeDetached(frame);
        if (frame.empty()) {
            dropShadowOfFrame(i);
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (const auto& l : gone) onLayerPoped(l.get());
    }
}

void SmartScene::onEnter() {
    active = false;
    dropDetachedLayers();
    engine::Scene::onEnter();
    // Set again because a window pushed exclusively while the children were entering turns the
    // flag back on.
    active = false;
    if (!stack.empty()) {
        // The base class has entered the children, covered windows included, so every frame but
        // the top is taken off stage again.
        for (size_t i = 0; i + 1 < stack.size(); ++i) {
            const Frame frame = stack[i];
            for (const auto& l : frame)
                if (l->isOnStage()) l->onExit();
        }
        reactivate(stack.back());
    }
    active = true;
}

void SmartScene::onExit() {
    // Not turned back on here; onEnter or an exclusive push does that. Until then exits are not
    // booked as closings, and resetMainLayer drops such frames by hand.
    active = false;
    if (!stack.empty()) {
        const Frame top = stack.back();
        for (const auto& l : top)
            if (l->isOnStage()) l->onExit();
    }
    engine::Scene::onExit();
}

void SmartScene::clearStack() {
    // Emptied before the children go, so their exit callbacks find no stack and return;
    // onLayerPoped is not called for these windows, and the shadows vanish without a fade.
    stack.clear();
    pendingLayer = nullptr;
    blockerLayer = nullptr;
    removeAllChildrenWithCleanup(true);
    shadows.clear();
    // The main layer has already been removed with the other children, so this just releases the
    // pointer to it.
    resetMainLayer(nullptr);
}

std::vector<std::string> SmartScene::stackLines() const {
    std::vector<std::string> lines;
    int number = 0;
    for (const Frame& frame : stack) {
        // Empty frames take no number, so the numbers can differ from frame indices: an empty
        // bottom frame under a window named "shop" gives "0, shop".
        if (frame.empty()) continue;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d, ", number++);
        lines.push_back(buf + frame.front()->name());
    }
    return lines;
}

}  // namespace game
