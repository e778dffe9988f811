#pragma once
// The player's currencies and the battle counters, one value per resource. Every change is clamped
// to the resource's limits from "ini/scores.xml", raises the resource's listeners with the new value
// and, when asked, writes the value into the user data ("scores_" + id); the file itself is written
// only by UserData::save. Balances of fuel, gold and tickets and named spendings are reported to
// analytics. Engine thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/ObServer.h"
#include "core/Singlton.h"
#include "engine/scene/Node.h"
#include "player/mg/ResourceStorage.h"

namespace game {

class ScoreCounter : public Singlton<ScoreCounter>, public mg::ResourceStorage {
public:
    struct ScoreInfo {
        int initial = 0;
        int min = -999999999;
        int max = 999999999;
    };
    using Observer = ObServer<ScoreCounter, std::function<void(int)>>;

    // Reads the limits, then initScore.
    void onCreate() override;

    void setMoney(mg::Resource resource, int value, bool persist) override;
    // Animated into the currency strip when on screen.
    void addMoney(mg::Resource resource, int amount, bool persist) override;
    // A gain with animate counts up in the currency strip ("scorelayer") of the running scene, with
    // icons flying from node.
    virtual void addMoney(mg::Resource resource, int amount, bool persist, engine::Node* node, bool animate);
    // Subtracts without looking at the balance (callers check). A non-empty source reports the
    // requested amount as spent gears, gold or tickets when "useStatistic" is on.
    void subMoney(mg::Resource resource, int amount, bool persist, const std::string& source) override;
    // 0 for a resource that never had a value.
    int getMoney(mg::Resource resource) const override;

    // Every resource from Level to OpponentLevel takes its stored value, or its initial value when
    // nothing is stored, through the limits; the others start absent. Run again after the user data
    // has been replaced from a cloud copy.
    void initScore();

    // The resource's listeners; they receive the value current at the moment each is called, so a
    // listener that changes the resource again is seen by the later ones.
    Observer& observer(mg::Resource resource);

    // The one place a value changes. The sum is taken in 64 bits, so no change can wrap round.
    void change(mg::Resource resource, int64_t delta, bool persist);

    // The limits "ini/scores.xml" gives: empty (and logged) when the file is missing or does not
    // parse. Each child of the root names a resource by its lower-case name; the first element of a
    // resource counts.
    static std::map<mg::Resource, ScoreInfo> loadLimits();

protected:
    friend class Singlton<ScoreCounter>;
    ScoreCounter() = default;
    ~ScoreCounter() override = default;

private:
    void addMoneyBy(mg::Resource resource, int64_t delta, bool persist, engine::Node* node, bool animate);
    void reportBalance(mg::Resource resource);
    void reportSpending(mg::Resource resource, int amount, const std::string& source);

    std::map<mg::Resource, int> values;
    std::map<mg::Resource, Observer> observers;
    std::map<mg::Resource, ScoreInfo> limits;
};

}  // namespace game
