/*
 * Reads a property list into an AtlasSheet: the metadata gives the format and the image name, then
 * each entry of the frames map goes to the reader for that format. The helpers look up a key and
 * convert its value, returning false on failure, so one bad frame is dropped without losing the
 * rest. An unsupported format or a missing frames map gives a sheet with no frames.
 */
#include "engine/sprites/AtlasPlist.h"

#include <charconv>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Reads exactly n numbers out of a text like "{{1,2},{3,4}}"; braces and spaces are separators.
bool parseNumbers(const std::string& text, float* out, int n) {
    const char* p = text.data();
    const char* end = p + text.size();
    int count = 0;
    while (p < end) {
        char c = *p;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t') {
            ++p;
            continue;
        }
        // Checked before the write below, so a text with too many numbers fails instead of running
        // past the end of out.
        if (count == n) return false;
        float v = 0;
        auto [next, ec] = std::from_chars(p, end, v);
        // from_chars also accepts "inf" and "nan", hence the finite check. It takes no leading
        // plus sign, so "{+1,2}" fails.
        if (ec != std::errc() || !std::isfinite(v)) return false;
        out[count++] = v;
        p = next;
    }
    return count == n;
}

const Value* field(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

bool readRect(const ValueMap& m, const char* key, Rect& out) {
    const Value* v = field(m, key);
    float f[4];
    if (!v || !parseNumbers(v->asString(), f, 4)) return false;
    out = Rect(f[0], f[1], f[2], f[3]);
    return true;
}

bool readPair(const ValueMap& m, const char* key, float& a, float& b) {
    const Value* v = field(m, key);
    float f[2];
    if (!v || !parseNumbers(v->asString(), f, 2)) return false;
    a = f[0];
    b = f[1];
    return true;
}

// On failure out keeps its value; readFormat0 relies on this to preset defaults for the optional
// keys.
bool readNumber(const ValueMap& m, const char* key, float& out) {
    const Value* v = field(m, key);
    if (!v) return false;
    double d = v->asDouble();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
    out = static_cast<float>(d);
    return true;
}

bool readFormat0(const ValueMap& m, AtlasFrame& f) {
    float x, y, w, h;
    if (!readNumber(m, "x", x) || !readNumber(m, "y", y) || !readNumber(m, "width", w) ||
        !readNumber(m, "height", h))
        return false;
    f.rect = Rect(x, y, w, h);
    // Without readable original sizes the frame counts as untrimmed, with the rect's own size. A
    // bad optional value falls back to its default here, while formats 1 to 3 reject the frame.
    float ox = 0, oy = 0, ow = w, oh = h;
    readNumber(m, "offsetX", ox);
    readNumber(m, "offsetY", oy);
    // Some exporters write the untrimmed size negative.
    if (readNumber(m, "originalWidth", ow)) ow = std::fabs(ow);
    if (readNumber(m, "originalHeight", oh)) oh = std::fabs(oh);
    f.offset = Vec2(ox, oy);
    f.originalSize = Size(ow, oh);
    return true;
}

bool readFormat1to3(const ValueMap& m, int format, AtlasFrame& f) {
    const bool v3 = format == 3;
    if (!readRect(m, v3 ? "textureRect" : "frame", f.rect)) return false;
    float ox = 0, oy = 0;
    // A missing offset means zero, but one that is present and does not read fails the frame. The
    // source size below follows the same rule, with the rect's size as its default.
    if (field(m, v3 ? "spriteOffset" : "offset") && !readPair(m, v3 ? "spriteOffset" : "offset", ox, oy))
        return false;
    f.offset = Vec2(ox, oy);
    float sw = f.rect.size.width, sh = f.rect.size.height;
    const char* sizeKey = v3 ? "spriteSourceSize" : "sourceSize";
    if (field(m, sizeKey) && !readPair(m, sizeKey, sw, sh)) return false;
    f.originalSize = Size(std::fabs(sw), std::fabs(sh));
    // In format 1 the rotated key is not looked at, so the frame stays unrotated.
    if (format >= 2) {
        const Value* r = field(m, v3 ? "textureRotated" : "rotated");
        f.rotated = r && r->asBool();
    }
    return true;
}

}  // namespace

AtlasSheet parseAtlas(const ValueMap& root, const std::string& origin) {
    AtlasSheet sheet;
    const Value* metadata = field(root, "metadata");
    if (metadata && metadata->map()) {
        const ValueMap& meta = *metadata->map();
        // Without this key the format stays at the struct's default, 0, and the frames are read as
        // plain numbers.
        if (const Value* fmt = field(meta, "format")) sheet.format = fmt->asInt();
        const Value* tex = field(meta, "textureFileName");
        if (!tex || tex->asString().empty()) tex = field(meta, "realTextureFileName");
        if (tex) sheet.textureName = tex->asString();
    }
    if (sheet.format < 0 || sheet.format > 3) {
        log("sprite sheet %s: unsupported format %d", origin.c_str(), sheet.format);
        sheet.frames.clear();
        return sheet;
    }
    const Value* frames = field(root, "frames");
    if (!frames || !frames->map()) {
        log("sprite sheet %s: no frames", origin.c_str());
        return sheet;
    }
    for (const auto& [name, value] : *frames->map()) {
        AtlasFrame f;
        f.name = name;
        const ValueMap* m = value.map();
        bool ok = m && (sheet.format == 0 ? readFormat0(*m, f) : readFormat1to3(*m, sheet.format, f));
        // Zero sizes pass; a negative width or height drops the frame.
        if (ok && (f.rect.size.width < 0 || f.rect.size.height < 0)) ok = false;
        if (!ok) {
            log("sprite sheet %s: frame '%s' does not read; left out", origin.c_str(), name.c_str());
            continue;
        }
        sheet.frames.push_back(std::move(f));
    }
    return sheet;
}

}  // namespace engine
