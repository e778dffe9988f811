/*
 * Builds the battle's counters from a description file and switches the survival score.
 */
#include "battle/BattleWindows.h"

namespace game {

IntrusivePtr<ScoreNode> ScoreNode::create(GameLayer* layer, const std::string& path) {
    return createInitialised<ScoreNode>(layer, path);
}

bool ScoreNode::init(GameLayer* owner, const std::string& path) {
    if (!NodeExt_::init()) return false;
    layer = owner;
    setName("scorenode");
    NodeExt::load(path);
    return true;
}

void ScoreNode::setVisibleSurvivalScore(bool visible) {
    survivalVisible = visible;
    // The flag is kept even without this node, so the getter tells what was last asked for.
    if (engine::Node* survival = getChildByPath("survival")) survival->setVisible(visible);
}

}  // namespace game
