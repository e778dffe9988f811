#pragma once
// Image names to sprite frames, textures and sprites, and whole sprite sheets loaded and unloaded
// under a name prefix.
//
// A frame called "f.png" in a sheet loaded with prefix "p" is known as "p::f.png", both here and in
// the engine's global frame cache, so several sheets can hold frames of the same name. Sheets stay
// loaded until their prefix is reserved for unloading and unloadReservedPlists() runs.
//
// Engine thread only.

#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <set>
#include <string>

#include "core/IntrusivePtr.h"
#include "core/Singlton.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture.h"

namespace game {

class ImageManager : public Singlton<ImageManager> {
public:
    // Both arguments are macro-expanded. A sheet path loaded before (under any prefix) is not read
    // again. Each frame goes to the global frame cache under its qualified name; the first frame of
    // a qualified name is the one kept here. A sheet that does not read adds nothing.
    void load_plist(const std::string& plist, const std::string& prefix);
    // Reserves the prefix, as written, for the next unloadReservedPlists().
    void addUnloadPlist(const std::string& prefix);
    // Unloads every reserved prefix once, empties the reservations and drops the textures nobody
    // uses any more.
    void unloadReservedPlists();
    // Each listener runs at the start of every unloadReservedPlists(), so that holders of frames built
    // from the sheets (the action language's animation cache) let them go before the sheets do.
    static void addUnloadListener(std::function<void()> listener);
    // Drops every frame of the prefix from here and from the global frame cache, forgets the sheets
    // whose textures those frames used and removes those textures from the texture cache.
    void unload_plist(const std::string& prefix);

    // The texture of a loaded sheet path; null when the sheet is not loaded (or its texture is gone).
    engine::Texture* textureForPLIST(const std::string& plist) const;
    // The frame of a qualified name from a sheet loaded here; null otherwise.
    engine::SpriteFrame* spriteFrame(const std::string& name) const;
    // The texture cache's image for the path, loaded on first use; null when it does not load.
    engine::Texture* texture(const std::string& path) const;
    // A new sprite of the frame of that qualified name, else of the image file of that name; empty
    // when neither exists. The name is used as written.
    static IntrusivePtr<engine::Sprite> sprite(const std::string& name);

private:
    static constexpr const char* kSeparator = "::";

    std::map<std::string, IntrusivePtr<engine::SpriteFrame>> frames_;
    // The same frames hashed by their names (the map's own keys): looked up for every image a node
    // file names.
    std::unordered_map<std::string_view, engine::SpriteFrame*> framesByName_;
    // Not owned: the frames and the texture cache keep them; a handle that outlived its texture
    // reads as null.
    std::map<std::string, engine::WeakPtr<engine::Texture>> textures_;
    std::set<std::string> reserved_;
};

}  // namespace game
