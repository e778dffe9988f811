#pragma once
// The strip of currency counters on the map, in the shops and in the pause and victory windows: gold,
// fuel with the time to the next unit, stars, tickets, violet and the rank as a badge and a title.
// It is a window loaded from "ini/scorelayer_fuel.xml" when the setting "useFuel" is on, else from
// "ini/scorelayer.xml"; those files give it the node name "scorelayer", by which the score counter
// finds it. Each counter follows its resource, counting up or down over half a second; a gain that
// comes with flying icons counts up as they arrive. It tells the icons where each counter is.
//
// Parameters of the layer file (paths from the layer, with their defaults):
//   pathto_gold "valuegold", pathto_fuel "valuefuel", pathto_fueltime "valuetime",
//   pathto_star "valuestar", pathto_ticket "valueticket", pathto_violet "valueviolet",
//   pathto_rank_badge and pathto_rank_title (none by default);
//   rank_badge_format and rank_title_format: formats with one %d for the rank, giving the badge's
//   image and the title's text (a format that is not exactly that is refused and logged).
// The menu item "menu/shop" opens the shop. Any of these may be missing; what is missing is left out.

#include <map>
#include <string>

#include "core/IntrusivePtr.h"
#include "engine/sprites/Sprite.h"
#include "framework/LayerExt.h"
#include "framework/ScreenCallbacks.h"
#include "player/ScoreAnimationSink.h"
#include "player/mg/Resource.h"
#include "widgets/ScoreEntityNode.h"
#include "widgets/Text.h"

namespace game {

class ScoreLayer : public LayerExt, public ScoreEntityNode::ScorePositionProvider, public ScoreAnimationSink {
public:
    TDG_CREATE_FUNC(ScoreLayer)
    // Listens to the seven resources it shows (Time and Rank included) under its object id.
    ScoreLayer();
    ~ScoreLayer() override;

    // Loads the layer file, finds its counters and shows the current values.
    bool init() override;

    // The listeners of the score counter.
    void change_score(mg::Resource resource, int value);
    // Seconds to the next fuel unit: "2m 5s", "2m ", "45s", or nothing for 0. The fuel group shows
    // only with "useFuel" once "lazyFuelLevelsCount" levels are complete, the timer only while the
    // fuel is below the maximum.
    void change_time(int seconds);
    // The badge and title, then the events "on_change_rank" and "on_change_rank_positive" (0 and up)
    // or "on_change_rank_negative".
    void change_rank(int rank);

    // Gold, fuel, tickets and violet only: icons fly from the node's centre (the screen's without a
    // node) to the counter, which shows `from` until the delay has passed and then counts to `to`;
    // then the event "on_change_" + the resource's name (on_change_gold, ...).
    void setDelayIncrease(mg::Resource resource, int from, int to, float delay, float duration,
                          engine::Node* node) override;

    // The world position of the group that holds the resource's counter (the fuel timer's for Time).
    bool providePosition(mg::Resource resource, engine::Vec2& position) const override;

    // Opens the shop at no particular item.
    void cb_shop(engine::Object* sender);
    // "shop" (exactly) opens the shop; everything else as for any node of the framework, so the
    // window's own "close" is not among them.
    MenuCallback get_callback_by_description(const std::string& description) override;

    const std::string& getTimeText() const { return timeText; }
    const char* kindName() const override { return "ScoreLayer"; }

private:
    // "shop": also the callback of the strip's own "menu/shop" item.
    static const ScreenCallbacks<ScoreLayer>& callbacks();
    // Runs a count of the label to the value, in place of a count still running on it.
    void countTo(Text* label, int value, float delay, float duration);
    Text* labelOf(mg::Resource resource) const;

    std::string timeText;
    std::string rankBadgeFormat;
    std::string rankTitleFormat;
    IntrusivePtr<Text> fuelTimer;
    IntrusivePtr<Text> rankTitle;
    IntrusivePtr<engine::Sprite> rankBadge;
    std::map<mg::Resource, IntrusivePtr<Text>> labels;
    std::map<mg::Resource, int> shownValues;
};

}  // namespace game
