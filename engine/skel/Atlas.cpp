/*
 * Reads the page header of a skeleton atlas and loads the image it names. create resolves the path
 * and hands the file's text to parse, which gathers the page name, filters and wraps first and
 * builds the atlas only once a name is known. The page setters then store the settings and pass
 * them to the texture. A missing file or page name gives a null atlas and a log line.
 */
#include "engine/skel/Atlas.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/TextureCache.h"

namespace engine::skel {

namespace {

std::string_view trim(std::string_view s) {
    // The unsigned char casts matter: isspace is undefined for negative values, which bytes above
    // 127 can be where char is signed.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Leaves out untouched when the name is unknown. Every name containing "mipmap" selects the one
// mipmapped mode.
bool parseMin(std::string_view name, MinFilter& out) {
    std::string n = lower(trim(name));
    if (n == "nearest") out = MinFilter::Nearest;
    else if (n == "linear") out = MinFilter::Linear;
    else if (n.find("mipmap") != std::string::npos) out = MinFilter::LinearMipmapLinear;
    else return false;
    return true;
}

bool parseMag(std::string_view name, MagFilter& out) {
    std::string n = lower(trim(name));
    if (n == "nearest") out = MagFilter::Nearest;
    else if (n == "linear") out = MagFilter::Linear;
    else return false;
    return true;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The values are kept even without a texture. With one, its current parameters are copied first so
// that the wraps survive, and the mipmapped filter also needs its mipmap levels generated.
void AtlasPage::setFilters(MinFilter min, MagFilter mag) {
    minFilter = min;
    magFilter = mag;
    if (!texture) return;
    TexParams p = texture->texParameters();
    p.minFilter = min;
    p.magFilter = mag;
    texture->setTexParameters(p);
    if (min == MinFilter::LinearMipmapLinear) texture->generateMipmap();
}

void AtlasPage::setWraps(Wrap s, Wrap t) {
    wrapS = s;
    wrapT = t;
    if (!texture) return;
    TexParams p = texture->texParameters();
    p.wrapS = s;
    p.wrapT = t;
    texture->setTexParameters(p);
}

Atlas* Atlas::create(const std::string& path) {
    FileSystem& fs = FileSystem::shared();
    std::string full = fs.fullPath(path);
    if (!fs.exists(full)) {
        log("skeleton atlas not found: %s", path.c_str());
        return nullptr;
    }
    return parse(fs.readText(full), full);
}

Atlas* Atlas::parse(std::string_view text, const std::string& atlasPath) {
    std::string pageName;
    MinFilter min = MinFilter::Linear;
    MagFilter mag = MagFilter::Linear;
    Wrap ws = Wrap::ClampToEdge, wt = Wrap::ClampToEdge;
    size_t pos = 0;
    // The last line has no newline, so nl becomes the text size and pos ends one past it, which
    // stops the loop. Empty text makes one pass and leaves pageName empty.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty()) continue;
        // The first non-blank line is the page name, even if it contains a colon.
        if (pageName.empty()) {
            pageName = std::string(line);
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string key = lower(trim(line.substr(0, colon)));
        std::string_view value = trim(line.substr(colon + 1));
        if (key == "filter") {
            size_t comma = value.find(',');
            // Parsed into copies so that a half-valid line changes neither filter: "Linear,
            // MipMap" passes parseMin but fails parseMag, and the earlier pair stays.
            MinFilter m = min;
            MagFilter g = mag;
            if (comma == std::string_view::npos || !parseMin(value.substr(0, comma), m) ||
                !parseMag(value.substr(comma + 1), g)) {
                log("skeleton atlas %s: bad filter line '%.*s'", atlasPath.c_str(), static_cast<int>(line.size()),
                    line.data());
                continue;
            }
            min = m;
            mag = g;
        } else if (key == "repeat") {
            std::string v = lower(value);
            if (v == "x") ws = Wrap::Repeat, wt = Wrap::ClampToEdge;
            else if (v == "y") ws = Wrap::ClampToEdge, wt = Wrap::Repeat;
            else if (v == "xy") ws = wt = Wrap::Repeat;
            else if (v == "none") ws = wt = Wrap::ClampToEdge;
            else
                log("skeleton atlas %s: bad repeat line '%.*s'", atlasPath.c_str(), static_cast<int>(line.size()),
                    line.data());
        }
    }
    if (pageName.empty()) {
        log("skeleton atlas %s names no page image", atlasPath.c_str());
        return nullptr;
    }
    auto* atlas = new Atlas;
    atlas->path_ = atlasPath;
    AtlasPage& page = atlas->page_;
    // Always beside the atlas, whatever the line says: an atlas names its own image, nothing else.
    page.texturePath = directoryOf(atlasPath) + pageName;
    page.texture = TextureCache::shared().load(page.texturePath);
    // Applied after the load, since the setters reach the texture only if the page already holds
    // it.
    page.setFilters(min, mag);
    page.setWraps(ws, wt);
    atlas->autorelease();
    return atlas;
}

}  // namespace engine::skel
