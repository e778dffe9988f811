#pragma once
// A texture as the headless engine knows it: where it came from, its size and its sampling state.
// No pixels are kept.

#include <string>

#include "engine/base/Object.h"
#include "engine/base/Types.h"

namespace engine {

class Texture : public Object {
public:
    // A texture of the given size under a key (a full image path, or "rt:<id>" for a render target).
    // Its pixel format is the default format at this moment.
    static Texture* create(const std::string& path, const Size& pixelSize);

    const std::string& path() const { return path_; }
    const Size& pixelSize() const { return pixelSize_; }
    // Points; the content scale is fixed at 1.
    const Size& contentSize() const { return pixelSize_; }
    PixelFormat pixelFormat() const { return format_; }

    void setTexParameters(const TexParams& p) { params_ = p; }
    const TexParams& texParameters() const { return params_; }
    void generateMipmap() { mipmaps_ = true; }
    bool hasMipmaps() const { return mipmaps_; }

    // Stored and reported only: there is no GPU upload to convert for.
    static void setDefaultPixelFormat(PixelFormat f);
    static PixelFormat defaultPixelFormat();

protected:
    friend class TextureCache;
    Texture() = default;
    bool init(const std::string& path, const Size& pixelSize);

private:
    std::string path_;
    Size pixelSize_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    TexParams params_;
    bool mipmaps_ = false;
};

}  // namespace engine
