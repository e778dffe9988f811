/*
 * Builds the window of survival levels and starts the one the player picks. init reads the levels
 * document into a static list, loads the window and replaces the placeholders under its node
 * "levels" with columns made from the list. A column's "play" callback goes through the screen's
 * payForPlay, which closes the screen and compares the player's crystals with the price; a true
 * answer runs the loading scene for that level. Callbacks hold weak pointers and lock them when
 * called, so one that fires after its node has gone does nothing.
 */
#include "battle/SurvivalLayer.h"

#include <charconv>
#include <climits>
#include <utility>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/LevelDescriptor.h"
#include "player/ScoreCounter.h"
#include "services/Leaderboard.h"

namespace game {

std::vector<SurvivalLayer::Level> SurvivalLayer::_levels;

namespace {

// The whole text as a decimal number; false for anything else.
bool wholeNumber(const std::string& text, int& out) {
    // from_chars accepts no leading space or plus sign and stops at the first character it cannot
    // use, so "12x" converts but fails the ptr == end test. "-3" passes here, which leaves the
    // range to the callers.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// An attribute that is absent reads 0; one that is no number, or below 0, is logged and reads 0.
int readCount(const pugi::xml_node& element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return 0;
    int value = 0;
    if (!wholeNumber(attribute.value(), value) || value < 0) {
        log_once("survival: %s: %s=\"%s\" of <%s> is no count; read as 0", SurvivalLayer::kLevelsFile, name,
                 attribute.value(), element.name());
        return 0;
    }
    return value;
}

// One level's column of the survival screen.
class LevelColumn : public NodeExt_ {
public:
    TDG_CREATE_FUNC(LevelColumn)
    LevelColumn() = default;

    using NodeExt_::init;
    bool init(SurvivalLayer* owner, const SurvivalLayer::Level& shown) {
        if (!NodeExt_::init()) return false;
        // The screen holds its columns; a column only looks at the screen.
        screen = engine::WeakPtr<SurvivalLayer>(owner);
        // A copy, because readLevels clears the shared list on the next init and a reference into
        // it would dangle.
        level = shown;
        if (!engine::FileSystem::shared().exists(SurvivalLayer::kColumnFile)) {
            log_once("survival: %s is missing; no level column is made", SurvivalLayer::kColumnFile);
            return false;
        }
        {
            // The macros belong to this block, so the load has to happen inside it. Level number 3
            // gives "level_count" 3 and "level_count_plus_one" 4.
            Macros::Temporal macros{{"lives_count", toStr(level.lives)},
                                    {"level_count", toStr(level.number)},
                                    {"level_count_plus_one", toStr(level.number + 1)},
                                    {"level_price", toStr(level.price)},
                                    {"level_type", "play"},
                                    {"level_locked", toStr(false)},
                                    {"level_score", toStr(Leaderboard::shared()->getScoreLevel(level.number))}};
            NodeExt::load(SurvivalLayer::kColumnFile);
        }
        score = getChildByPath("score");
        return true;
    }

    MenuCallback get_callback_by_description(const std::string& description) override {
        engine::WeakPtr<LevelColumn> self(this);
        if (description == "play")
            return [self](engine::Object*) {
                // The two handles keep the column and the screen alive to the end of the call,
                // although payForPlay takes the screen off its parent.
                IntrusivePtr<LevelColumn> column = lock(self);
                if (!column) return;
                IntrusivePtr<SurvivalLayer> owner = lock(column->screen);
                if (!owner) return;
                const int number = column->level.number;
                if (owner->payForPlay(number))
                    BaseController::shared()->runSceneLoadingLevel(
                        LevelDescriptor(static_cast<uint64_t>(number), GameMode::survival));
            };
        if (description == "show_scores")
            return [self](engine::Object*) {
                if (IntrusivePtr<LevelColumn> column = lock(self)) Leaderboard::shared()->openLevel(column->level.number);
            };
        return NodeExt_::get_callback_by_description(description);
    }

    const char* kindName() const override { return "LevelColumn"; }

private:
    engine::WeakPtr<SurvivalLayer> screen;
    SurvivalLayer::Level level;
    IntrusivePtr<engine::Node> score;
};

}  // namespace

SurvivalLayer::SurvivalLayer() { setName("survival"); }

// The order of the elements matters as well as their content: placeholders pick a level by its
// place in this list, while getPrice searches by "number". Element names are not checked, and
// without a "levels" child the list ends up empty.
void SurvivalLayer::readLevels(const pugi::xml_node& root) {
    _levels.clear();
    for (pugi::xml_node element = root.child("levels").first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        _levels.push_back(Level{readCount(element, "number"), readCount(element, "lives"), readCount(element, "price")});
    }
}

// Both files are checked before anything is loaded, so a missing one leaves the previous list
// untouched. A window without the node "levels" is noticed only after the list has been refilled.
bool SurvivalLayer::init() {
    const engine::FileSystem& files = engine::FileSystem::shared();
    for (const char* file : {kLevelsFile, kBaseFile}) {
        if (!files.exists(file)) {
            engine::logTag("game", "survival: %s is missing; the survival screen does not open", file);
            return false;
        }
    }
    if (!LayerExt::init()) return false;
    NodeExt::load(kBaseFile);

    const xmlLoader::Document doc = xmlLoader::loadDoc(kLevelsFile);
    readLevels(doc->document_element());

    engine::Node* list = getChildByPath("levels");
    if (!list) {
        engine::logTag("game", "survival: %s has no node 'levels'; the survival screen does not open", kBaseFile);
        return false;
    }
    // The placeholders, and the column made for each (none for a position outside the list).
    std::vector<std::pair<IntrusivePtr<engine::Node>, IntrusivePtr<LevelColumn>>> places;
    // This pass only collects, since adding or removing children here would change the list being
    // walked.
    for (engine::Node* child : list->children()) {
        IntrusivePtr<LevelColumn> column;
        int position = 0;
        // The test for below 1 comes before the cast to size_t, where a negative position would
        // turn into a huge one. With 3 levels, "1" to "3" pick entries 0 to 2, while "0", "4" and
        // "a" get no column.
        if (!wholeNumber(child->name(), position) || position < 1 || static_cast<size_t>(position) > _levels.size())
            log_once("survival: placeholder '%s' of %s names no position between 1 and %zu; it gets no column",
                     child->name().c_str(), kBaseFile, _levels.size());
        else
            column = LevelColumn::create(this, _levels[static_cast<size_t>(position) - 1]);
        places.emplace_back(child, column);
    }
    // A column takes over the name, position and z order of its placeholder. The placeholder is
    // removed even when it has no column, and the handle in places keeps it readable after that.
    for (auto& [placeholder, column] : places) {
        const int z = placeholder->localZOrder();
        placeholder->removeFromParent();
        if (!column) continue;
        column->setName(placeholder->name());
        column->setPosition(placeholder->position());
        list->addChild(column.get(), z);
    }
    // Runs last, when the columns are already in place for the event.
    runEvent("show");
    return true;
}

// The first match wins when two levels share a number.
int SurvivalLayer::getPrice(int number) {
    for (const Level& level : _levels)
        if (level.number == number) return level.price;
    return -1;
}

// Having exactly the price is enough: at a price of 50, 50 crystals answer true and 49 lead to the
// shop.
bool SurvivalLayer::payForPlay(int number) {
    const int crystals = ScoreCounter::shared()->getMoney(mg::Resource::Crystals);
    const int price = getPrice(number);
    // The screen may go with this: the caller's handle keeps it for the rest of the call.
    IntrusivePtr<SurvivalLayer> keep(this);
    removeFromParent();
    if (crystals >= price) return true;
    // Opening the shop takes both a running SmartScene and a set openShopFromLaboratory. If either
    // is lacking, the shortage is only logged and the answer is still false.
    auto* scene = dynamic_cast<SmartScene*>(engine::Director::shared().runningScene());
    const auto& openShop = BaseController::screens().openShopFromLaboratory;
    if (scene && openShop) openShop(scene->getMainLayer());
    else log_once("survival: %d crystals are short of the price %d, and no level map can open the shop", crystals, price);
    return false;
}

// The description is captured by value, because the callback runs after this call, when the
// referenced string may be gone.
NodeExt::MenuCallback SurvivalLayer::get_callback_by_description(const std::string& description) {
    engine::WeakPtr<SurvivalLayer> self(this);
    return [self, description](engine::Object*) {
        IntrusivePtr<SurvivalLayer> screen = lock(self);
        if (!screen) return;
        if (description == "show_score") Leaderboard::shared()->openGLobal();
        screen->runEvent(description);
    };
}

}  // namespace game
