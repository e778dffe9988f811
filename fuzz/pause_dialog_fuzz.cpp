// The pause and options dialog reads a hand-edited node file ("ini/gamescene/pause.xml" in a battle,
// "ini/maings/settings.xml" as the options screen). No file may crash it, whatever items, sliders,
// text fields, backgrounds or parameters are missing, doubled or of another kind than it expects,
// and nothing it made may outlive it.
//
// The dialog is made without a battle from the input, each of its callbacks pressed (but the one
// that ends the application), its name edited and saved, the shop path of a missing price taken,
// and it is closed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle/GamePauseLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "framework/Macros.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    fuzz::addView();
    fuzz::useScratchRoot("pause_dialog");
    auto& fs = engine::FileSystem::shared();
    fs.createDirectory(fuzz::scratchRoot() + "/ini/maings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(fuzz::scratchRoot() + "/ini/maings/settings.xml", data, size);
    game::Macros::clear();
    {
        for (const bool strip : {false, true}) {
            game::IntrusivePtr<game::GamePauseLayer> dialog =
                game::GamePauseLayer::create(nullptr, game::GamePauseLayer::kSettingsFile, strip);
            if (!dialog) std::abort();
            for (const char* description :
                 {"music_on", "music_off", "sound_on", "sound_off", "music_volume", "sound_volume", "edit_name",
                  "save_name", "supportmail", "playservices_sign_in", "restart", "restart_with_ads", "resume",
                  "quit", "unknown"}) {
                if (auto callback = dialog->get_callback_by_description(description)) callback(nullptr);
            }
            dialog->checkAudio();
            dialog->checkFullscreen();
            dialog->changeName();
            dialog->onNotEnought(game::mg::Resource::Fuel, 2);
            dialog->fadeenter();
            dialog->fadeexit();
            dialog->gameresume();
            dialog->cleanup();
        }
    }
    engine::AutoreleasePool::bottom().drain();
    engine::Device::shared().clearRecords();
    return 0;
}
