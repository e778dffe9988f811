#pragma once
// A loading layer: it asks the engine's texture cache for a list of textures one at a time, registers
// each sprite sheet as soon as the texture of its key is in, fills a bar, and calls its completion
// function once, when everything is in and the minimum display time has passed.
//
// The texture cache answers every request, with null for a texture that does not load: such an item
// counts as done (its path is logged), so a missing image never holds the loading up. A request that
// has not answered within a second is asked again, its earlier answer cancelled.
//
// Engine thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture.h"
#include "framework/NodeExt.h"

namespace game {

class LayerLoader : public engine::Layer, public NodeExt {
public:
    using Item = std::pair<std::string, std::string>;  // key, texture path
    using Plist = std::pair<std::string, std::string>; // sheet path, sheet name (may be empty)

    // Each text s is an item (s, s). The frame step starts at once; it runs while the layer is on a
    // running scene.
    static IntrusivePtr<LayerLoader> create(const std::vector<std::string>& textures, std::function<void()> onFinish);

    LayerLoader();
    bool init() override { return engine::Layer::init() && NodeExt::init(); }
    bool init(const std::vector<std::string>& textures, std::function<void()> onFinish);

    // The frame step again, from the first item.
    void start();
    // The sheets are kept as given; each one whose path ends in ".plist" adds the item (name, or the
    // path when the name is empty; the path with ".png" for ".plist").
    void addPlists(const std::vector<Plist>& list);
    // The node that shows the percentage from now on.
    void setProgressNode(engine::ProgressTimer* node);
    // Asks for the texture of the current item, when there is one.
    void loadCurrentTexture();
    // One item is done (the texture is not looked at; null when it did not load): the sheets of its
    // key are registered, the next item asked for, and the finish test made while the layer is on
    // the running scene (else its first frame step makes it).
    void progress(engine::Texture* texture, const std::string& key);
    // Registers, under its name as given, every sheet whose name (its path when it has none) is the key.
    void checkLoadedPlist(const std::string& key);
    // When every item is in and the minimum time has passed: stops the frame step, puts the default
    // pixel format back to RGBA8888 and calls the completion function (once).
    void checkFinishLoading();
    // The bar's percentage: one item ahead of those done, held to the minimum time when there is one;
    // 100 with no items.
    float getLoadingPercent() const;
    // Stops the frame step, RGBA8888 for new textures, and the completion function unless called.
    void on_load_textures();
    // The completion function unless called.
    void on_finished_loading();

    void update(float dt) override;

    // Seconds the bar stays up at least; 0 or less for none.
    void setMinimumDuration(float seconds) { minDuration = seconds; }
    float getMinimumDuration() const { return minDuration; }

    const std::vector<Item>& getItems() const { return items; }
    const std::vector<Plist>& getPlists() const { return plists; }
    uint32_t getLoadedCount() const { return loaded; }
    bool isFinished() const { return finished; }
    engine::ProgressTimer* getProgressNode() const { return progressNode.get(); }

    const char* kindName() const override { return "LayerLoader"; }

private:
    void finish();
    void showPercent(float percent);

    std::vector<Item> items;
    std::vector<Plist> plists;
    uint32_t loaded = 0;
    float minDuration = -1.0f;
    float elapsed = 0;
    std::function<void()> onFinish;
    IntrusivePtr<engine::Sprite> barBackground;
    IntrusivePtr<engine::ProgressTimer> progressNode;
    bool finished = false;
    float loadTimer = 0;
};

}  // namespace game
