/*
 * Builds the four switch items, each with a callback that goes straight to the shared AudioEngine,
 * and places them in two overlapping pairs. The menu keeps no switch state of its own.
 */
#include "core/AudioMenu.h"

#include "core/AudioEngine.h"
#include "engine/scene/Director.h"

namespace game {

namespace {

// The images are left null here and set later from outside through the getters.
engine::ImageMenuItem* makeItem(engine::MenuItem::Callback callback) {
    return engine::ImageMenuItem::create(nullptr, nullptr, nullptr, std::move(callback));
}

}  // namespace

bool AudioMenu::init() {
    if (!engine::Menu::init()) return false;
    setPosition(engine::Vec2::Zero);

    soundOn_ = makeItem([](engine::Object*) { AudioEngine::shared()->soundEnabled(false); });
    soundOff_ = makeItem([](engine::Object*) {
        // The switch comes first, since playEffect picks its volume from it.
        AudioEngine::shared()->soundEnabled(true);
        AudioEngine::shared()->playEffect2("");
    });
    musicOn_ = makeItem([](engine::Object*) {
        AudioEngine::shared()->musicEnabled(false);
        AudioEngine::shared()->playEffect2("");
    });
    musicOff_ = makeItem([](engine::Object*) {
        AudioEngine::shared()->musicEnabled(true);
        AudioEngine::shared()->playEffect2("");
    });
    for (engine::ImageMenuItem* item : {soundOn_.get(), soundOff_.get(), musicOn_.get(), musicOff_.get()})
        addChild(item);

    // Offsets are taken from the right and top edges: a 1024 x 768 design puts the effects pair at
    // (874, 693) and the music pair at (949, 693).
    const engine::Size design = engine::Director::shared().designSize();
    const engine::Vec2 soundSpot(design.width - 150, design.height - 75);
    const engine::Vec2 musicSpot(design.width - 75, design.height - 75);
    soundOn_->setPosition(soundSpot);
    soundOff_->setPosition(soundSpot);
    musicOn_->setPosition(musicSpot);
    musicOff_->setPosition(musicSpot);
    return true;
}

}  // namespace game
