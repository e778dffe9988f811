// The front screens read hand-edited node files: the splash ("splash/splash.xml", whose "delay"
// action sets how long it stays), the rate-us dialog ("ini/rate/layer.xml", whose parameters place
// and size the text field it makes), the settings window ("ini/settings_ui.xml") and the about
// window ("ini/about.xml"). The same input is each of them. No file may crash them, whatever nodes
// are missing or of another kind than expected, whatever the parameters hold, and nothing they
// made may outlive them.
//
// Each screen is made, its buttons pressed through their callbacks (stars, send twice, typing, the
// sound switch, sharing, links) and it is cleaned up; the splash is made only, since its delay may
// be any length.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/AboutLayer.h"
#include "app/Registration.h"
#include "app/RateUsLayer.h"
#include "app/SettingsLayer.h"
#include "app/SplashScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "framework/Macros.h"
#include "fuzz/FuzzSupport.h"

namespace {


void press(game::NodeExt* screen, const char* description) {
    if (auto callback = screen->get_callback_by_description(description)) callback(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    game::registration();
    fuzz::addView();
    fuzz::useScratchRoot("front_screens");
    auto& fs = engine::FileSystem::shared();
    fs.createDirectory(fuzz::scratchRoot() + "/ini/rate");
    fs.createDirectory(fuzz::scratchRoot() + "/splash");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* file : {"splash/splash.xml", "ini/rate/layer.xml", "ini/settings_ui.xml", "ini/about.xml"})
        fuzz::writeFile(fuzz::scratchRoot() + "/" + file, data, size);
    game::Macros::clear();
    {
        if (game::IntrusivePtr<game::SplashScene> splash = game::SplashScene::create()) splash->cleanup();

        if (game::IntrusivePtr<game::RateUsLayer> rate = game::RateUsLayer::create()) {
            press(rate.get(), "star:2");
            press(rate.get(), "send");
            if (auto* field = rate->getController()->nodes().textField.get()) field->insertText("fuzz & feedback");
            press(rate.get(), "send");
            press(rate.get(), "star:5");
            press(rate.get(), "send");
            rate->cleanup();
        }
        if (game::IntrusivePtr<game::SettingsLayer> settings = game::SettingsLayer::create()) {
            for (const char* description : {"sound_off", "sound_on", "fb_share_store10", "mailto:x", "close"})
                press(settings.get(), description);
            settings->grantShareReward(10);
            settings->cleanup();
        }
        if (game::IntrusivePtr<game::AboutLayer> about = game::AboutLayer::create()) {
            for (const char* description : {"https://example.com", "mailto:x", "close"}) press(about.get(), description);
            about->cleanup();
        }
    }
    engine::AutoreleasePool::bottom().drain();
    engine::Device::shared().clearRecords();
    return 0;
}
