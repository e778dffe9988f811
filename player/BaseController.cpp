/*
 * Keeps the player's metagame model alive and saved, and moves the game between its windows and
 * scenes. A model from a file, a cloud copy or a reset is built completely first and then goes
 * through installUser, which ties it to the score counter and the notifier. Windows and scenes
 * come from hooks in screens(); an empty hook leads to a placeholder window or leaves the current
 * scene running. The level remembered in currentLevel links the launch window with the later play
 * and video callbacks. A level trip shares loadingLayer and loadScene across delayed steps, so
 * those members must outlive the call that set them.
 */
#include "player/BaseController.h"

#include <climits>
#include <exception>
#include <sstream>

#include "core/AtomicFile.h"
#include "core/AudioEngine.h"
#include "core/Constants.h"
#include "core/Convert.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "core/ObServer.h"
#include "core/TimeTexts.h"
#include "core/UserDataKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/sprites/TextureCache.h"
#include "framework/ScreenCallbacks.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "services/AdsPlugin.h"

namespace game {

std::string BaseController::PATH_TO_USER = UserModelHost::PATH_TO_USER;

namespace {

// The timer is identified by the owner pointer together with this key, so the constructor and the
// destructor must use the same one.
constexpr char kUpdateKey[] = "BaseController_update";
constexpr char kLoadingLayerFile[] = "ini/gamescene/loading_layer.xml";
constexpr char kSellTowerFile[] = "ini/window_sell_tower/layer.xml";
constexpr char kTestsFolder[] = "dev/tests/";
// High enough to draw the curtain over the ordinary children of the scene it covers.
constexpr int kCurtainZOrder = 99999;
// The ads plugin's lists know the launch by this fixed id.
constexpr int32_t kAdsObserverId = 0;

// A window of a subsystem that has not installed its own yet.
IntrusivePtr<LayerExt> placeholderWindow(const char* name) {
    log_once("controller: the '%s' window is not part of the game yet; an empty window opens", name);
    IntrusivePtr<LayerExt> window = LayerExt::create();
    if (window) window->setName(name);
    return window;
}

// Only an empty hook gives the placeholder. A hook that is installed but returns null passes that
// null on, and push then opens nothing.
template <class Hook, class... Args>
IntrusivePtr<LayerExt> makeWindow(const Hook& hook, const char* name, Args&&... args) {
    if (!hook) return placeholderWindow(name);
    return hook(std::forward<Args>(args)...);
}

void dispatchTutorial(const char* event) {
    if (BaseController::screens().dispatchTutorial) BaseController::screens().dispatchTutorial(event);
    else log_once("controller: no tutorials yet; '%s' is not sent", event);
}

// The wait is an action on a node, not a scheduler timer, so the function's delay belongs to the
// node that runs it. The scene switches below use the curtain as that node.
engine::Action* delayThen(float seconds, std::function<void()> fn) {
    return engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(fn))});
}

}  // namespace

namespace {
// The constructor makes the model file's path absolute in the writable directory of its time; a reset
// of the singletons (between tests) puts the plain name back, so the next controller takes its own.
[[maybe_unused]] const bool kModelPathJoinsTheReset =
    (addSingletonReset([] { BaseController::PATH_TO_USER = UserModelHost::PATH_TO_USER; }), true);
}  // namespace

// The table is created on first use, so a subsystem can install its hooks before the controller
// exists and regardless of the order in which static objects are built. Callers all get the same
// mutable table.
ControllerScreens& BaseController::screens() {
    static ControllerScreens hooks;
    return hooks;
}

// The subscriber id is set in the initialiser list because allocUnit below already subscribes with
// it. The path is only prefixed while it is relative; a path that is already absolute, such as one
// set beforehand, stays as it is.
BaseController::BaseController() : currentLevel(0, GameMode::normal), subscriberId(allocateSubscriberId()) {
    if (!engine::FileSystem::isAbsolute(PATH_TO_USER))
        PATH_TO_USER = engine::FileSystem::shared().writableDirectory() + PATH_TO_USER;
    // Callback descriptions that no nearer node answers reach the controller.
    xmlLoader::bookDirectory(this);
    // The facade is given this object's address, which is why the destructor sets it back to null.
    UserData::shared()->setUserModelHost(this);
    allocUnit();
    engine::TimerOptions every;
    every.interval = 1.0f;
    // The callback captures this, so it must be unscheduled before the controller is gone. The
    // first model already exists by now, and update also checks for a null one.
    engine::Director::shared().scheduler().schedule([this](float dt) { update(dt); }, this, kUpdateKey, every);
}

// Takes back the three registrations that hold the controller's address: the timer, the user-data
// host and the place in the loader's directory stack. A registration added to the constructor
// needs its counterpart here.
BaseController::~BaseController() {
    engine::Director::shared().scheduler().unschedule(this, kUpdateKey);
    UserData::shared()->setUserModelHost(nullptr);
    xmlLoader::unbookDirectory(this);
}

// --- the model and its file ---

void BaseController::allocUnit() { installUser(make_intrusive<mg::ModelUser>()); }

// The one place where the current model changes. Callers hand over a model that has been read
// completely, so a reading error is thrown before this runs and the old model stays whole. The new
// model is not initialised here; each caller does that afterwards.
void BaseController::installUser(const IntrusivePtr<mg::ModelUser>& fresh) {
    ScoreCounter* counter = ScoreCounter::shared();
    fresh->resources = counter;
    // The counter reports through the new model's notifier before the old model goes.
    counter->initialize(fresh.get());
    user = fresh;
    // Subscriptions belong to a model's own notifier, so they do not carry over and have to be
    // made again for each model installed.
    subscribeOnUnitEvents();
}

void BaseController::subscribeOnUnitEvents() {
    if (!user) return;
    // The missing resource is passed only as the item to scroll to; a newly created shop is given
    // none as its resource. An open shop is reused, so repeated shortages do not stack windows.
    user->notifier->lacking_resource.add(subscriberId, [this](mg::Resource resource) {
        openWindowShop(::game::toStr<mg::Resource>(resource), mg::Resource::none);
    });
    user->notifier->bonus_item_granted.add(subscriberId, [](const std::string& name, int count) {
        UserData::shared()->bonusitem_add(name, count);
    });
}

// Works on a model of its own and touches no member. When deserialising throws, the half-read
// model is released with the local pointer and the player's model is unaffected.
IntrusivePtr<mg::ModelUser> BaseController::readUser(const pugi::xml_node& element) const {
    IntrusivePtr<mg::ModelUser> fresh = make_intrusive<mg::ModelUser>();
    fresh->deserialize_xml(element);
    return fresh;
}

// The result describes the file alone: a cloud copy that replaces the model does not change it.
// For example, a damaged file plus a good cloud copy still returns Rejected, although the cloud
// model is in use and has been saved.
BaseController::UserFile BaseController::loadUser() {
    auto& fs = engine::FileSystem::shared();
    // A new player has no file yet: that is no missing file.
    const bool exists = fs.probe(PATH_TO_USER);
    // Read is provisional here; any failure recorded below turns it into Rejected.
    UserFile found = exists ? UserFile::Read : UserFile::Missing;
    if (exists) {
        std::string text;
        std::string failure;
        // The text and this flag are declared outside the parsing branch because the failure
        // handling needs both: the text to keep a copy, the flag to choose between copying and
        // moving the file.
        const bool read = fs.readText(PATH_TO_USER, text);
        if (!read) {
            failure = "reading it failed";
        } else {
            pugi::xml_document doc;
            const pugi::xml_parse_result parsed = doc.load_string(text.c_str());
            if (!parsed) {
                failure = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
            } else {
                try {
                    // readUser runs before installUser, so when it throws, the model that was
                    // there before this call remains the current one.
                    installUser(readUser(doc.document_element()));
                } catch (const std::exception& e) {
                    failure = e.what();
                }
            }
        }
        if (!failure.empty()) {
            found = UserFile::Rejected;
            engine::logAt(engine::LogLevel::Error, "game", "%s cannot be read (%s); the game goes on with a fresh model",
                          PATH_TO_USER.c_str(), failure.c_str());
            // Bytes that were read are kept as they are; a file that gave none is moved out of the way.
            if (read) keepUnreadableCopy(PATH_TO_USER, text);
            else userFileBlocked = !moveUnreadableAside(PATH_TO_USER);
        }
    }
    // Applied after the file so that the cloud model wins, and before initialize so that the clock
    // is set on whichever model ended up installed.
    const bool fromCloud = applyPendingCloudUser();
    user->initialize(nowSeconds());
    // Must follow initialize, since saveUser ignores a model that is not initialised. A file that
    // was read normally is not rewritten here, and neither is a rejected one unless a cloud model
    // took its place.
    if (!exists || fromCloud) saveUser();
    return found;
}

// Returns true only when the held model was installed. False covers both no held copy and one that
// failed to read, and in either case the current model is untouched.
bool BaseController::applyPendingCloudUser() {
    const pugi::xml_node element = pendingCloudUser.first_child();
    if (!element) return false;
    bool applied = false;
    try {
        installUser(readUser(element));
        applied = true;
        engine::logTag("game", "cloud copy: its user model replaces the file's");
    } catch (const std::exception& e) {
        engine::logAt(engine::LogLevel::Error, "game", "cloud copy: its user model cannot be read (%s); the player's model is kept",
                      e.what());
    }
    // Done after success and failure alike, so a held copy is tried once. The element points into
    // this document and becomes invalid here, so nothing may use it afterwards.
    pendingCloudUser.reset();
    return applied;
}

void BaseController::saveUser() {
    if (!user || !user->initialized) return;
    // The block is set when the existing file could be neither read nor moved. Play continues, but
    // progress made meanwhile stays in memory as far as this file is concerned.
    if (userFileBlocked) {
        log_once("%s could not be read and is not written over; the model is not saved", PATH_TO_USER.c_str());
        return;
    }
    // The whole text is built in memory before the file is touched. Reading takes the document's
    // root element whatever its name, so "user" matters to the written form and not to loadUser.
    pugi::xml_document doc;
    user->serialize_xml(doc.append_child("user"));
    std::ostringstream out;
    doc.save(out, " ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    writeFileAtomically(PATH_TO_USER, out.str());
}

// Initialising has to come between the other two steps, because saveUser skips an uninitialised
// model. While the file is blocked, the reset still replaces the model in memory but writes
// nothing.
void BaseController::resetUser() {
    allocUnit();
    user->initialize(nowSeconds());
    saveUser();
}

// The elapsed time is ignored and the model gets the absolute time, so late or uneven timer steps
// do not add up to a drift.
void BaseController::update(float) {
    if (user) user->update(nowSeconds());
}

// When it returns false the element has been left as it was, so the caller can tell "no model yet"
// from an empty one.
bool BaseController::writeUser(pugi::xml_node element) const {
    if (!hasInitializedUser()) return false;
    user->serialize_xml(element);
    return true;
}

bool BaseController::hasInitializedUser() const { return user && user->initialized; }

// The model read is thrown away; the outcome is whether readUser throws. Nothing thrown means that
// the element can be read with the data now loaded.
void BaseController::checkUser(const pugi::xml_node& element) const { readUser(element); }

// If reading throws, the current model stays. The time comes from the caller, and nothing is saved
// here.
void BaseController::loadUser(const pugi::xml_node& element, int64_t now) {
    installUser(readUser(element));
    user->initialize(now);
}

// False means the static data is already loaded and nothing was kept, so the caller has to deal
// with the element itself. Otherwise a deep copy is kept, so the source document may go away, and
// a later copy replaces an earlier one.
bool BaseController::holdUser(const pugi::xml_node& element) {
    if (mg::DataStorage::shared()->isLoaded()) return false;
    pendingCloudUser.reset();
    pendingCloudUser.append_copy(element);
    return true;
}

// --- the level chosen and results ---

void BaseController::setLastGameplayLevelResult(bool) {
    UserData* data = UserData::shared();
    data->write_string(userkeys::kTowerSlotAds, toStr<bool>(false));
    data->write_string(userkeys::kHeroSlotAds, toStr<bool>(false));
}

// Four completed levels give false and five give true, the same boundary as the "< 5" in
// openWindowTowerShop and the "> 4" in openWindowLaunchLevel. The three have to change together.
bool useNewTowerShop() { return UserData::shared()->level_getCompleteCount() > 4; }

// --- windows ---

SmartScene* BaseController::runningSmartScene(const char* opener) const {
    // The cast also gives null when no scene is running, so one check covers both cases.
    auto* scene = dynamic_cast<SmartScene*>(engine::Director::shared().runningScene());
    if (!scene) log_once("controller: %s needs a running scene with a stack of windows; nothing opens", opener);
    return scene;
}

// Null on either side is accepted, which lets openers pass on a missing scene or a window that
// failed to load without checking first.
void BaseController::push(SmartScene* scene, engine::Layer* window) {
    if (scene && window) scene->pushLayer(window, true, false, false);
}

IntrusivePtr<LayerExt> BaseController::openWindowShop(mg::Resource resource) {
    return openWindowShop(::game::toStr<mg::Resource>(resource), resource);
}

IntrusivePtr<LayerExt> BaseController::openWindowShop(const std::string& item, mg::Resource resource) {
    SmartScene* scene = runningSmartScene("the shop");
    if (!scene) return nullptr;
    const ControllerScreens& hooks = screens();
    engine::Node* open = scene->childByName("shop");
    // The tabbed shop carries the same name; only the shop itself is reused.
    const bool reusable = open && (hooks.isShop ? hooks.isShop(open) : dynamic_cast<LayerExt*>(open) != nullptr);
    // If the hook accepts a node that is not a LayerExt, the cast gives null and a new shop is
    // made.
    IntrusivePtr<LayerExt> shop = reusable ? IntrusivePtr<LayerExt>(dynamic_cast<LayerExt*>(open)) : nullptr;
    if (!shop) {
        shop = makeWindow(hooks.createShop, "shop", resource);
        push(scene, shop.get());
    }
    // Runs for a reused shop as well, which is how an open shop moves to a newly requested item.
    // The resource argument has no effect on a reused shop.
    if (shop && hooks.scrollShopToItem) hooks.scrollShopToItem(shop.get(), item);
    return shop;
}

void BaseController::openWindowTowerShop(const std::string& tower) {
    if (!UserData::shared()->get<bool>(userkeys::kLabUnlocked, true)) return;
    SmartScene* scene = runningSmartScene("the tower shop");
    if (!scene) return;
    const ControllerScreens& hooks = screens();
    // With 4 completed levels the laboratory opens and the tower name is ignored; with 5 the tower
    // shop opens and can select it.
    if (UserData::shared()->level_getCompleteCount() < 5) {
        push(scene, makeWindow(hooks.createLaboratory, "laboratory").get());
        dispatchTutorial("map_openlab");
        return;
    }
    IntrusivePtr<LayerExt> shop = makeWindow(hooks.createTowerShop, "towershop");
    push(scene, shop.get());
    dispatchTutorial("map_opentowershop");
    if (!tower.empty() && shop && hooks.selectTower) hooks.selectTower(shop.get(), tower);
}

void BaseController::openWindowLaunchLevel(const LevelDescriptor& level) {
    // Stored before the scene check, so "play" and "play_ads" refer to this level even when no
    // window could open.
    currentLevel = level;
    SmartScene* scene = runningSmartScene("the launch window");
    if (!scene) return;
    const ControllerScreens& hooks = screens();
    const bool withTowers = UserData::shared()->level_getCompleteCount() > 4 && level.getMode() == GameMode::normal;
    // The temporary smart pointer lives until the end of the statement, so the raw pointer stays
    // valid throughout push. Hard and survival levels get the plain window however many levels are
    // complete.
    push(scene, withTowers ? makeWindow(hooks.createLaunchLevelWithTowers, "choose", level).get()
                           : makeWindow(hooks.createLaunchLevel, "choose", level).get());
    dispatchTutorial("map_onchoose");
}

void BaseController::openWindowTheater(const std::string& type) {
    IntrusivePtr<LayerExt> theater = makeWindow(screens().createTheater, "theater", type);
    SmartScene* scene = runningSmartScene("the video theatre");
    push(scene, theater.get());
}

void BaseController::openWindowSellTowerForGems() {
    SmartScene* scene = runningSmartScene("the tower selling window");
    if (!scene) return;
    IntrusivePtr<LayerExt> window = xmlLoader::load_node<LayerExt>(kSellTowerFile);
    if (!window) log_once("controller: %s gives no window", kSellTowerFile);
    push(scene, window.get());
}

void BaseController::openWindowLevelStatistic(const LevelDescriptor& level, const FinishLevelParams& finish) {
    SmartScene* scene = runningSmartScene("the level result");
    if (!scene) return;
    const GameMode mode = level.getMode();
    enum Result { defeat = 0, victory = 1, neutral = 2 };
    Result result = neutral;
    // Only normal and hard levels can be won or lost; other modes stay neutral. The enum's numbers
    // go to the window hook, so changing them changes what the hook receives.
    if (mode == GameMode::normal || mode == GameMode::hard) result = finish.victoryCount() > 0 ? victory : defeat;

    LevelParams* params = LevelParams::shared();
    UniversalAward award = params->getReward(level, finish.stars);
    // A survival level with a single award pays it once per wave.
    if (mode == GameMode::survival && params->getMaxStars(level) == 1) {
        // The product is taken in 64 bits and then clamped to the range of int. An award of 50
        // over 3 waves becomes 150, while 1000000 over 5000 waves gives 5000000000 and is cut to
        // 2147483647. Zero waves pay nothing.
        for (auto& [resource, amount] : award.resources)
            amount = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(amount) * finish.survivalCount(), INT_MIN, INT_MAX));
    }
    const int cost = params->getPayForLevel(level).second;

    const ControllerScreens& hooks = screens();
    IntrusivePtr<LayerExt> window = hooks.createLevelStatistic
                                        ? hooks.createLevelStatistic(scene, result, award, cost, finish)
                                        : placeholderWindow("levelstatistic");
    push(scene, window.get());

    AudioEngine* audio = AudioEngine::shared();
    audio->stopMusic();
    audio->playEffect(result != defeat ? kMusicVictory : kMusicDefeat);
    audio->playEffect(result == victory ? kSoundGameFinishSuccess : kSoundGameFinishFailed);
}

// --- scenes ---

void BaseController::runSceneTitle() {
    const ControllerScreens& hooks = screens();
    IntrusivePtr<engine::Scene> scene = hooks.createTitleScene ? hooks.createTitleScene(false) : nullptr;
    if (scene) engine::Director::shared().replaceScene(scene.get());
    else log_once("controller: no title scene yet; the scene stays");
}

void BaseController::runSceneMap() {
    const ControllerScreens& hooks = screens();
    IntrusivePtr<engine::Scene> scene = hooks.createMapScene ? hooks.createMapScene() : nullptr;
    if (scene) engine::Director::shared().replaceScene(scene.get());
    else log_once("controller: no map scene yet; the scene stays");
}

void BaseController::runGameplayOnFirstLaunch(LayerExt* layer) {
    // With the curtain already set, runSceneLoadingLevel neither loads the file, sends "start" nor
    // calls checkLoadingContent; the given layer is used as it is.
    loadingLayer = layer;
    runSceneLoadingLevel(LevelDescriptor(0, GameMode::normal));
}

bool BaseController::ensureLoadingLayer() {
    if (loadingLayer) return true;
    loadingLayer = xmlLoader::load_node<LayerExt>(kLoadingLayerFile);
    if (!loadingLayer) log_once("controller: %s gives no loading curtain; scenes switch without one", kLoadingLayerFile);
    return static_cast<bool>(loadingLayer);
}

void BaseController::runSceneLoadingLevel(const LevelDescriptor& level) {
    const ControllerScreens& hooks = screens();
    IntrusivePtr<engine::Scene> scene = hooks.createLoadLevelScene ? hooks.createLoadLevelScene(level) : nullptr;
    if (!scene) {
        log_once("controller: no level loading scene yet; the level does not load");
        return;
    }
    // Held in a member because the switch happens a second later, after the local pointer is gone.
    loadScene = scene;
    if (!loadingLayer) {
        if (ensureLoadingLayer()) {
            loadingLayer->runEvent("start");
            if (hooks.checkLoadingContent) hooks.checkLoadingContent(loadScene.get(), loadingLayer.get());
        }
    }
    engine::Scene* running = engine::Director::shared().runningScene();
    // The delay needs a curtain inside a running scene to run on. Without either, the switch is
    // made at once.
    if (!loadingLayer || !running) {
        switchToLoadScene();
        return;
    }
    // A node has one parent at a time, so the curtain leaves any earlier one before it is added to
    // the running scene.
    loadingLayer->removeFromParentAndCleanup(true);
    running->addChild(loadingLayer.get(), kCurtainZOrder);
    loadingLayer->runAction(delayThen(1.0f, [this] { switchToLoadScene(); }));
}

void BaseController::switchToLoadScene() {
    if (!loadScene) return;
    if (loadingLayer) {
        // The curtain moves without cleanup because it goes on being used. It joins the loading
        // scene before that scene replaces the running one, so the new scene starts out covered.
        loadingLayer->removeFromParentAndCleanup(false);
        loadScene->addChild(loadingLayer.get());
    }
    engine::Director::shared().replaceScene(loadScene.get());
}

void BaseController::runSceneLevel(const LevelDescriptor& level) {
    const ControllerScreens& hooks = screens();
    IntrusivePtr<engine::Scene> scene = hooks.createGameScene ? hooks.createGameScene(level) : nullptr;
    if (!scene) {
        log_once("controller: no battle scene for the level; the loading scene stays");
        return;
    }
    engine::Director::shared().replaceScene(scene.get());
    if (!loadingLayer) return;
    loadingLayer->removeFromParentAndCleanup(false);
    scene->addChild(loadingLayer.get(), kCurtainZOrder);
    loadingLayer->runEvent("finish");
    // The member is checked again when the second is over, because popSceneLevel may have dropped
    // the curtain in the meantime.
    loadingLayer->runAction(delayThen(1.0f, [this] {
        if (loadingLayer) loadingLayer->removeFromParentAndCleanup(true);
    }));
}

void BaseController::popSceneLevel() {
    engine::Scene* running = engine::Director::shared().runningScene();
    // Without a curtain or a running scene there is nothing to animate, so the trip's members are
    // dropped and the map opens directly, with the same release of sheets and textures as the
    // delayed path.
    if (!ensureLoadingLayer() || !running) {
        loadingLayer = nullptr;
        loadScene = nullptr;
        runSceneMap();
        ImageManager::shared()->unloadReservedPlists();
        engine::TextureCache::shared().removeUnused();
        return;
    }
    loadingLayer->removeFromParentAndCleanup(true);
    running->addChild(loadingLayer.get(), kCurtainZOrder);
    loadingLayer->runEvent("start");
    loadingLayer->runAction(delayThen(3.0f, [this] {
        if (!loadingLayer) return;
        loadingLayer->removeFromParentAndCleanup(true);
        const ControllerScreens& hooks = screens();
        // The map is created only after the three seconds, while the battle is still running
        // beneath. If the hook gives none, the curtain and loading scene are dropped and the
        // battle stays on screen.
        IntrusivePtr<engine::Scene> map = hooks.createMapScene ? hooks.createMapScene() : nullptr;
        if (map) {
            engine::Director::shared().replaceScene(map.get());
            map->addChild(loadingLayer.get());
            loadingLayer->runEvent("finish");
            loadingLayer->runAction(delayThen(1.0f, [this] {
                if (loadingLayer) loadingLayer->removeFromParentAndCleanup(true);
                loadingLayer = nullptr;
                loadScene = nullptr;
            }));
        } else {
            log_once("controller: no map scene yet; the battle stays");
            loadingLayer = nullptr;
            loadScene = nullptr;
        }
        // Comes after the map has been built, so the textures it holds already count as used and
        // are not released.
        ImageManager::shared()->unloadReservedPlists();
        engine::TextureCache::shared().removeUnused();
    }));
}

void BaseController::playAdsToLaunchLevel() {
    AdsPlugin::shared()->watchVideo(
        kAdsObserverId, "NewLaunchLevel",
        [this](bool watched) {
            // A video that was not watched to the end changes nothing. The level is read when this
            // callback runs, not when the video starts, so the grant and the launch both use the
            // level chosen at that moment.
            if (!watched) return;
            // The video pays the launch price in the resource the level costs, which the start takes.
            // The grant is saved before the level loads, as every grant is.
            const auto [resource, amount] = LevelParams::shared()->getPayForLevel(currentLevel);
            ScoreCounter::shared()->addMoney(resource, amount, true);
            UserData::shared()->savePlayer();
            runSceneLoadingLevel(currentLevel);
        },
        [] { engine::Device::shared().messageBox("Please try again later.", "No ads available"); });
}

// --- menu callbacks ---

NodeExt::MenuCallback BaseController::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<BaseController>;
    using Call = Table::Call;
    // Built once, on the first call, and shared by later controllers. The handlers therefore take
    // the controller as an argument, supplied by bind, and must not capture this.
    static const Table table{
        Table::on("open_window_shop", [](BaseController& c, engine::Object*) { c.openWindowShop(mg::Resource::none); }),
        Table::after("open_window_shop:",
                     [](const std::string& item) -> Call {
                         return [item](BaseController& c, engine::Object*) { c.openWindowShop(item, mg::Resource::none); };
                     }),
        Table::on("open_window_towers", [](BaseController& c, engine::Object*) { c.openWindowTowerShop(std::string()); }),
        Table::after("open_window_towers_with_slot:",
                     [](const std::string& rest) -> Call {
                         // The slot is parsed when the callback is bound, not at each press.
                         // "open_window_towers_with_slot:2" gives slot 2, which later picks
                         // equipped[1].
                         const int slot = strTo<int>(rest);
                         return [slot](BaseController& c, engine::Object*) { c.openWindowTowerInSlot(slot); };
                     }),
        Table::on("play", &BaseController::playCurrentLevel),
        Table::on("play_ads", &BaseController::playAdsToLaunchLevel),
        Table::on("sell_tower_for_gems", &BaseController::openWindowSellTowerForGems),
        Table::after("ads_theater:", &BaseController::openWindowTheater),
        Table::after("tester:", &BaseController::startTest),
    };
    return table.bind(this, description);
}

void BaseController::openWindowTowerInSlot(int slot) {
    const ControllerScreens& hooks = screens();
    const std::vector<std::string> equipped = hooks.equippedTowers ? hooks.equippedTowers() : std::vector<std::string>();
    // Slots count from 1, so 0 and negative numbers are refused before the cast to an unsigned
    // type. With 3 towers equipped, slots 1 to 3 pass and 4 is refused. The list is read at each
    // press, so it follows changes of equipment.
    if (slot < 1 || static_cast<size_t>(slot) > equipped.size()) {
        log_once("controller: tower slot %d is not one of the %zu equipped", slot, equipped.size());
        return;
    }
    openWindowTowerShop(equipped[static_cast<size_t>(slot) - 1]);
}

void BaseController::playCurrentLevel() {
    const auto [resource, amount] = LevelParams::shared()->getPayForLevel(currentLevel);
    // Only checks the balance; nothing is taken here. Having exactly the price is enough: 5
    // against a cost of 5 starts the level, and 4 does not.
    if (ScoreCounter::shared()->getMoney(resource) < amount) {
        engine::logTag("game", "play: the level costs %d %s, which the player does not have", amount,
                       ::game::toStr<mg::Resource>(resource).c_str());
        return;
    }
    runSceneLoadingLevel(currentLevel);
}

void BaseController::startTest(const std::string& name) {
    const ControllerScreens& hooks = screens();
    // The name is used without folder or extension: "tester:walk" asks for "dev/tests/walk.xml".
    if (hooks.startTester) hooks.startTester(kTestsFolder + name + ".xml");
    else log_once("controller: no tester yet; '%s' does not start", name.c_str());
}

}  // namespace game
