#pragma once
// The window of the game's one mine, "mine_violet" (type name "window_mine"): what the mine holds and
// how long until it is full, the production and storage of the current and the next level, and four
// buttons: claim, claim twice after a rewarded video, upgrade, and speed a running upgrade up by two
// hours after a rewarded video. Everything it shows comes from its node file; the nodes it fills are
// found by name ("time", "progress_value", "collected", "level") and by path ("level/production/
// current/count", "level/production/next/count", "level/storage/current/count",
// "level/storage/next/count", "buttons/upgrade" with "normal/cost", "buttons/claim",
// "buttons/claim_x2", "buttons/rate_upgrade" with "normal/left_time"); a node that is missing, or is
// not of the kind it needs (a label, a progress timer), is left out.
//
// It works on the mine of the controller's current user model, looked up at each use. The layout
// decides what can be pressed: the buttons follow the mine's state every frame. After a claim, a
// paid upgrade or a speed-up the user data is saved. While a video request waits, the blocking layer
// covers the window for at most 30 seconds; an answer that comes after the window is gone reaches
// nobody. Blurred while covered (property "useblur"). Engine thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "core/IntrusivePtr.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "framework/LayerBlur.h"
#include "framework/LayerExt.h"
#include "player/mg/DataMine.h"
#include "player/mg/ModelUser.h"
#include "player/mg/Notifier.h"

namespace game {

class WindowMine : public LayerExt, public LayerBlur {
public:
    static constexpr const char* kMine = "mine_violet";
    static constexpr const char* kNothingToClaimFile = "ini/dialogs/nothing_to_claim.xml";
    static constexpr const char* kBlockIcon = "images/loading.png";
    static constexpr const char* kClaimPlacement = "mine_x2";
    static constexpr const char* kSpeedUpPlacement = "mine_upgrade";
    // What a watched speed-up video takes off the running upgrade.
    static constexpr int64_t kSpeedUpSeconds = 7200;
    static constexpr float kVideoWaitSeconds = 30.0f;

    TDG_CREATE_FUNC(WindowMine)
    WindowMine();
    ~WindowMine() override;

    // The window's init, the blur's listeners, the per-frame update, the blocking layer, and the
    // mine's change notifications of the current user model.
    bool init() override;
    // The children's part, then the nodes it fills, then onChanged(). Safe to run again.
    void onLoaded() override;
    // "claim", "claim_x2", "upgrade", "rate_upgrade" (exactly); everything else as for any window.
    MenuCallback get_callback_by_description(const std::string& description) override;
    // Every frame: onChangeTime().
    void update(float dt) override;

    // What changes with time: the time to full, the progress, what is collected, and which buttons
    // show (with the upgrade's time left while one runs).
    void onChangeTime();
    // Everything: onChangeTime(), then the production and storage of this level and the next, the
    // upgrade price and the level text "LEVEL N" (N counted from 1).
    void onChanged();

    // Credits what is collected; with nothing collected, the dialog kNothingToClaimFile instead.
    void claim();
    // The same dialog with nothing collected; otherwise a rewarded video, and twice what is collected
    // once it was watched.
    void claim_x2();
    // Pays the upgrade to the next level; a shortage opens the shop through the controller.
    void upgrade();
    // A rewarded video, and kSpeedUpSeconds off the running upgrade once it was watched.
    void rateUpgrade();

    // Blurred while covered, that is while not running.
    bool isBlurActive() override;
    void visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;
    void visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;

    const char* kindName() const override { return "WindowMine"; }

private:
    // The controller's user model and its mine, when both exist and the mine's level is one of its
    // record's; otherwise false (logged once).
    struct Mine {
        mg::ModelUser* user = nullptr;
        mg::SystemMine* system = nullptr;
        const mg::DataMine* data = nullptr;
        int32_t level = 0;
        const mg::DataMineLevel* current = nullptr;
        // Null at the last level.
        const mg::DataMineLevel* next = nullptr;
    };
    static bool findMine(Mine& mine);

    void showNothingToClaim();
    // Listens for the one answer to a rewarded video of the placement, under the window's object id;
    // the reward runs only when the video was watched to the end and the window still exists.
    void requestVideo(const std::string& placement, std::function<void()> reward);
    void stopListeningForVideo();
    void subscribeChanged();
    void unsubscribeChanged();

    // Null nodes and nodes that are not labels are left alone.
    // As findNodeWithName, but never the window itself: a member holding it would keep the window
    // alive for ever (a window file may give the window one of the names it looks for).
    engine::Node* namedBelow(const std::string& name);
    static void setLabel(const IntrusivePtr<engine::Node>& node, const std::string& text);
    static void show(const IntrusivePtr<engine::Node>& node, bool visible);

    IntrusivePtr<engine::Node> timeText;
    IntrusivePtr<engine::ProgressTimer> progress;
    IntrusivePtr<engine::Node> collectedText;
    IntrusivePtr<engine::Node> levelText;
    IntrusivePtr<engine::Node> productionNow;
    IntrusivePtr<engine::Node> productionNext;
    IntrusivePtr<engine::Node> storageNow;
    IntrusivePtr<engine::Node> storageNext;
    IntrusivePtr<engine::Node> upgradeButton;
    IntrusivePtr<engine::Node> claimButton;
    IntrusivePtr<engine::Node> claimX2Button;
    IntrusivePtr<engine::Node> speedUpButton;
    IntrusivePtr<engine::Node> upgradeCost;
    IntrusivePtr<engine::Node> upgradeTimeLeft;

    // The notifier subscribed to, kept so that the subscription is dropped from the same one even
    // after the controller has replaced its model.
    IntrusivePtr<mg::Notifier> notifier;
    // The window's id on the notifier's "changed" channel.
    const int32_t subscriberId;
};

}  // namespace game
