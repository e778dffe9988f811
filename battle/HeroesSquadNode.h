#pragma once
// The panel of the squad the player takes into a level (type name "heroessquad"), shown by the level
// map and the launch windows: one node "hero" + N per squad slot (N from 1), each with the children
// "hero" (the portrait, a menu item), "add", "change", "level_bg", "level" (a label) and "xp" with
// "xp/bar" and "xp/text". A missing child is skipped.
//
// Macros set as the panel is made, before its children load, for each slot N: "hero" + N +
// "_isselect" / "_nonselect" (the slot holds a hero or not), "heroslot" + N (the hero's number, 1
// for an empty slot) and "hero" + N + "_level" (its whole level, 0 for an empty slot).
//
// Callbacks: "changehero1" .. "changehero6" open the hero room to choose the slot's hero;
// "video1" and "video2" give the slot's hero a tenth of its current level's experience for a
// watched rewarded video. Parameter "pathtoiconsfolder": the portraits' folder (images named "hero"
// + number + ".png"). Property "showEXP" (yes): the experience bars may show. Engine thread only.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/scene/Node.h"
#include "framework/NodeExt.h"

namespace game {

class HeroesSquadNode : public engine::Node, public NodeExt {
public:
    TDG_CREATE_FUNC(HeroesSquadNode)
    static constexpr const char* kTypeName = "heroessquad";
    static constexpr const char* kVideoPlacement = "HeroesSquadNode";
    static constexpr const char* kDefaultIconsFolder = "map::choose/icon_heroes/";
    // From this whole level on a hero shows no experience bar.
    static constexpr int kLevelWithoutBar = 15;

    HeroesSquadNode() = default;
    // Stops listening to the hero selection and the ads, and sets the active hero slot back to -1.
    ~HeroesSquadNode() override;

    // The node and the mixin, the selection observer, the macros.
    bool init() override;
    // onChangeHeroes(), then onChangeHeroExp().
    void onEnter() override;

    using NodeExt::setProperty;
    // "showEXP".
    bool setProperty(const std::string& name, const std::string& value) override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    // Shows each slot's hero or its "add" button.
    void onChangeHeroes();
    // Animates each slot's experience bar and its count over 2 s.
    void onChangeHeroExp();
    // The hero room in choosing mode for the slot (0-based), pushed onto the running scene; the slot
    // becomes the player's active hero slot. Nothing without a scene or a room.
    void heroroom(int slot);
    // A rewarded video for the slot's hero; a slot without a hero shows "Please choose hero before".
    void video(int slot);
    // A watched video gives the slot's hero a tenth of its current level's span, saved.
    void videoResult(int slot, bool success);

    bool getShowExp() const { return showExp; }
    void setShowExp(bool value) { showExp = value; }

    const char* kindName() const override { return "HeroesSquadNode"; }

private:
    // The portraits' folder.
    std::string iconsFolder();
    // The experience at the start of the hero's current level and at the start of the next one.
    struct Span {
        float exp = 0;
        int level = 0;
        float base = 0;
        float next = 0;
    };
    static Span spanOf(const std::string& hero);

    bool showExp = true;
};

}  // namespace game
