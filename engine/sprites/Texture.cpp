/*
 * Fills in a texture's record: its path, its size and the process-wide default pixel format in
 * force at that moment.
 */
#include "engine/sprites/Texture.h"

#include "engine/base/Thread.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
PixelFormat g_defaultFormat = PixelFormat::RGBA8888;
}

Texture* Texture::create(const std::string& path, const Size& pixelSize) {
    auto* t = new Texture();
    t->init(path, pixelSize);
    t->autorelease();
    return t;
}

bool Texture::init(const std::string& path, const Size& pixelSize) {
    path_ = path;
    pixelSize_ = pixelSize;
    format_ = g_defaultFormat;
    return true;
}

void Texture::setDefaultPixelFormat(PixelFormat f) {
    ENGINE_ASSERT_THREAD();
    // Textures made earlier keep the format that init copied into them.
    g_defaultFormat = f;
}

PixelFormat Texture::defaultPixelFormat() { return g_defaultFormat; }

}  // namespace engine
