/*
 * Shows the state of one mine and turns four buttons into requests on its model. onLoaded finds
 * the nodes to fill; onChangeTime then rewrites the clock-driven ones every frame, and onChanged
 * adds the level-dependent ones after loading and on each model notification. No mine pointer is
 * kept between calls: findMine resolves user, record and level anew, also when a video answer
 * arrives later. The window registers itself with the model's notifier and, during a video
 * request, with the ads service; the destructor withdraws from both.
 */
#include "player/WindowMine.h"

#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "core/ObServer.h"
#include "core/TimeTexts.h"
#include "framework/ScreenCallbacks.h"
#include "player/BaseController.h"
#include "player/UserData.h"
#include "player/mg/Resource.h"
#include "services/AdsPlugin.h"
#include "widgets/DialogLayer.h"

namespace game {

WindowMine::WindowMine() : subscriberId(allocateSubscriberId()) {}

WindowMine::~WindowMine() {
    // A window still held at process exit may outlive the ads service; then there is nothing to leave.
    if (AdsPlugin::isLive()) stopListeningForVideo();
    // No check for a live controller is needed here: the window holds its own reference to the
    // notifier.
    unsubscribeChanged();
}

bool WindowMine::init() {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    // Updates may start before onLoaded has found the nodes; setLabel, show and the progress check
    // skip null ones.
    scheduleUpdate();
    initBlockLayer(kBlockIcon);
    subscribeChanged();
    return true;
}

void WindowMine::subscribeChanged() {
    mg::ModelUser* user = BaseController::shared()->getUser();
    // Without a notifier the member stays null, so unsubscribeChanged has nothing to do. The
    // per-frame update still looks the mine up by itself.
    if (!user || !user->notifier) {
        log_once("mine window: no user model to follow; the window shows what it finds when it draws");
        return;
    }
    notifier = user->notifier;
    // A strong reference in the listener would close a ring, window to notifier to listener to
    // window, and the destructor that unsubscribes would never run.
    engine::WeakPtr<WindowMine> self(this);
    notifier->changed.add(subscriberId, [self] {
        if (IntrusivePtr<WindowMine> window = lock(self)) window->onChanged();
    });
}

void WindowMine::unsubscribeChanged() {
    if (notifier) notifier->changed.remove(subscriberId);
    // Cleared so that a second call does nothing.
    notifier = nullptr;
}

void WindowMine::onLoaded() {
    LayerExt::onLoaded();
    timeText = namedBelow("time");
    // The cast gives null for a missing node as well as for one of another kind; onChangeTime
    // tests for that.
    progress = dynamic_cast<engine::ProgressTimer*>(namedBelow("progress_value"));
    collectedText = namedBelow("collected");
    levelText = namedBelow("level");
    productionNow = getChildByPath("level/production/current/count");
    productionNext = getChildByPath("level/production/next/count");
    storageNow = getChildByPath("level/storage/current/count");
    storageNext = getChildByPath("level/storage/next/count");
    upgradeButton = getChildByPath("buttons/upgrade");
    claimButton = getChildByPath("buttons/claim");
    claimX2Button = getChildByPath("buttons/claim_x2");
    speedUpButton = getChildByPath("buttons/rate_upgrade");
    // These two paths start at buttons found above, so they must be resolved after them.
    upgradeCost = getNodeByPath(upgradeButton.get(), "normal/cost");
    upgradeTimeLeft = getNodeByPath(speedUpButton.get(), "normal/left_time");
    onChanged();
}

engine::Node* WindowMine::namedBelow(const std::string& name) {
    // Direct children are tried before any subtree. If the first child contains a "time" deeper
    // down and the second child is itself named "time", the second child is the result.
    for (engine::Node* child : children())
        if (child->name() == name) return child;
    for (engine::Node* child : children())
        if (engine::Node* hit = findNodeWithName(child, name)) return hit;
    return nullptr;
}

NodeExt::MenuCallback WindowMine::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<WindowMine>;
    // Built once and shared by all windows of this type: it holds only method pointers, and bind
    // supplies the instance.
    static const Table table{
        Table::on("claim", &WindowMine::claim),
        Table::on("claim_x2", &WindowMine::claim_x2),
        Table::on("upgrade", &WindowMine::upgrade),
        Table::on("rate_upgrade", &WindowMine::rateUpgrade),
    };
    if (MenuCallback callback = table.bind(this, description)) return callback;
    return LayerExt::get_callback_by_description(description);
}

void WindowMine::update(float) { onChangeTime(); }

// Fills the struct step by step, so after false it may be partly set; its pointers are to be used
// only after true, and only within the current call.
bool WindowMine::findMine(Mine& mine) {
    mine.user = BaseController::shared()->getUser();
    mine.system = mine.user ? mine.user->system_mine.get() : nullptr;
    if (!mine.system) {
        log_once("mine window: the player has no mines yet; nothing is shown or done");
        return false;
    }
    // Looked up with find, since indexing the map would insert an empty entry for a missing mine.
    auto it = mine.system->models.find(kMine);
    if (it == mine.system->models.end() || !it->second || !it->second->data) {
        log_once("mine window: the game data defines no '%s'; nothing is shown or done", kMine);
        return false;
    }
    mine.data = it->second->data;
    mine.level = it->second->level;
    const auto& levels = mine.data->levels;
    // The level is an index from 0. With five levels, 0 to 4 pass and 5 is refused.
    if (mine.level < 0 || static_cast<size_t>(mine.level) >= levels.size()) {
        log_once("mine window: '%s' is at level %d, which its data lacks; nothing is shown or done", kMine, mine.level);
        return false;
    }
    mine.current = &levels[static_cast<size_t>(mine.level)];
    const size_t nextIndex = static_cast<size_t>(mine.level) + 1;
    // With five levels, level 4 gives nextIndex 5, which equals the size, so next is null and the
    // upgrade button is hidden.
    mine.next = nextIndex < levels.size() ? &levels[nextIndex] : nullptr;
    return true;
}

void WindowMine::onChangeTime() {
    Mine mine;
    if (!findMine(mine)) return;
    setLabel(timeText, formatTimeDurationShort(mine.system->get_lefttime_to_full(mine.user, mine.data)));
    if (progress) progress->setPercentage(static_cast<float>(mine.system->get_progress(mine.user, mine.data)));
    setLabel(collectedText, toStr<int>(mine.system->get_collected(mine.user, mine.data)) + "/" +
                                toStr<int>(mine.current->capacity));
    // Both branches set all four buttons, so a switch between the states leaves nothing over from
    // the other one. While an upgrade runs, neither claim button can be pressed.
    if (mine.system->is_upgrade(mine.user, mine.data)) {
        show(upgradeButton, false);
        show(claimButton, false);
        show(claimX2Button, false);
        show(speedUpButton, true);
        setLabel(upgradeTimeLeft, formatTimeDurationShort(mine.system->get_lefttime_to_upgrade(mine.user, mine.data)));
    } else {
        show(upgradeButton, mine.next != nullptr);
        show(claimButton, true);
        show(claimX2Button, true);
        show(speedUpButton, false);
    }
}

void WindowMine::onChanged() {
    onChangeTime();
    Mine mine;
    if (!findMine(mine)) return;
    // The current production is asked of the system, while the next level's figure is read
    // straight from its record.
    setLabel(productionNow, toStr<int>(mine.system->get_productivity(mine.data, mine.level)));
    setLabel(storageNow, toStr<int>(mine.current->capacity));
    if (mine.next) {
        setLabel(productionNext, toStr<int>(mine.next->productivity));
        setLabel(storageNext, toStr<int>(mine.next->capacity));
        // The price stands in the record of the level being left, not in that of the level being
        // bought.
        auto price = mine.current->price_upgrade.find(mg::Resource::Crystals);
        if (price != mine.current->price_upgrade.end()) {
            setLabel(upgradeCost, toStr<int>(price->second));
        } else {
            log_once("mine window: level %d of '%s' has no Crystals price; the cost text is left as it is", mine.level,
                     kMine);
        }
    } else {
        show(IntrusivePtr<engine::Node>(getChildByPath("level/production/next")), false);
        show(IntrusivePtr<engine::Node>(getChildByPath("level/storage/next")), false);
    }
    // Level index 0 reads "LEVEL 1".
    setLabel(levelText, "LEVEL " + toStr<int>(mine.level + 1));
}

void WindowMine::claim() {
    Mine mine;
    if (!findMine(mine)) return;
    // A clock set back before the last claim gives a negative amount: nothing to claim either.
    if (mine.system->get_collected(mine.user, mine.data) > 0) {
        // The claim comes before the save, so that the files written already contain it. The last
        // argument asks for the single amount; claim_x2 passes true.
        mine.system->request_claim(mine.user, mine.data, false);
        UserData::shared()->savePlayer();
    } else {
        showNothingToClaim();
    }
}

void WindowMine::claim_x2() {
    Mine mine;
    if (!findMine(mine)) return;
    // Tested before the video starts, so that nobody watches one for an empty mine.
    if (mine.system->get_collected(mine.user, mine.data) <= 0) {
        showNothingToClaim();
        return;
    }
    // The reward captures nothing and looks the mine up again: the user model may have been
    // replaced while the video ran, and pointers from before it could dangle.
    requestVideo(kClaimPlacement, [] {
        Mine now;
        if (!findMine(now)) return;
        now.system->request_claim(now.user, now.data, true);
        UserData::shared()->savePlayer();
    });
}

void WindowMine::upgrade() {
    Mine mine;
    if (!findMine(mine)) return;
    // A refused request skips the save.
    if (mine.system->request_upgrade(mine.user, mine.data)) UserData::shared()->savePlayer();
}

void WindowMine::rateUpgrade() {
    requestVideo(kSpeedUpPlacement, [] {
        Mine now;
        if (!findMine(now)) return;
        now.system->request_rate_upgrade(now.data, kSpeedUpSeconds);
        UserData::shared()->savePlayer();
    });
}

void WindowMine::showNothingToClaim() { DialogLayer::createAndRun(kNothingToClaimFile, nullptr); }

void WindowMine::requestVideo(const std::string& placement, std::function<void()> reward) {
    // The lists may still call a listener removed while they are raised, so each one holds the
    // window weakly.
    engine::WeakPtr<WindowMine> self(this);
    // Pushed before the request, so that an answer given during the watchVideo call already finds
    // a layer to pop.
    pushBlockLayer(true, kVideoWaitSeconds);
    AdsPlugin::shared()->watchVideo(
        objectId(), placement,
        [self, reward](bool watched) {
            // The lock also keeps the window alive until the callback ends, even if popping the
            // layer or the reward releases the last other reference.
            IntrusivePtr<WindowMine> window = lock(self);
            if (!window) return;
            window->popBlockLayer();
            if (watched) reward();
        },
        [self] {
            if (IntrusivePtr<WindowMine> window = lock(self)) window->popBlockLayer();
        });
}

// Uses the same object id under which requestVideo registered.
void WindowMine::stopListeningForVideo() { AdsPlugin::shared()->stopWatchingVideo(objectId()); }

void WindowMine::setLabel(const IntrusivePtr<engine::Node>& node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node.get())) {
        // onChangeTime comes here every frame, so an unchanged text is not set again.
        if (label->string() != text) label->setString(text);
    }
}

void WindowMine::show(const IntrusivePtr<engine::Node>& node, bool visible) {
    if (node) node->setVisible(visible);
}

bool WindowMine::isBlurActive() { return !isOnStage(); }

void WindowMine::visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    // Names the base method explicitly: the virtual visit would take the blur branch again instead
    // of drawing the content.
    LayerExt::visit(renderer, transform, flags);
}

void WindowMine::visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    if (getIsUseBlur()) visitWithBlur(renderer, transform, flags);
    else LayerExt::visit(renderer, transform, flags);
}

}  // namespace game
