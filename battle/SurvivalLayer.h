#pragma once
// The window that lists the survival levels, pushed by the level map: for each level its number, the
// lives the player starts with, its price in crystals and the player's best score there, with a
// button to play it ("play") and one for its leaderboard ("show_scores").
//
// Files: "ini/survival/levels.xml" (under the document element's "levels", one element per level
// with the integer attributes "number", "lives" and "price"), "ini/survival/base_ui.xml" (the
// window; its node "levels" holds placeholders named by a 1-based position in the list) and
// "ini/survival/level_panel_ui.xml" (one level's column, loaded with the macros "lives_count",
// "level_count", "level_count_plus_one", "level_price", "level_type", "level_locked" and
// "level_score").
//
// The shown price comes from "ini/survival/levels.xml"; what the level costs when it starts is the
// level table's price ("ini/levels.xml"), so the two files must agree. Engine thread only.

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "framework/LayerExt.h"

namespace game {

class SurvivalLayer : public LayerExt {
public:
    static constexpr const char* kLevelsFile = "ini/survival/levels.xml";
    static constexpr const char* kBaseFile = "ini/survival/base_ui.xml";
    static constexpr const char* kColumnFile = "ini/survival/level_panel_ui.xml";

    struct Level {
        // The level's index as the level descriptor counts it (survival mode).
        int number = 0;
        int lives = 0;
        // In crystals.
        int price = 0;
    };

    TDG_CREATE_FUNC(SurvivalLayer)
    SurvivalLayer();

    // False when a file of the list or the window is missing, the window base fails or the window
    // has no node "levels". Refills the level list.
    bool init() override;

    // The price of the level with that number; -1 when the list has none.
    static int getPrice(int number);
    // Closes the screen. With fewer crystals than the price the level map opens the shop and the
    // answer is false; otherwise true. Nothing is spent here: the level charges as it starts.
    bool payForPlay(int number);

    // Every description: "show_score" first opens the global leaderboard; then the screen's event of
    // that name runs.
    MenuCallback get_callback_by_description(const std::string& description) override;

    // The list the last init read, shared by every screen.
    static const std::vector<Level>& levels() { return _levels; }
    // Reads the levels of a document element into the list (emptied first). Broken numbers read 0,
    // logged.
    static void readLevels(const pugi::xml_node& root);

    const char* kindName() const override { return "SurvivalLayer"; }

private:
    static std::vector<Level> _levels;
};

}  // namespace game
