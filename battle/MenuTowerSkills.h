#pragma once
// The skills menu over a tower at its last level: one row per skill (the tower's first two) with
// three level marks, its price and a confirm button; selling; and, for a barracks tower, the flag
// that moves its soldiers' gathering point. A first tap on a skill shows its confirm button when the
// skill can still rise and the gold covers it, and the skill's description; the confirm button raises
// the skill (its price is spent, the level's unit properties go to the tower) and closes the menu.
// The skill levels live in the tower, so a new menu shows the levels bought before.
//
// File: "ini/gamescene/menu_skills.xml", loaded with the macros "skill1" and "skill2" (the skills'
// names). Nodes: "skill1/level_K/on", "skill2/level_K/on" (K = 1..3), "skillN/cost" (label),
// "skillN/cost_bg", "skillN/confirm", "skillN/normal" and "skillN/confirm/normal" (sprites greyed
// while the gold is short), "sell", "sell/cost" (label), "sell/confirm", "flag", "desc/name",
// "desc/text" (labels). Events: "appearance", "disappearance", "show_desc", "hide_desc", "desc_left",
// "desc_right", "on_upgrade", "on_sale". Callbacks: "skill_1", "skill_2", "confirm_1", "confirm_2",
// "sell", "confirm_sell", "flag".
//
// The tower is held weakly: once it is gone, or off its board, the next frame closes the menu, and
// after closing no callback acts. Engine thread only.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/RefPtr.h"
#include "framework/NodeExt.h"
#include "units/Unit.h"
#include "units/qxTowersInfo.h"

namespace game {

class GameLayer;

class MenuTowerSkills : public NodeExt_ {
public:
    static constexpr const char* kFile = "ini/gamescene/menu_skills.xml";
    static constexpr int kMaxSkillLevel = 3;

    // Empty when the tower has no skills.
    static IntrusivePtr<MenuTowerSkills> create(GameLayer* layer, Unit* tower);

    using NodeExt_::init;
    // False when the tower has no skills (or there is no tower).
    bool init(GameLayer* layer, Unit* tower);

    void update(float dt) override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    // Closes the menu: the range circle goes, the tower is forgotten, "disappearance" runs.
    void disappearance();
    void showDesc(int index);
    void hideDesc();
    // Raises the skill one level when the index is valid, the skill below its last level, the gold
    // covers the price and the skill lists that level's properties; otherwise nothing.
    void skill(int index);
    // Sells the tower (nothing without one), then "on_sale".
    void sell();
    void flag();

    Unit* getTower() const { return tower.get(); }
    bool isClosed() const { return !open || !tower; }
    // The price of raising the skill from its current level; 0 when the cost list has no entry.
    int price(int index) const;

    const char* kindName() const override { return "MenuTowerSkills"; }

private:
    // The first tap on a skill's row.
    void selectSkill(int index);
    int skillLevel(int index) const;
    static int gold();
    void refreshMarks();

    engine::WeakPtr<Unit> tower;
    engine::WeakPtr<GameLayer> gameLayer;
    std::vector<TowerSkill> skills;
    bool open = false;
};

}  // namespace game
