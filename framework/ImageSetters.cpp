/*
 * Resolves an image name to a sprite frame or a file, hands it to the matching setter, and then
 * fits stretch insets to the image. setTexture shows the whole path: setImage picks the source and
 * passes a rectangle on, and check9Scale uses it with the name to look up and apply the insets.
 * The insets sit in a static table that the first check9Scale lookup fills from an XML file. The
 * image has to be set before its insets are asked for, because a file's size is taken from the
 * texture cache.
 */
#include "framework/ImageSetters.h"

#include <optional>
#include <vector>

#include <pugixml.hpp>

#include "core/Convert.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "core/Singlton.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

constexpr char kNineScaleFile[] = "ini/textures.xml";

// Kept apart from the table itself: an empty table may also mean that the file was missing, and
// that must not cause another read.
bool& nineScaleInfoRead() {
    static bool read = false;
    return read;
}

// The size the insets are measured against: the frame's rectangle, or for a file the texture the
// cache holds under the name. None when that size is empty: there is nothing to divide by.
std::optional<engine::Size> nineScaleSize(const std::string& name, const engine::Rect& rect) {
    engine::Size size = rect.size;
    // A zero rectangle is how setImage reports a file, so the size has to come from the cached
    // texture.
    if (rect.isZero()) {
        engine::Texture* texture = engine::TextureCache::shared().find(name);
        size = texture ? texture->contentSize() : engine::Size::Zero;
    }
    if (size.width <= 0 || size.height <= 0) {
        log_once("xmlLoader: nine-slice image '%s' has no size (its texture is not loaded); no insets applied",
                 name.c_str());
        return std::nullopt;
    }
    return size;
}

// Listed images only; none when the table lacks the name or the image has no size.
std::optional<engine::Rect> listedInsets(const std::string& name, bool normalized, const engine::Rect& rect) {
    xmlLoader::loadNineScaleInfo();
    // Asked before the size, so an unlisted image never logs a missing size.
    if (!xmlLoader::_nineScaleInfo.count(name)) return std::nullopt;
    // getRect9Scale has a fallback result for an image without a size; stopping here keeps that
    // fallback from being applied as real insets.
    if (!nineScaleSize(name, rect)) return std::nullopt;
    return xmlLoader::getRect9Scale(name, normalized, rect);
}

}  // namespace

std::map<std::string, xmlLoader::NineScaleInfo> xmlLoader::_nineScaleInfo;

namespace {
// The table is read once per process; a reset of the singletons (between tests) forgets it, so the
// next use reads it again.
[[maybe_unused]] const bool kJoinsTheReset = (addSingletonReset([] {
                                                  // Both are reset together: with the flag still set,
                                                  // the emptied table would never be filled again.
                                                  xmlLoader::_nineScaleInfo.clear();
                                                  nineScaleInfoRead() = false;
                                              }),
                                              true);
}  // namespace

void setImage(const std::string& name, const ImageFrameSetter& onFrame, const ImageFileSetter& onFile,
              const ImageRectSetter& onRect, const ImageResTypeSetter& onResType) {
    engine::Rect rect = engine::Rect::Zero;
    engine::SpriteFrame* frame = ImageManager::shared()->spriteFrame(name);
    if (!frame) {
        if (onResType) onResType(name, ImageResType::LocalFile);
        else if (onFile) onFile(name);
    } else {
        // Held: a setter may replace the frame's last other owner.
        IntrusivePtr<engine::SpriteFrame> keep(frame);
        if (onResType) onResType(name, ImageResType::SpriteFrame);
        else if (onFrame) onFrame(frame);
        rect = frame->rect();
    }
    // Runs last, so the receiver finds the image already set.
    if (onRect) onRect(rect);
}

void setTexture(engine::Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    // The name is captured by reference, which holds because setImage calls its setters before it
    // returns and stores none of them.
    setImage(
        name, [sprite](engine::SpriteFrame* frame) { sprite->setSpriteFrame(frame); },
        [sprite](const std::string& file) { sprite->setTexture(file); },
        [sprite, &name](const engine::Rect& rect) { xmlLoader::check9Scale(sprite, name, rect); });
}

void xmlLoader::loadNineScaleInfo() {
    if (nineScaleInfoRead()) return;
    // Set before the file is tried, so a missing or broken file costs one attempt and not one per
    // image.
    nineScaleInfoRead() = true;
    auto& fs = engine::FileSystem::shared();
    if (!fs.exists(kNineScaleFile)) {
        log_once("xmlLoader: no '%s'; images get no nine-slice insets", kNineScaleFile);
        return;
    }
    std::vector<uint8_t> bytes = fs.readBytes(kNineScaleFile);
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    if (!result) {
        log_once("xmlLoader: cannot parse '%s': %s at offset %lld; the entries before the error count",
                 kNineScaleFile, result.description(), static_cast<long long>(result.offset));
    }
    // Also reached after a parse error, since pugixml keeps the nodes it had built. With no root
    // element the node is null and the loop inside runs zero times.
    readNineScaleInfo(doc.document_element());
}

void xmlLoader::readNineScaleInfo(const pugi::xml_node& root) {
    for (pugi::xml_node entry = root.first_child(); entry; entry = entry.next_sibling()) {
        // Skips comments and text between the entries; the element's own name does not matter.
        if (entry.type() != pugi::node_element) continue;
        NineScaleInfo info;
        info.left = strToInt(entry.attribute("left").value());
        info.right = strToInt(entry.attribute("right").value());
        info.bottom = strToInt(entry.attribute("bottom").value());
        info.top = strToInt(entry.attribute("top").value());
        // Assignment overwrites, so the last of several entries with the same path wins.
        _nineScaleInfo[entry.attribute("path").value()] = info;
    }
}

// Returns the stretchable centre, not the four borders. An image of 100 by 50 with left 10, right
// 20, top 5 and bottom 15 gives origin (10, 5) and size 70 by 30; normalized, that is origin (0.1,
// 0.1) and size 0.7 by 0.6. It does not load the table itself, so a direct caller has to call
// loadNineScaleInfo first.
engine::Rect xmlLoader::getRect9Scale(const std::string& name, bool normalized, const engine::Rect& rect) {
    std::optional<engine::Size> size = nineScaleSize(name, rect);
    if (!size) return normalized ? engine::Rect(0, 0, 1, 1) : engine::Rect::Zero;
    NineScaleInfo info;
    if (auto it = _nineScaleInfo.find(name); it != _nineScaleInfo.end()) info = it->second;
    // In float: the insets come from a data file and may be anything an int holds.
    const float left = static_cast<float>(info.left), right = static_cast<float>(info.right);
    const float bottom = static_cast<float>(info.bottom), top = static_cast<float>(info.top);
    engine::Rect out(left, top, size->width - left - right, size->height - bottom - top);
    if (normalized) {
        out.origin.x /= size->width;
        out.size.width /= size->width;
        out.origin.y /= size->height;
        out.size.height /= size->height;
    }
    return out;
}

// The sprite takes its centre as fractions of the image, the button and slider below in the
// image's own units.
void xmlLoader::check9Scale(engine::Sprite* target, const std::string& name, const engine::Rect& rect) {
    if (!target) return;
    if (std::optional<engine::Rect> insets = listedInsets(name, true, rect)) target->setCenterRectNormalized(*insets);
}

void xmlLoader::check9Scale(engine::ui::Button* target, const std::string& name, const engine::Rect& rect) {
    if (!target) return;
    // An unlisted image leaves the button's scale mode and insets as they were.
    if (std::optional<engine::Rect> insets = listedInsets(name, false, rect)) {
        target->setScale9Enabled(true);
        target->setCapInsets(*insets);
    }
}

void xmlLoader::check9Scale(engine::ui::Slider* target, const std::string& name, const engine::Rect& rect) {
    if (!target) return;
    if (std::optional<engine::Rect> insets = listedInsets(name, false, rect)) {
        target->setScale9Enabled(true);
        target->setCapInsets(*insets);
    }
}

}  // namespace game
