/*
 * Loads a list of textures one after another behind a progress bar and calls the completion
 * function once. The index of the current item ties the parts together: an answer of the texture
 * cache advances it, registers the sheets queued under that item's key and asks for the next
 * texture. The frame update moves the bar, asks again for a texture that stays silent and finishes
 * when the items are done and the minimum duration, if one is set, has passed.
 */
#include "app/LayerLoader.h"

#include <algorithm>

#include "core/Convert.h"
#include "core/ImageManager.h"
#include "core/NodePaths.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/sprites/TextureCache.h"

namespace game {

namespace {

constexpr char kTag[] = "loading";
constexpr char kPlist[] = ".plist";
constexpr char kBarBackground[] = "images/maings/progbar1.png";
constexpr char kBarFill[] = "images/maings/progbar2.png";
constexpr char kBarPosition[] = "frame:0x-0.1";
constexpr char kDescription[] = "ini/loadprogress.xml";
// A request that has not answered in this time is asked again.
constexpr float kRetrySeconds = 1.0f;

}  // namespace

IntrusivePtr<LayerLoader> LayerLoader::create(const std::vector<std::string>& textures, std::function<void()> onFinish) {
    return createInitialised<LayerLoader>(textures, std::move(onFinish));
}

LayerLoader::LayerLoader() = default;

bool LayerLoader::init(const std::vector<std::string>& textures, std::function<void()> finish) {
    if (!init()) return false;
    const engine::Size design = engine::Director::shared().designSize();
    // Centred, a third of the way up: a design size of 1024x768 gives (512, 256).
    setPosition(design.width * 0.5f, design.height / 3);

    barBackground = ImageManager::sprite(kBarBackground);
    if (barBackground) barBackground->setName("bg");
    IntrusivePtr<engine::Sprite> fill = ImageManager::sprite(kBarFill);
    if (fill) {
        progressNode = IntrusivePtr<engine::ProgressTimer>(engine::ProgressTimer::create(fill.get()));
        progressNode->setName("timer");
        progressNode->setType(engine::ProgressTimer::Type::Bar);
        // Midpoint and change rate together make the bar grow from its left edge in width only.
        progressNode->setMidpoint(engine::Vec2(0, 0.5f));
        progressNode->setBarChangeRate(engine::Vec2(1, 0));
    }
    IntrusivePtr<engine::Node> bar(engine::Node::create());
    bar->setName("barnode");
    if (barBackground) bar->addChild(barBackground.get());
    if (progressNode) bar->addChild(progressNode.get(), 1);
    addChild(bar.get());
    bar->setPosition(strToPoint(kBarPosition));
    NodeExt::load(kDescription);

    for (const std::string& texture : textures) items.emplace_back(texture, texture);
    onFinish = std::move(finish);
    start();
    return true;
}

void LayerLoader::start() {
    scheduleUpdate();
    loaded = 0;
    loadTimer = 0;
}

void LayerLoader::addPlists(const std::vector<Plist>& list) {
    plists.insert(plists.end(), list.begin(), list.end());
    for (const auto& [path, given] : list) {
        const std::string name = given.empty() ? path : given;
        // The sheet's texture is queued under the sheet's name, by which checkLoadedPlist finds it
        // again: "ui/map.plist" loses its 6 last characters and becomes "ui/map.png" (sizeof also
        // counts the closing zero). An entry with another ending queues no texture.
        if (path.ends_with(kPlist)) items.emplace_back(name, path.substr(0, path.size() - (sizeof(kPlist) - 1)) + ".png");
    }
}

void LayerLoader::setProgressNode(engine::ProgressTimer* node) { progressNode = IntrusivePtr<engine::ProgressTimer>(node); }

void LayerLoader::loadCurrentTexture() {
    if (loaded >= items.size()) return;
    const Item item = items[loaded];
    // The cache may answer after the scene (and this layer) went away.
    engine::WeakPtr<LayerLoader> self(this);
    engine::TextureCache::shared().loadAsync(item.second, [self, key = item.first](engine::Texture* texture) {
        if (IntrusivePtr<LayerLoader> loader = lock(self)) loader->progress(texture, key);
    });
}

void LayerLoader::progress(engine::Texture* texture, const std::string& key) {
    // The completion function may release the scene that holds this layer.
    IntrusivePtr<LayerLoader> keep(this);
    // The cache answers a texture that does not load with null: the item counts as done.
    if (!texture && loaded < items.size())
        engine::logTag(kTag, "the texture %s did not load; loading goes on without it", items[loaded].second.c_str());
    // The timer restarts so that the next request gets its full second. The index has to advance
    // before loadCurrentTexture, which asks for the item it points at and does nothing past the
    // end.
    loadTimer = 0;
    ++loaded;
    checkLoadedPlist(key);
    loadCurrentTexture();
    // Before the layer is shown (the scene waits under the curtain) the first frame step finishes:
    // a battle asked for earlier would be replaced by the loading scene when it runs.
    if (isRunning()) checkFinishLoading();
}

void LayerLoader::checkLoadedPlist(const std::string& key) {
    // A sheet without a name was queued under its path: it is that item's sheet too.
    for (const auto& [path, name] : plists)
        if ((name.empty() ? path : name) == key) ImageManager::shared()->load_plist(path, name);
}

void LayerLoader::checkFinishLoading() {
    if (loaded < items.size()) return;
    // Textures that are in early do not end the loading; update then finishes it once the time is
    // up.
    if (minDuration > 0 && elapsed < minDuration) return;
    finish();
}

void LayerLoader::finish() {
    unscheduleUpdate();
    // Set before the completion function runs, so textures that it creates with the default format
    // get this one.
    engine::Texture::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    on_finished_loading();
}

float LayerLoader::getLoadingPercent() const {
    // Nothing to load is everything loaded.
    if (items.empty()) return 100.0f;
    float fraction = static_cast<float>(loaded + 1) / static_cast<float>(items.size());
    // The bar follows the slower of the two: 1 s into a minimum of 4 s it shows at most 25
    // percent, even with every texture in.
    if (minDuration > 0) fraction = std::min(fraction, elapsed / minDuration);
    return 100.0f * fraction;
}

void LayerLoader::on_load_textures() {
    // Ends the loading without looking at the item count or the minimum duration.
    unscheduleUpdate();
    engine::Texture::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    on_finished_loading();
}

void LayerLoader::on_finished_loading() {
    // Several paths lead here, so the flag keeps the completion function to one call; it is set
    // first, which also covers a call from inside that function.
    if (finished) return;
    finished = true;
    if (onFinish) onFinish();
}

void LayerLoader::showPercent(float percent) {
    if (!progressNode) return;
    progressNode->setPercentage(percent);
    engine::Node* blik = findNodeWithName(progressNode.get(), "blik");
    if (!blik) return;
    const engine::Size size = progressNode->sprite() ? progressNode->sprite()->contentSize() : engine::Size();
    // The highlight sits on the bar's moving edge: 30 percent of a 200 wide sprite is x = 60. It
    // is hidden near both ends, at 5 percent and below and at 95 and above.
    blik->setPosition(engine::Vec2(percent / 100.0f * size.width, size.height / 2));
    blik->setVisible(percent > 5 && percent < 95);
}

void LayerLoader::update(float dt) {
    // finish may release the last outside reference to this layer, and the lines after it still
    // use its members.
    IntrusivePtr<LayerLoader> keep(this);
    elapsed += dt;
    if ((minDuration <= 0 || elapsed >= minDuration) && loaded >= items.size()) finish();
    showPercent(getLoadingPercent());
    loadTimer += dt;
    if (loadTimer > kRetrySeconds && loaded < items.size()) {
        loadTimer = 0;
        const Item item = items[loaded];
        engine::TextureCache& cache = engine::TextureCache::shared();
        // progress counts an answer without checking which item it belongs to, so the old request
        // is cancelled before the item is taken from the cache or asked for again. A texture
        // already in the cache counts as the answer.
        cache.cancelAsync(item.second);
        if (engine::Texture* texture = cache.find(item.second)) {
            progress(texture, item.first);
            return;
        }
        engine::logTag(kTag, "the texture %s has not answered in a second; asked again", item.second.c_str());
        loadCurrentTexture();
    }
}

}  // namespace game
