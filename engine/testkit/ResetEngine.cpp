/*
 * Puts the shared engine services back to a blank state by resetting each in place, so references
 * to the singletons stay usable from one test to the next. The order matters where one service
 * holds objects of another.
 */
#include "engine/testkit/ResetEngine.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/FontLibrary.h"

namespace engine::testkit {

void resetEngine() {
    Director::shared().reset();
    View::setForcedFrameSize(Size::Zero);
    // Tests thus start from the same 1920x1080 display, whatever size the previous one set.
    View::setDisplaySize(Size(1920, 1080));
    Clock::install(nullptr);
    HttpClient::shared().reset();
    AudioBackend::shared().reset();
    Device::shared().reset();
    FileSystem::shared().reset();
    ShaderLibrary::drop();
    // Frames first: they hold textures.
    SpriteFrameCache::global().reset();
    TextureCache::shared().reset();
    FontLibrary::shared().reset();
    // Last, so that objects the resets above leave in the pool are released as well.
    AutoreleasePool::bottom().drain();
}

}  // namespace engine::testkit
