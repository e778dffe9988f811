#pragma once
// The bonus upgrade window (type name "window_upgrade_bonuses"): every bonus item with an upgrade
// path in a scroll view, one row per item with a slot per step, where the player unlocks an item and
// buys its next step with Violet, and a panel with the picture, name and effect of the selected step.
//
// Everything it shows comes from its node file. It fills, found by name below the window: the scroll
// view "scroll" (a "ui_scroll"), in it one row per item named after the item with the children
// "levels" (slots "1", "2", ... each with a "price_layout" holding the label "value") and "unlock"
// ("label", "price_layout/value"); the label "score_violet"; the panel nodes "upgrade_icon",
// "bonus_name", "bonus_desc"; and the buy button "upgrade" with "normal/price_layout/value". A node
// that is missing is left out; an item without a row takes no row position.
//
// The slots tell their state through their events: "upgraded" or "not_upgraded" at every redraw,
// then "can_upgrade" on the next step to buy when the player has its Violet, then "selected" on the
// selected slot. A step bought runs "on_upgrade" on its slot.
//
// It works on the bonus-upgrade system of the controller's user model and redraws whenever a step is
// bought or the player's Violet changes. Engine thread only.

#include <cstdint>
#include <string>

#include "core/IntrusivePtr.h"
#include "framework/LayerExt.h"
#include "framework/ParamCollection.h"
#include "player/mg/ModelBonusUpgrade.h"
#include "player/mg/Notifier.h"
#include "player/mg/SystemBonusUpgrade.h"

namespace game {

class WindowUpgradeBonuses : public LayerExt {
public:
    // Size of the scroll view's inner container: this width, and this height per bonus item.
    static constexpr float kInnerWidth = 990;
    static constexpr float kItemHeight = 208;
    // Row r sits at the container's height - kFirstRowOffset - r x kRowStep.
    static constexpr float kFirstRowOffset = 96;
    static constexpr float kRowStep = 200;
    // With this many rows or fewer the scroll view takes no touches.
    static constexpr size_t kRowsWithoutScrolling = 3;

    TDG_CREATE_FUNC(WindowUpgradeBonuses)
    WindowUpgradeBonuses();
    ~WindowUpgradeBonuses() override;

    // The window's init, then the bonus_upgraded channel of the user model and the Violet listener.
    bool init() override;
    // The children's part, then onModelChanged().
    void onLoaded() override;
    // "name:show_info,bonus:ITEM,level:N" selects step N (from 1) of the item and redraws;
    // "name:unlock,bonus:ITEM" unlocks the item; "upgrade" buys the next step of the selected item.
    // Everything else as for any window. The callables hold the window weakly.
    MenuCallback get_callback_by_description(const std::string& description) override;

    // Redraws everything from the model.
    void onModelChanged();
    // The selection, kept only when it names an existing step (counted from 1) of an item the model
    // knows. Anything else leaves the selection as it was (logged once): the panel always shows a
    // step that exists.
    void select(const std::string& bonus, int level);
    // Pays the unlock price; on success saves and redraws. A shortage has told the controller, which
    // opens the shop.
    void unlock(const std::string& name);
    // Buys the next step of the selected item; on success saves and runs "on_upgrade" on the selected
    // slot. The redraw comes from the model's notification.
    void upgrade();

    const std::string& getSelectedBonus() const { return selectedBonus; }
    int getSelectedLevel() const { return selectedLevel; }

    const char* kindName() const override { return "WindowUpgradeBonuses"; }

private:
    // The callbacks' forms with a parameter line.
    void showInfo(const ParamCollection& params);
    void unlockNamed(const ParamCollection& params);
    // The controller's bonus-upgrade system; null (logged once) without a user model.
    mg::SystemBonusUpgrade* system() const;
    // The row of the item: below the scroll view when there is one, else below the window.
    engine::Node* rowOf(const std::string& item);
    void drawRow(engine::Node* row, const mg::ModelBonusUpgrade& model, float y, int violet);
    void drawSelection(const mg::SystemBonusUpgrade& system);
    void drawUpgradeButton(const mg::SystemBonusUpgrade* system);

    std::string selectedBonus;
    int selectedLevel = -1;

    // The notifier subscribed to, kept so that the subscription is dropped from the same one even
    // after the controller has replaced its model.
    IntrusivePtr<mg::Notifier> notifier;
    int32_t subscriberId;
    bool listeningToViolet = false;
};

// The step's description: the localised format with the value as its one "%s"; a format that is not
// exactly one "%s" (besides "%%") gives the text, a space and the value.
std::string describeBonusStep(const std::string& format, const std::string& value);

}  // namespace game
