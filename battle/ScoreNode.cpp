/*
 * Keeps the labels of the battle's counters in step with the score counter and the wave generator.
 * init loads the layout, looks the labels up by path, builds the own ones that are lacking and
 * only then subscribes, so the callbacks find their labels in place. From there each change
 * arrives as a callback that sets a text, starts a count or pulses a node. The subscriptions are
 * kept under the panel's object id, and the destructor takes them back by the same id.
 */
#include "battle/ScoreNode.h"

#include <algorithm>
#include <string>

#include "battle/GameLayer.h"
#include "board/GameBoard.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/Convert.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "core/SafeFormat.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Create.h"
#include "engine/files/FileSystem.h"
#include "framework/ActionText.h"
#include "framework/XmlLoader.h"
#include "player/ScoreCounter.h"

namespace game {

namespace {

constexpr float kMoneyCountSeconds = 0.2f;
constexpr float kSurvivalCountSeconds = 1.0f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kPulseScale = 1.5f;
constexpr char kDefaultFont[] = "fonts/font.fnt";
constexpr char kInfinityImage[] = "icon_wave_inf.png";

// The six currency listeners: the resource and what it feeds.
enum class Feed { money, lifes, survival };
struct Subscription {
    mg::Resource::Id resource;
    Feed feed;
    bool opponent;
};
// subscribe and unsubscribe both walk this table, so a row added here is also left again on
// destruction.
constexpr Subscription kSubscriptions[] = {
    {mg::Resource::Level, Feed::money, false},          {mg::Resource::Health, Feed::lifes, false},
    {mg::Resource::Survival, Feed::survival, false},    {mg::Resource::OpponentLevel, Feed::money, true},
    {mg::Resource::OpponentHealth, Feed::lifes, true},  {mg::Resource::OpponentSurvival, Feed::survival, true},
};

// Null for an empty path, and through the cast for a node of another type: a sprite found where a
// text is wanted counts as a missing label.
template <class T>
IntrusivePtr<T> nodeAt(engine::Node* root, const std::string& path) {
    if (path.empty()) return nullptr;
    return IntrusivePtr<T>(dynamic_cast<T*>(getNodeByPath(root, path)));
}

std::string imageFolder() { return Config::shared()->get<std::string>("resourceGameSceneFolder"); }

// A counting of the label's number towards the value, tagged, in place of one still running.
void countTo(Text* label, int value, float seconds, int tag) {
    // Without this two counts would write the same label in turn.
    label->stopAllActionsByTag(tag);
    IntrusivePtr<engine::Action> count(
        engine::create<ActionText>(seconds, static_cast<float>(value), true, std::string(), std::string()));
    if (!count) return;
    count->setTag(tag);
    label->runAction(count.get());
}

}  // namespace

IntrusivePtr<ScoreNode> ScoreNode::create(GameLayer* layer, const std::string& path) {
    return createInitialised<ScoreNode>(layer, path);
}

// The observers hold callbacks with a raw pointer to this panel, so they must be removed before it
// goes.
ScoreNode::~ScoreNode() { unsubscribe(); }

bool ScoreNode::init(GameLayer* layer, const std::string& path) {
    gameLayer = layer;
    board = layer ? layer->getGameBoard() : nullptr;
    if (!NodeExt_::init()) return false;
    setName("scorenode");
    NodeExt::load(path);
    findCounters();
    buildMissingCounters();
    subscribe();
    // Loaded after findCounters, so a label that this file adds is not taken as one of the
    // counters; displayName looks its label up at each call and does find it.
    if (engine::FileSystem::shared().probe(kExtraFile)) NodeExt::load(kExtraFile);
    return true;
}

void ScoreNode::findCounters() {
    const ParamCollection& params = getParamCollection();
    wavesLabel = nodeAt<Text>(this, params.get("pathto_waves", "waves"));
    healthLabel = nodeAt<Text>(this, params.get("pathto_health", "health"));
    healthIcon = nodeAt<engine::Sprite>(this, params.get("pathto_healthicon", "healthicon"));
    goldLabel = nodeAt<Text>(this, params.get("pathto_gold", "gold"));
    survivalScoreLabel = nodeAt<Text>(this, params.get("pathto_survivalscore", "survivalscore"));
    healthOpponentLabel = nodeAt<Text>(this, params.get("pathto_health_opponent", "health"));
    healthIconOpponent = nodeAt<engine::Sprite>(this, params.get("pathto_healthicon_opponent", "healthicon"));
    goldOpponentLabel = nodeAt<Text>(this, params.get("pathto_gold_opponent", "gold"));
    survivalScoreOpponentLabel = nodeAt<Text>(this, params.get("pathto_survivalscore_opponent", "survivalscore"));
    // A description without the survival format asks for the infinity mark; updateWaves reads this
    // flag.
    infinityWaveIcon = !params.isExist("waves_format_infinity");
}

// Fills the gaps findCounters left, so it must run after it. Only the own lives, money and waves
// are built; the survival score and the opponent's labels may stay null, which is why the
// callbacks test them.
void ScoreNode::buildMissingCounters() {
    const std::string font = engine::FileSystem::shared().probe(kFontStroke) ? kFontStroke : kDefaultFont;
    const std::string folder = imageFolder();
    auto label = [&](const char* name, const engine::Vec2& at) {
        IntrusivePtr<Text> made = Text::create(font, std::string());
        if (!made) return made;
        made->setName(name);
        // Anchored at the middle of its left edge, so a longer number grows to the right, away
        // from the icon.
        made->setAnchorPoint(engine::Vec2(0, 0.5f));
        made->setPosition(at);
        made->setScale(0.5f);
        addChild(made.get(), 1);
        return made;
    };
    auto icon = [&](const char* image, const char* name, const engine::Vec2& at) {
        IntrusivePtr<engine::Sprite> made = ImageManager::sprite(folder + image);
        if (!made) return made;
        made->setName(name);
        made->setPosition(at);
        addChild(made.get(), 0);
        return made;
    };
    if (!healthLabel) healthLabel = label("health", engine::Vec2(85, -25));
    // The lives icon is tested by itself, since the panel pulses it; the money and waves icons are
    // built only together with their labels.
    if (!healthIcon) healthIcon = icon("icon_lifes.png", "health_icon", engine::Vec2(62, -30));
    if (!goldLabel) {
        goldLabel = label("gold", engine::Vec2(190, -25));
        icon("icon_gold1.png", "gold_icon", engine::Vec2(162, -30));
    }
    if (!wavesLabel) {
        wavesLabel = label("waves", engine::Vec2(85, -70));
        icon("icon_wave1.png", "waves_icon", engine::Vec2(62, -75));
    }
}

void ScoreNode::subscribe() {
    const int32_t id = objectId();
    ScoreCounter* counter = ScoreCounter::shared();
    for (const Subscription& entry : kSubscriptions) {
        const bool opponent = entry.opponent;
        ScoreCounter::Observer& observer = counter->observer(mg::Resource(entry.resource));
        switch (entry.feed) {
            case Feed::money:
                observer.add(id, [this, opponent](int value) { on_change_money(value, opponent); });
                break;
            case Feed::lifes:
                observer.add(id, [this, opponent](int value) { on_change_lifes(value, opponent); });
                break;
            case Feed::survival:
                observer.add(id, [this, opponent](int value) { updateSurvivalScore(value, opponent); });
                break;
        }
    }
    // A panel made without a layer has no board and simply gets no wave updates.
    if (GameBoard* played = board.get())
        played->getWaveGenerator().observerIndex.add(id, [this](int index, int count) { updateWaves(index, count); });
    // Set last: a panel whose init stopped earlier has nothing to remove in its destructor.
    subscribed = true;
}

void ScoreNode::unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    const int32_t id = objectId();
    // A panel still held at process exit may outlive the counter; then there is nothing to leave.
    if (ScoreCounter::isLive())
        for (const Subscription& entry : kSubscriptions) ScoreCounter::shared()->observer(mg::Resource(entry.resource)).remove(id);
    // The board goes with its layer, possibly before the panel: only a living one is left.
    if (GameBoard* played = board.get()) played->getWaveGenerator().observerIndex.remove(id);
}

// False as well when the board is gone or was never there.
bool ScoreNode::isSurvival() const {
    const GameBoard* played = board.get();
    return played && played->getLevel().getMode() == GameMode::survival;
}

void ScoreNode::setVisibleSurvivalScore(bool visible) {
    survivalVisible = visible;
    if (engine::Node* survival = getChildByPath("survival")) survival->setVisible(visible);
    runEvent(visible ? "show_survival" : "hide_survival");
}

void ScoreNode::on_change_money(int value, bool opponent) {
    const mg::Resource resource(opponent ? mg::Resource::OpponentLevel : mg::Resource::Level);
    // Clamped before the comparison, so a change from 0 to -5 counts as no change.
    value = std::max(value, 0);
    auto shown = shownValues.find(resource);
    // A repeated value returns here and leaves a running count undisturbed. The first value of a
    // resource has no entry yet and passes, even when it is 0; own and opponent money have
    // separate entries.
    if (shown != shownValues.end() && shown->second == value) return;
    shownValues[resource] = value;
    if (Text* label = opponent ? goldOpponentLabel.get() : goldLabel.get())
        countTo(label, value, kMoneyCountSeconds, kMoneyCountTag);
}

void ScoreNode::pulse(engine::Node* node) {
    // In mid-pulse the node's scale is not its resting one. A second pulse started then would
    // take, say, 0.6 for the resting scale of a label at 0.5 and leave it enlarged, so changes
    // during the one second of a pulse start nothing.
    if (!node || node->actionByTag(kPulseTag)) return;
    const float sx = node->scaleX();
    const float sy = node->scaleY();
    engine::Action* up = engine::EaseBackInOut::create(engine::ScaleTo::create(kPulseSeconds, sx * kPulseScale, sy * kPulseScale));
    engine::Action* back = engine::EaseBackInOut::create(engine::ScaleTo::create(kPulseSeconds, sx, sy));
    // Up for half a second and back for half a second: a label at scale 0.5 goes to 0.75 and
    // returns to exactly 0.5.
    engine::Action* action = engine::Sequence::create({up, back});
    action->setTag(kPulseTag);
    node->runAction(action);
}

// Unlike the money, the lives are written at once and not compared with the last value, so a gain
// or a repeated value also runs the event or the pulse.
void ScoreNode::on_change_lifes(int value, bool opponent) {
    Text* label = opponent ? healthOpponentLabel.get() : healthLabel.get();
    engine::Sprite* icon = opponent ? healthIconOpponent.get() : healthIcon.get();
    if (label) label->setString(toStr<int>(std::max(value, 0)));
    if (runEvent("onPlayerDamaged")) return;
    pulse(label);
    pulse(icon);
}

void ScoreNode::updateSurvivalScore(int value, bool opponent) {
    // The own score counts up to its value over one second; the opponent's is set at once.
    if (!opponent) {
        if (survivalScoreLabel) countTo(survivalScoreLabel.get(), value, kSurvivalCountSeconds, kSurvivalCountTag);
        return;
    }
    if (survivalScoreOpponentLabel) survivalScoreOpponentLabel->setString(toStr<int>(value));
}

// Survival without its own format shows an infinity mark and ignores both numbers; otherwise the
// text comes from the format of the mode. With index 3, count 10 and the default format the label
// reads "3/10".
void ScoreNode::updateWaves(int index, int count) {
    const bool survival = isSurvival();
    if (survival && infinityWaveIcon) {
        const std::string image = imageFolder() + kInfinityImage;
        // The sprite is made only to learn whether the image can be had; it is dropped at once,
        // and the existing icon gets the image instead.
        if (ImageManager::sprite(image)) {
            if (wavesLabel) wavesLabel->setVisible(false);
            // Looked up by the name buildMissingCounters gives its icon; a description with its
            // own waves label needs a child of that name to show the mark.
            if (engine::Node* icon = getChildByPath("waves_icon")) {
                xmlLoader::setProperty(icon, "image", image);
                icon->setAnchorPoint(engine::Vec2(0.25f, 0.5f));
            }
        } else if (wavesLabel) {
            // A sideways eight: the infinity mark.
            wavesLabel->setString("8");
            wavesLabel->setRotation(90);
            wavesLabel->setAnchorPoint(engine::Vec2(0.2f, -0.3f));
        }
        return;
    }
    if (!wavesLabel) return;
    const ParamCollection& params = getParamCollection();
    // In survival this line is reached only when the description has the survival format.
    const std::string format = params.get(survival ? "waves_format_infinity" : "waves_format", kDefaultWavesFormat);
    std::string text;
    // A format that does not take exactly the index and the count is refused (and logged once).
    if (!safeFormat(format, {index, count}, text)) safeFormat(kDefaultWavesFormat, {index, count}, text);
    if (!text.empty()) wavesLabel->setString(text);
}

void ScoreNode::displayName(const std::string& name, bool opponent) {
    const char* key = opponent ? "pathto_nickname_opponent" : "pathto_nickname";
    // The key doubles as the default path, so a label placed at "pathto_nickname" is found without
    // any parameter.
    if (IntrusivePtr<Text> label = nodeAt<Text>(this, getParamCollection().get(key, key))) label->setString(name);
}

// For other resources, or when the label is missing, the answer is false and the position stays
// untouched.
bool ScoreNode::providePosition(mg::Resource resource, engine::Vec2& position) const {
    const Text* label = nullptr;
    if (resource == mg::Resource::Health) label = healthLabel.get();
    else if (resource == mg::Resource::Level) label = goldLabel.get();
    if (!label) return false;
    position = label->convertToWorldSpace(engine::Vec2::Zero);
    return true;
}

}  // namespace game
