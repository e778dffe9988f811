/*
 * Lists the bonus items with their upgrade steps, shows the selected step, and buys unlocks and
 * upgrades. onModelChanged redraws the whole window from the current model, the Violet amount and
 * the selection; loading, selecting, unlocking and the two listeners set up in init all lead to
 * it. Step numbers count from 1 while a model's level counts the steps already bought, so the next
 * step to buy is level + 1. A successful purchase is followed by a save of the user data.
 */
#include "player/WindowUpgradeBonuses.h"

#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "core/Language.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "core/ObServer.h"
#include "core/SafeFormat.h"
#include "engine/ui/ScrollView.h"
#include "framework/ParamCollection.h"
#include "framework/ScreenCallbacks.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/ModelUser.h"

namespace game {

namespace {

// What the price asks in Violet; a price without Violet (a free step) asks nothing.
int violetOf(const mg::Price& price) {
    auto it = price.find(mg::Resource(mg::Resource::Violet));
    return it == price.end() ? 0 : it->second;
}

int violetAmount() { return ScoreCounter::shared()->getMoney(mg::Resource::Violet); }

void setText(engine::Node* node, const std::string& text) {
    if (node) xmlLoader::setProperty(node, "text", text);
}

void showNode(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Null and nodes that are not a NodeExt are passed over, so a layout may use plain nodes where no
// event is wanted.
void runEventOn(engine::Node* node, const std::string& event) {
    if (auto* ext = dynamic_cast<NodeExt*>(node)) ext->runEvent(event);
}

// The price into the layout's "value" label, then the layout laid out again to fit it.
void showPrice(engine::Node* layout, int price) {
    if (!layout) return;
    setText(getNodeByPath(layout, "value"), toStr<int>(price));
    xmlLoader::setProperty(layout, "do_layout", "auto_size");
}

// The step of the item's path, counted from 1; null outside the path.
const mg::DataBonusUpgrade* stepOf(const mg::ModelBonusUpgrade& model, int64_t number) {
    // With three steps, numbers 1 to 3 give indexes 0 to 2, while 0 and 4 give null. The test for
    // less than 1 comes before the unsigned casts. An entry of the path can itself be null, so
    // callers must test the result in either case.
    if (!model.data || number < 1 || static_cast<uint64_t>(number) > model.data->levels.size()) return nullptr;
    return model.data->levels[static_cast<size_t>(number) - 1];
}

// The pointer is borrowed from the system's map and is meant for the current call only.
const mg::ModelBonusUpgrade* modelOf(const mg::SystemBonusUpgrade& system, const std::string& name) {
    auto it = system.models.find(name);
    return it == system.models.end() ? nullptr : it->second.get();
}

}  // namespace

std::string describeBonusStep(const std::string& format, const std::string& value) {
    std::string text;
    // When the format cannot be filled, it is kept as it is and the value follows after a space,
    // so the player still sees the number.
    if (safeFormat(format, {value}, text)) return text;
    return format + " " + value;
}

WindowUpgradeBonuses::WindowUpgradeBonuses() : subscriberId(allocateSubscriberId()) {}

WindowUpgradeBonuses::~WindowUpgradeBonuses() {
    // Both listeners hold a bare pointer to the window, so they must be gone before it is. The
    // notifier kept from init is the one subscribed to, even if the controller has a new model by
    // now.
    if (notifier) notifier->bonus_upgraded.remove(subscriberId);
    // A window still held at process exit may outlive the counter; then there is nothing to leave.
    if (listeningToViolet && ScoreCounter::isLive())
        ScoreCounter::shared()->observer(mg::Resource::Violet).remove(objectId());
}

bool WindowUpgradeBonuses::init() {
    if (!LayerExt::init()) return false;
    // Both listeners only redraw; the node is alive for as long as they are registered.
    if (mg::ModelUser* user = BaseController::shared()->getUser(); user && user->notifier) {
        // The reference is kept so that the destructor can remove the listener from this same
        // notifier.
        notifier = user->notifier;
        notifier->bonus_upgraded.add(subscriberId, [this](mg::ModelBonusUpgrade*) { onModelChanged(); });
    } else {
        log_once("bonus upgrades: no user model; the window does not follow upgrades");
    }
    // The amount passed in is ignored, since the redraw reads it from the counter again. This
    // listener is registered under the object id, the one above under subscriberId; each must be
    // removed with its own.
    ScoreCounter::shared()->observer(mg::Resource::Violet).add(objectId(), [this](int) { onModelChanged(); });
    // Stays false when init fails early, and the destructor then leaves the counter alone.
    listeningToViolet = true;
    return true;
}

void WindowUpgradeBonuses::onLoaded() {
    NodeExt::onLoaded();
    onModelChanged();
}

NodeExt::MenuCallback WindowUpgradeBonuses::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<WindowUpgradeBonuses>;
    // The firstPair handlers receive the description's parameters, such as "bonus" and "level";
    // "upgrade" takes none and works on the selection.
    static const Table table{
        Table::firstPair("name:show_info", &WindowUpgradeBonuses::showInfo),
        Table::firstPair("name:unlock", &WindowUpgradeBonuses::unlockNamed),
        Table::on("upgrade", &WindowUpgradeBonuses::upgrade),
    };
    if (MenuCallback callback = table.bind(this, description)) return callback;
    return LayerExt::get_callback_by_description(description);
}

void WindowUpgradeBonuses::showInfo(const ParamCollection& params) {
    const std::string bonus = params.get("bonus");
    // A missing level is turned away here, before any conversion to a number.
    if (!params.isExist("level")) {
        log_once("bonus upgrades: show_info for '%s' names no level; the selection stays", bonus.c_str());
        return;
    }
    select(bonus, strTo<int>(params.get("level")));
}

void WindowUpgradeBonuses::unlockNamed(const ParamCollection& params) { unlock(params.get("bonus")); }

mg::SystemBonusUpgrade* WindowUpgradeBonuses::system() const {
    mg::ModelUser* user = BaseController::shared()->getUser();
    if (!user || !user->system_bonus_upgrade) {
        log_once("bonus upgrades: no user model with bonus upgrades; the window shows nothing");
        return nullptr;
    }
    // Borrowed from the user model, so it is fetched for each use and not stored.
    return user->system_bonus_upgrade.get();
}

void WindowUpgradeBonuses::select(const std::string& bonus, int level) {
    mg::SystemBonusUpgrade* bonuses = system();
    const mg::ModelBonusUpgrade* model = bonuses ? modelOf(*bonuses, bonus) : nullptr;
    // The panel reads the step, so a selection must name one that exists; anything else keeps the
    // selection there was.
    if (!model || !stepOf(*model, level)) {
        log_once("bonus upgrades: '%s' has no step %d; the selection stays", bonus.c_str(), level);
        return;
    }
    // Both fields change together and only after the check, so the pair names a step that existed
    // when it was chosen.
    selectedBonus = bonus;
    selectedLevel = level;
    onModelChanged();
}

void WindowUpgradeBonuses::unlock(const std::string& name) {
    mg::SystemBonusUpgrade* bonuses = system();
    // A refused unlock is neither saved nor redrawn.
    if (!bonuses || !bonuses->unlock(name)) return;
    UserData::shared()->savePlayer();
    // Redrawn directly, without relying on a listener being called for an unlock.
    onModelChanged();
}

void WindowUpgradeBonuses::upgrade() {
    mg::SystemBonusUpgrade* bonuses = system();
    // Only the item's name is passed, not the selected step. The two agree because the button is
    // visible only while the selected step is the next one to buy.
    if (!bonuses || selectedBonus.empty() || !bonuses->upgrade(selectedBonus)) return;
    UserData::shared()->savePlayer();
    // For step 2 the path is "levels/2" below the item's row. The event runs only after a
    // successful purchase.
    runEventOn(getNodeByPath(rowOf(selectedBonus), "levels/" + toStr<int>(selectedLevel)), "on_upgrade");
}

engine::Node* WindowUpgradeBonuses::rowOf(const std::string& item) {
    engine::Node* scroll = findNodeWithName<engine::ui::ScrollView>(this, "scroll");
    // The search starts inside the scroll view when there is one, so a node of the same name
    // elsewhere in the window is not taken for the row.
    return findNodeWithName(scroll ? scroll : static_cast<engine::Node*>(this), item);
}

void WindowUpgradeBonuses::onModelChanged() {
    mg::SystemBonusUpgrade* bonuses = system();
    // Read once, so that every row of this pass is judged against the same amount.
    const int violet = violetAmount();

    auto* scroll = findNodeWithName<engine::ui::ScrollView>(this, "scroll");
    const size_t count = bonuses ? bonuses->models.size() : 0;
    float height = kItemHeight * static_cast<float>(count);
    if (scroll) {
        scroll->setInnerContainerSize(engine::Size(kInnerWidth, height));
        // The container is never smaller than the view; rows count from its top.
        height = scroll->innerContainerSize().height;
    }

    if (bonuses) {
        // Counts the rows placed, not the models visited, so a model without a path or a node
        // leaves no gap.
        int row = 0;
        // The models are kept by name, so rows follow the names.
        for (const auto& [name, model] : bonuses->models) {
            if (!model || !model->data) {
                log_once("bonus upgrades: '%s' has no upgrade path; it gets no row", name.c_str());
                continue;
            }
            engine::Node* node = rowOf(model->data->name);
            if (!node) continue;
            // The first row lies kFirstRowOffset below the container's top, and each further one
            // kRowStep lower.
            drawRow(node, *model, height - kFirstRowOffset - static_cast<float>(row) * kRowStep, violet);
            ++row;
        }
    }

    if (scroll && scroll->childCount() <= kRowsWithoutScrolling) scroll->setTouchEnabled(false);
    setText(findNodeWithName(this, "score_violet"), toStr<int>(violet));
    if (bonuses && !selectedBonus.empty()) drawSelection(*bonuses);
    // Called with a null system too, because that is what hides the button.
    drawUpgradeButton(bonuses);
}

void WindowUpgradeBonuses::drawRow(engine::Node* row, const mg::ModelBonusUpgrade& model, float y, int violet) {
    row->setPositionY(y);
    engine::Node* levels = getNodeByPath(row, "levels");
    engine::Node* unlockPart = getNodeByPath(row, "unlock");
    // The same row nodes are used for every redraw, so the unlocked look is set first and a locked
    // item then swaps the two parts.
    showNode(levels, true);
    showNode(unlockPart, false);
    if (!model.unlock) {
        showNode(levels, false);
        showNode(unlockPart, true);
        // An item named "bomb" would get the text "bomb_upgrades".
        setText(getNodeByPath(unlockPart, "label"), model.data->name + "_upgrades");
        setText(getNodeByPath(unlockPart, "price_layout/value"), toStr<int>(violetOf(model.unlock_data.price_unlock)));
    }

    const auto& steps = model.data->levels;
    for (size_t i = 0; i < steps.size(); ++i) {
        const int price = steps[i] ? violetOf(steps[i]->price_upgrade) : 0;
        const int number = static_cast<int>(i) + 1;
        engine::Node* slot = getNodeByPath(levels, toStr<int>(number));
        if (!slot) continue;
        // At level 2 of four steps, indexes 0 and 1 are bought, index 2 is the next to buy and
        // index 3 is still out of reach.
        const bool bought = static_cast<int64_t>(i) < model.level;
        runEventOn(slot, bought ? "upgraded" : "not_upgraded");
        // Runs after the basic state event, which it refines. A price equal to the amount is
        // affordable: 50 Violet covers a price of 50.
        if (violet >= price && static_cast<int64_t>(i) == model.level) runEventOn(slot, "can_upgrade");
        if (model.data->name == selectedBonus && number == selectedLevel) runEventOn(slot, "selected");
        showPrice(getNodeByPath(slot, "price_layout"), price);
    }
}

void WindowUpgradeBonuses::drawSelection(const mg::SystemBonusUpgrade& system) {
    const std::string number = toStr<int>(selectedLevel);
    // The image name is built from the selection: item "bomb" at step 2 gives
    // "items_upgrade::bomb_2.png".
    if (engine::Node* icon = findNodeWithName(this, "upgrade_icon"))
        xmlLoader::setProperty(icon, "image", "items_upgrade::" + selectedBonus + "_" + number + ".png");
    setText(findNodeWithName(this, "bonus_name"), selectedBonus + "_name");

    const mg::ModelBonusUpgrade* model = modelOf(system, selectedBonus);
    const mg::DataBonusUpgrade* step = model ? stepOf(*model, selectedLevel) : nullptr;
    // Icon and name need only the selection and are already set; the description needs the step's
    // record.
    if (!step) return;
    // The record holds a language key, which is translated first; the value is then put into the
    // translated format.
    const std::string format = Language::shared()->string(step->get_description());
    setText(findNodeWithName(this, "bonus_desc"), describeBonusStep(format, toStr<float>(step->get_description_value())));
}

void WindowUpgradeBonuses::drawUpgradeButton(const mg::SystemBonusUpgrade* system) {
    engine::Node* button = findNodeWithName(this, "upgrade");
    if (!button) return;
    const mg::ModelBonusUpgrade* model =
        system && !selectedBonus.empty() && selectedLevel >= 0 ? modelOf(*system, selectedBonus) : nullptr;
    if (!model) {
        // Without a model or a selection there is nothing to buy, and a button left visible would
        // offer an earlier state.
        button->setVisible(false);
        return;
    }
    // Shown while the selected step is the next one to buy.
    button->setVisible(static_cast<int64_t>(selectedLevel) == static_cast<int64_t>(model->level) + 1);
    // At level 2 this is step 3, the one the button buys. After the last step there is no next
    // one, and the price text stays untouched.
    if (const mg::DataBonusUpgrade* next = stepOf(*model, static_cast<int64_t>(model->level) + 1))
        showPrice(getNodeByPath(button, "normal/price_layout"), violetOf(next->price_upgrade));
}

}  // namespace game
