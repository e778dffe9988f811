/*
 * Runs the title screen: it builds its nodes from a description, does the start-up work as a
 * sequence of jobs, and turns menu names into callbacks. The frame update steps the jobs and
 * copies their progress and the play services' state into labels. The main menu stays disabled
 * until a late job enables it; a screen made without jobs enables it at once. Nodes are looked up
 * by path, and an absent label or panel is passed over. Test devices also get a developer menu,
 * whose nodes follow test mode.
 */
#include "app/MainGS.h"

#include <cmath>

#include "app/ABTest.h"
#include "core/Config.h"
#include "core/DebugIDs.h"
#include "core/ImageManager.h"
#include "core/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/menu/LabelMenuItem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/TextProtocol.h"
#include "framework/Macros.h"
#include "framework/ParamCollection.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/Achievements.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreByTime.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "services/Amplitude.h"
#include "services/PlayServises.h"
#include "services/Utils.h"

namespace game {

namespace {

constexpr char kTag[] = "title";
constexpr int kTapsBeforeSwitch = 10;

[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().createTitleScene = [](bool withJobs) { return MainGS::scene(withJobs); }, true);

void showChild(NodeExt* owner, const char* path, bool visible) {
    if (engine::Node* node = owner->getChildByPath(path)) node->setVisible(visible);
}

// A null node fails the cast too, so callers pass the result of a lookup without testing it.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextProtocol*>(node)) label->setString(text);
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

// The fuel switch: the A/B value "DisbleFuel" (empty reads as false) turns fuel off for the run.
void applyFuelSwitch() {
    const bool disabled = strTo<bool>(ABTest::shared()->getStringValue().getValue("DisbleFuel"));
    Config::shared()->params.set("useFuel", yesNo(!disabled));
    Macros::set("use_fuel", yesNo(!disabled));
    Macros::set("unuse_fuel", yesNo(disabled));
}

void sendStatistic(const std::string& name, std::initializer_list<std::pair<const char*, std::string>> values) {
    ParamCollection event;
    event.set("event", name);
    for (const auto& [key, value] : values) event.set(key, value);
    AdsPlugin::shared()->sendStatistic_(event);
}

engine::LabelMenuItem* devItem(const std::string& text, float scale, engine::MenuItem::Callback callback) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 14);
    label->setColor(engine::Color3B::Black);
    engine::LabelMenuItem* item = engine::LabelMenuItem::create(label, std::move(callback));
    item->setScale(scale);
    return item;
}

}  // namespace

IntrusivePtr<engine::Scene> MainGS::scene(bool withJobs) {
    IntrusivePtr<MainGS> layer = MainGS::create(withJobs);
    if (!layer) return nullptr;
    IntrusivePtr<SmartScene> scene = SmartScene::create(static_cast<engine::Layer*>(layer.get()));
    if (!scene) return nullptr;
    scene->setName("TitleScene");
    return scene;
}

// One count for the whole run, shared by every title screen and not reset when a screen goes.
int& MainGS::switchTaps() {
    static int taps = 0;
    return taps;
}

bool MainGS::init(bool withJobs) {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    // The logo's sheet is registered before the description is loaded, so that nodes made from the
    // description can use its frames.
    ImageManager::shared()->load_plist("images/logo.plist", "logo");
    NodeExt::load(kFolder, kFile);
    mainMenu = IntrusivePtr<engine::Menu>(dynamic_cast<engine::Menu*>(getChildByPath("mainmenu")));
    if (mainMenu) mainMenu->setEnabled(false);
    else engine::logTag(kTag, "%s/%s has no menu \"mainmenu\"", kFolder, kFile);
    runEvent("oncreate");
    runEvent(Config::shared()->get<bool>("hideMainLogo") ? "showTitle" : "showLogo");
    showChild(this, "menupromo", true);
    showChild(this, "playservices", true);
    setKeyDispatcherBackButton(this);
    // Has to follow the lines above: createDevMenu ends in showDevNodes, which sets "playservices"
    // again, so on a test device that node follows test mode instead of staying visible.
    if (isTestDevice()) createDevMenu();
    if (withJobs) {
        createJobs();
    } else {
        runEvent("resourcesloaded");
        if (mainMenu) mainMenu->setEnabled(true);
        displayABTests();
    }
    scheduleUpdate();
    // A player with no completed level sees the loading layer. The "menu ready" job leaves it up
    // for such a player, and the "first game" job hands it to the controller.
    if (UserData::shared()->level_getCompleteCount() == 0) showChild(this, "loading_layer", true);
    return true;
}

void MainGS::onEnter() {
    LayerExt::onEnter();
    AudioEngine::shared()->playMusic("##music_mainmenu##", true);
}

void MainGS::disappearance() { engine::Director::shared().end(); }

void MainGS::update(float dt) {
    // The jobs are stepped before the progress is read, so the bar includes this frame's work. The
    // sequence is kept after its last job, and the label then stays at the final value.
    if (jobs) jobs->update(dt);
    showLoadPropgress();
    setText(getChildByPath("playservices/status"), PlayServises::isConnected() ? "Connected" : "Not Connected");
    setText(getChildByPath("playservices/sync_status"), PlayServises::isSyncProcess() ? "Sync in process..." : "");
}

void MainGS::visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    // Calls LayerExt::visit and not visit, which would lead into visitWithBlur again while blur is
    // on.
    LayerExt::visit(renderer, transform, flags);
}

void MainGS::visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    if (getIsUseBlur()) visitWithBlur(renderer, transform, flags);
    else LayerExt::visit(renderer, transform, flags);
}

void MainGS::runGame() { BaseController::shared()->runSceneMap(); }

// --- start-up jobs ---

void MainGS::createJobs() {
    // The jobs are added in the order their dependencies need. Several callbacks hold a plain
    // pointer to this layer; the layer also holds the sequence and steps it from update, so the
    // sequence must not be handed to anything that outlives the layer.
    jobs = make_intrusive<JobSequence>();
    UserData* store = UserData::shared();
    if (store->get<bool>("signInPlayservices", false)) jobs->add(make_intrusive<JobInitializePlayServices>().get());

    // Written before any job runs: a crash while loading does not repeat the first launch's reports.
    const bool firstLaunch = store->get<bool>("first_launch", true);
    // The flag is read before this write and copied into the later jobs; reading the store again
    // from a job would give "no" even on a first launch.
    store->write_string("first_launch", "no");

    auto callback = [this](const char* label, std::function<void()> function) {
        jobs->add(make_intrusive<JobCallback>(std::move(function), label).get());
    };
    callback("A/B tests", [] { xmlLoader::addPrepareXmlService(ABTest::shared()); });
    jobs->add(make_intrusive<JobWaitTenjinSource>().get());
    jobs->add(make_intrusive<JobInitializeFirebase>().get());
    callback("A/B display", [this] { displayABTests(); });
    // Before the level table is made: the levels' prices follow "useFuel".
    callback("fuel switch", [] { applyFuelSwitch(); });
    jobs->add(make_intrusive<JobInitializeModel>().get());
    // The install version is written on a first launch only, the current one on every start with
    // jobs. Installed with version code 120 and later updated to 130, the store holds "120" and
    // "130".
    callback("first-launch analytics", [firstLaunch] {
        UserData* data = UserData::shared();
        const std::string version = std::to_string(Utils::getAppVersionCode());
        if (firstLaunch) {
            ParamCollection event;
            event.set("event", "FirstStart");
            amplitude::logEvent(event);
            ABTest::shared()->sendToAmplitude();
            sendStatistic("revenue", {{"level", "0"}, {"valid", "none"}, {"default_price", "0.0"}, {"pid", "initial"}});
            data->write_string("app_version_install", version);
        }
        data->write_string("app_version_current", version);
    });
    // The list was filled by loadXmlEntity while init loaded the description; jobs made before
    // that load would get an empty one.
    jobs->add(make_intrusive<JobLoadResources>(atlases).get());
    callback("tables", [] {
        LevelParams::shared();
        ScoreCounter::shared();
        ScoreByTime::shared();
    });
    callback("achievements", [] { Achievements::shared(); });
    // The source values are read when the job runs, not when it is added, so whatever earlier jobs
    // put in the store is included.
    callback("attribution analytics", [firstLaunch] {
        if (!firstLaunch) return;
        UserData* data = UserData::shared();
        ABTest* ab = ABTest::shared();
        sendStatistic("initial", {{"test_name", ab->getRemoteTest()},
                                  {"test_variant", ab->getRemoteVariant()},
                                  {"source", data->get_string("source")},
                                  {"source_network", data->get_string("source_network")}});
    });
    callback("menu ready", [this] {
        runEvent("resourcesloaded");
        if (UserData::shared()->level_getCompleteCount() > 0) showChild(this, "loading_layer", false);
        if (mainMenu) mainMenu->setEnabled(true);
    });
    callback("first game", [this] {
        // The hook may be unset. When it is set and returns true, it takes the launch over and the
        // first game is not started.
        const auto& checkLaunch = BaseController::screens().checkTesterLaunch;
        if (checkLaunch && checkLaunch()) return;
        if (UserData::shared()->level_getCompleteCount() > 0) return;
        BaseController::shared()->runGameplayOnFirstLaunch(dynamic_cast<LayerExt*>(getChildByPath("loading_layer")));
    });
}

void MainGS::showLoadPropgress() {
    if (!jobs) return;
    const int total = jobs->getTotalProgress();
    // Guards the division below. Multiplying by 100.0 first keeps the fraction until floor: 7 of
    // 12 gives 58.33, shown as 58.
    if (total <= 0) return;
    const int percent = static_cast<int>(std::floor(jobs->getCurrentProgress() * 100.0 / total));
    setText(getChildByPath("load_progress"), "Loading... " + std::to_string(percent) + "%");
    auto* bar = dynamic_cast<engine::ProgressTimer*>(getChildByPath("loading_layer/progress"));
    if (!bar) return;
    bar->setPercentage(static_cast<float>(percent));
    engine::Node* blik = bar->childByName("blik");
    if (!blik) return;
    const engine::Size size = bar->sprite() ? bar->sprite()->contentSize() : engine::Size();
    // The blik sits at the bar's filled edge: at 50 percent of a sprite 400 wide, x is 200, at
    // half the height. It is hidden near both ends, so 5 and 95 do not show it. A bar without a
    // sprite counts as size zero.
    blik->setPosition(engine::Vec2(percent / 100.0f * size.width, size.height / 2));
    blik->setVisible(percent >= 6 && percent <= 94);
}

// --- A/B display ---

void MainGS::displayABTests() {
    engine::Node* tests = getChildByPath("abtests/tests");
    if (!tests) return;
    int k = 0;
    // Labels are the children named "0", "1" and so on. The number grows only for lines that are
    // shown, so a skipped line leaves no gap: for A, a "TowersConfig" line and B, A goes to "0"
    // and B to "1". Lines beyond the last label are dropped by setText.
    for (const std::string& line : ABTest::shared()->getValues()) {
        if (line.rfind("TowersConfig", 0) == 0) continue;
        setText(tests->childByName(std::to_string(k)), line);
        ++k;
    }
    // Laid out last, when the labels have their new texts.
    xmlLoader::setProperty(tests, std::string("layout"), "auto_size");
}

void MainGS::regenerateABTests() {
    // Only the labels are refreshed here; the fuel switch was applied by a start-up job and is not
    // applied again.
    ABTest::shared()->regenerate();
    displayABTests();
}

// --- callbacks ---

void MainGS::pushWindow(IntrusivePtr<LayerExt> window) {
    auto* scene = dynamic_cast<SmartScene*>(engine::Director::shared().runningScene());
    if (!window || !scene) return;
    scene->pushLayer(window.get(), true);
}

// Names are compared exactly, except for the "openurl:" prefix, and an unknown name gives a null
// callback. Some callbacks hold a plain pointer to this screen, so they must not be called after
// it is gone.
NodeExt::MenuCallback MainGS::get_callback_by_description(const std::string& description) {
    static const std::string kOpenUrl = "openurl:";
    if (description == "pushGame") return [this](engine::Object*) { runGame(); };
    if (description == "exit") return [](engine::Object*) { engine::Director::shared().end(); };
    if (description == "about" || description == "settings") {
        const bool about = description == "about";
        return [this, about](engine::Object*) {
            // The hooks are read at each tap, so one registered after the menu was built still
            // counts. With no hook, an empty layer named after the window is pushed.
            const ControllerScreens& hooks = BaseController::screens();
            const auto& make = about ? hooks.createAbout : hooks.createTitleSettings;
            IntrusivePtr<LayerExt> window;
            if (make) {
                // The settings dialog's relative paths are the title screen's.
                xmlLoader::DirectoryBooking booking(about ? nullptr : this);
                // The booking lasts to the end of this block, so it covers the whole making of the
                // window.
                window = make();
                // A window that cannot be made is not shown.
                if (!window) return;
            } else {
                window = LayerExt::create();
                window->setName(about ? "about" : "settings");
            }
            pushWindow(window);
        };
    }
    if (description == "privacyPolice")
        return [](engine::Object*) { engine::Device::shared().openUrl(Config::shared()->get("linkToPrivacyPolice")); };
    if (description.rfind(kOpenUrl, 0) == 0) {
        // What follows the prefix is a configuration key, not an address: "openurl:promo" looks up
        // "promo". The link is looked up once, when the callback is made, while the privacy link
        // above is read at each tap. The statistic carries the key.
        const std::string key = description.substr(kOpenUrl.size());
        const std::string link = Config::shared()->get(key);
        return [key, link](engine::Object*) {
            sendStatistic("promo_button", {{"link", key}});
            engine::Device::shared().openUrl(link);
        };
    }
    if (description == "ab") return [this](engine::Object*) { regenerateABTests(); };
    if (description == "signIn") return [](engine::Object*) { PlayServises::signIn(); };
    if (description == "signOut") return [](engine::Object*) { PlayServises::signOut(); };
    if (description == "load") return [](engine::Object*) { PlayServises::CloudUserData::load(); };
    if (description == "save") return [](engine::Object*) { UserData::shared()->save(PlayServises::isConnected()); };
    return nullptr;
}

bool MainGS::loadXmlEntity(const std::string& tag, pugi::xml_node& xml) {
    if (tag != "resources") return LayerExt::loadXmlEntity(tag, xml);
    // A texture without a "path" is passed over. An atlas is left out only when "lazy" reads as
    // true; without the attribute it joins the list that the start-up jobs load.
    for (pugi::xml_node t : xml.child("textures").children())
        if (t.attribute("path")) textures.emplace_back(t.attribute("path").value());
    for (pugi::xml_node a : xml.child("atlases").children()) {
        if (strTo<bool>(a.attribute("lazy").as_string("no"))) continue;
        atlases.emplace_back(a.attribute("path").as_string(), a.attribute("name").as_string());
    }
    return true;
}

// --- developer menu ---

void MainGS::createDevMenu() {
    devMenu = IntrusivePtr<engine::Menu>(engine::Menu::create());
    devMenu->setPosition(engine::Vec2::Zero);
    addChild(devMenu.get(), 1);

    engine::MenuItem* toggle = devItem("^_^", 5, [this](engine::Object*) { onDevSwitch(); });
    toggle->setPosition(engine::Vec2(0, 768));
    switcher = IntrusivePtr<engine::Menu>(engine::Menu::createWithItems({toggle}));
    switcher->setName("switcher");
    switcher->setPosition(engine::Vec2::Zero);
    addChild(switcher.get(), 1);

    const engine::Size visible = engine::Director::shared().visibleSize();
    engine::MenuItem* clear = devItem("clear UD", 2, [](engine::Object*) {
        // The run ends right after the clearing, so the next one starts from the cleared data.
        UserData::shared()->clear();
        engine::Director::shared().end();
    });
    clear->setPosition(engine::Vec2(visible.width - 120, visible.height - 60));
    devMenu->addChild(clear);
    engine::MenuItem* upgrades = devItem("Clear Upgrades", 2, [](engine::Object*) {
        const auto& newUser = BaseController::screens().runNewUserCommand;
        if (newUser) newUser();
        else engine::logTag(kTag, "no test harness: the upgrades stay");
    });
    upgrades->setPosition(engine::Vec2(visible.width - 120, visible.height - 120));
    devMenu->addChild(upgrades);

    engine::Label* version = engine::Label::createWithSystemFont(Utils::getAppVersion(), "Arial", 20);
    version->setAnchorPoint(engine::Vec2(0, 1));
    version->setPosition(engine::Vec2(engine::Director::shared().visibleOrigin().x,
                                      engine::Director::shared().visibleOrigin().y + visible.height - 10));
    version->enableShadow(engine::Color4B::Black, engine::Size(2, -2));
    devMenu->addChild(version);
    showDevNodes();
}

void MainGS::showDevNodes() {
    const bool on = isTestModeActive();
    // The switcher is made transparent, not invisible like the other nodes, so that it stays in
    // place for the taps that turn test mode on again.
    if (switcher) switcher->setOpacity(on ? 255 : 0);
    if (devMenu) devMenu->setVisible(on);
    showChild(this, "abtests", on);
    showChild(this, "test", on);
    showChild(this, "playservices", on);
}

void MainGS::onDevSwitch() {
    // The count goes on from earlier title screens: after ten taps on one, the first tap on the
    // next is the eleventh and turns test mode on. Taps one to nine of a run change nothing.
    int& taps = switchTaps();
    ++taps;
    if (taps < kTapsBeforeSwitch) return;
    // The tenth tap switches test mode off, the eleventh on, and so on.
    setTestModeActive((taps - kTapsBeforeSwitch) % 2 == 1);
    showDevNodes();
}

}  // namespace game
