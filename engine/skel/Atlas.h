#pragma once
// The texture atlas of a skeleton, in our text format: the first non-blank line names the page image
// (relative to the atlas file); optional "filter: Min,Mag" and "repeat: x|y|xy|none" lines follow;
// every other line is ignored.

#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/sprites/Texture.h"

namespace engine::skel {

struct AtlasPage {
    std::string texturePath;   // the image's full path
    RefPtr<Texture> texture;   // null when the image could not be loaded
    MinFilter minFilter = MinFilter::Linear;
    MagFilter magFilter = MagFilter::Linear;
    Wrap wrapS = Wrap::ClampToEdge;
    Wrap wrapT = Wrap::ClampToEdge;

    // Both update the page texture's parameters; a mipmap min filter makes its mipmaps.
    void setFilters(MinFilter min, MagFilter mag);
    void setWraps(Wrap s, Wrap t);
};

class Atlas : public Object {
public:
    // Null (logged) when the file is missing or names no page.
    static Atlas* create(const std::string& path);
    // The same from text already read; `atlasPath` is the full path the page is resolved against.
    static Atlas* parse(std::string_view text, const std::string& atlasPath);

    const std::string& path() const { return path_; }
    AtlasPage& firstPage() { return page_; }
    const AtlasPage& firstPage() const { return page_; }

private:
    Atlas() = default;

    std::string path_;
    AtlasPage page_;
};

}  // namespace engine::skel
