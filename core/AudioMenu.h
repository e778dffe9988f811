#pragma once
// A small menu of four switches: effects on, effects off, music on, music off. Pressing the "on"
// item of a pair switches that channel off and the "off" item switches it on; the two items of a
// pair share one spot in the top right corner, and the screen that shows the menu supplies their
// images and decides which of each pair is visible.

#include "core/IntrusivePtr.h"
#include "engine/menu/ImageMenuItem.h"
#include "engine/menu/Menu.h"

namespace game {

class AudioMenu : public engine::Menu {
public:
    TDG_CREATE_FUNC(AudioMenu)
    AudioMenu() = default;

    bool init() override;
    // Left to the screen: the menu itself never changes which items show.
    void check() {}

    engine::ImageMenuItem* getSoundOn() const { return soundOn_.get(); }
    void setSoundOn(engine::ImageMenuItem* item) { soundOn_ = item; }
    engine::ImageMenuItem* getSoundOff() const { return soundOff_.get(); }
    void setSoundOff(engine::ImageMenuItem* item) { soundOff_ = item; }
    engine::ImageMenuItem* getMusicOn() const { return musicOn_.get(); }
    void setMusicOn(engine::ImageMenuItem* item) { musicOn_ = item; }
    engine::ImageMenuItem* getMusicOff() const { return musicOff_.get(); }
    void setMusicOff(engine::ImageMenuItem* item) { musicOff_ = item; }

    const char* kindName() const override { return "AudioMenu"; }

private:
    IntrusivePtr<engine::ImageMenuItem> soundOn_, soundOff_, musicOn_, musicOff_;
};

}  // namespace game
