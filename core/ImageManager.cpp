#include "core/ImageManager.h"

#include <algorithm>
#include <vector>

#include "core/Convert.h"
#include "core/CoreHooks.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace game {

namespace {

// Reads one sheet on its own, so its frames can be renamed before they reach the global cache.
class SheetFrames : public engine::SpriteFrameCache {
public:
    const auto& getFramesList() const { return frames(); }
};

void addUnique(std::vector<IntrusivePtr<engine::Texture>>& list, engine::Texture* texture) {
    if (!texture) return;
    for (const auto& t : list)
        if (t.get() == texture) return;
    list.emplace_back(texture);
}

}  // namespace

void ImageManager::load_plist(const std::string& plistText, const std::string& prefixText) {
    const std::string plist = expandMacros(plistText);
    const std::string prefix = expandMacros(prefixText);
    // A sheet whose texture has gone since counts as not loaded.
    if (auto it = textures_.find(plist); it != textures_.end() && it->second) return;

    SheetFrames sheet;
    sheet.init();
    sheet.addFramesFromFile(plist);
    const auto& list = sheet.getFramesList();
    engine::SpriteFrameCache& global = engine::SpriteFrameCache::global();
    for (const auto& [name, frame] : list) {
        const std::string qualified = prefix + kSeparator + name;
        global.addFrame(frame.get(), qualified);
        if (auto [it, added] = frames_.emplace(qualified, frame); added) framesByName_.emplace(it->first, it->second.get());
    }
    if (!list.empty()) textures_[plist] = list.begin()->second->texture();
}

void ImageManager::addUnloadPlist(const std::string& prefix) { reserved_.insert(prefix); }

namespace {

std::vector<std::function<void()>>& unloadListeners() {
    static auto* listeners = new std::vector<std::function<void()>>;
    return *listeners;
}

}  // namespace

void ImageManager::addUnloadListener(std::function<void()> listener) {
    unloadListeners().push_back(std::move(listener));
}

void ImageManager::unloadReservedPlists() {
    for (const auto& listener : unloadListeners()) listener();
    for (const std::string& prefix : reserved_) {
        unload_plist(prefix);
        textures_.erase(prefix);
    }
    reserved_.clear();
    engine::TextureCache::shared().removeUnused();
}

void ImageManager::unload_plist(const std::string& prefix) {
    const std::string head = prefix + kSeparator;
    engine::SpriteFrameCache& global = engine::SpriteFrameCache::global();
    // Held until the end: erasing the last frame of a sheet may free its texture otherwise.
    std::vector<IntrusivePtr<engine::Texture>> released;
    for (auto it = frames_.lower_bound(head); it != frames_.end() && startsWith(it->first, head);) {
        addUnique(released, it->second->texture());
        // Of a name two sheets share, the global cache holds the later sheet's frame.
        if (engine::SpriteFrame* shown = global.frame(it->first)) addUnique(released, shown->texture());
        global.removeFrame(it->first);
        framesByName_.erase(it->first);
        it = frames_.erase(it);
    }
    // Every sheet whose texture went, not only the last one: several sheets may share a prefix, and
    // an entry left behind would make a later load_plist of that sheet do nothing.
    for (const auto& texture : released) {
        std::erase_if(textures_, [&texture](const auto& entry) {
            engine::Texture* held = entry.second.get();
            return !held || held == texture.get();
        });
        engine::TextureCache::shared().remove(texture.get());
    }
}

engine::Texture* ImageManager::textureForPLIST(const std::string& plist) const {
    auto it = textures_.find(plist);
    return it == textures_.end() ? nullptr : it->second.get();
}

engine::SpriteFrame* ImageManager::spriteFrame(const std::string& name) const {
    auto it = framesByName_.find(name);
    return it == framesByName_.end() ? nullptr : it->second;
}

engine::Texture* ImageManager::texture(const std::string& path) const {
    return engine::TextureCache::shared().load(path);
}

IntrusivePtr<engine::Sprite> ImageManager::sprite(const std::string& name) {
    if (engine::SpriteFrame* frame = shared()->spriteFrame(name))
        return IntrusivePtr<engine::Sprite>(engine::Sprite::createWithFrame(frame));
    return IntrusivePtr<engine::Sprite>(engine::Sprite::create(name));
}

}  // namespace game
