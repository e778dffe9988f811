#include "player/ScoreByTime.h"

#include <algorithm>
#include <cstdint>

#include "core/TimeTexts.h"
#include "core/UserDataKeys.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "framework/XmlLoader.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"

namespace game {

namespace k = userkeys;

namespace {

constexpr char kFuelFile[] = "ini/fuel.xml";
constexpr char kSchedulerKey[] = "scorebytime";
// A countdown above this many seconds (or above the delay, when that is longer) is taken as
// broken and restarted.
constexpr int kLongestCountdown = 10000;

using mg::Resource;

ScoreCounter* counter() { return ScoreCounter::shared(); }

}  // namespace

ScoreByTime::ScoreByTime() {
    // The user data must outlive this object, whose destructor stamps into it at exit.
    UserData::shared();
    counter()->observer(Resource::Time).add(objectId(), [this](int t) { changeTime(t); });
}

ScoreByTime::~ScoreByTime() {
    savetime();
    counter()->observer(Resource::Time).remove(objectId());
    engine::Director::shared().scheduler().unschedule(this, kSchedulerKey);
}

void ScoreByTime::onCreate() {
    const xmlLoader::Document doc = xmlLoader::loadDoc(kFuelFile);
    const pugi::xml_node root = doc->document_element();
    maxFuel = root.child("max").attribute("value").as_int(0);
    delay = root.child("delay").attribute("value").as_int(0);
    totalGameTime = UserData::shared()->get<int>(k::kGameTime, 0);
    engine::TimerOptions every;
    every.interval = 1.0f;
    engine::Director::shared().scheduler().schedule([this](float dt) { update(dt); }, this, kSchedulerKey, every);
    checkMaxValue();
    checktime();
}

void ScoreByTime::update(float dt) {
    if (counter()->getMoney(Resource::Fuel) >= maxFuel) {
        counter()->setMoney(Resource::Time, delay, true);
        savetime();
    }
    tick += dt;
    totalGameTime = static_cast<int>(std::clamp(static_cast<double>(static_cast<float>(totalGameTime) + dt), 0.0, 2147483647.0));
    if (tick > 1.0f) {
        tick -= 1.0f;
        counter()->subMoney(Resource::Time, 1, true, "");
    }
}

void ScoreByTime::changeTime(int t) {
    if (t <= 0) {
        const int64_t d = delay == 0 ? 1 : delay;
        const int64_t due = (-static_cast<int64_t>(t)) / d + 1;
        const int64_t restart = due * delay;
        if (restart > 0) counter()->addMoney(Resource::Time, static_cast<int>(std::min<int64_t>(restart, 2147483647)), true);
        const int64_t room = static_cast<int64_t>(maxFuel) - counter()->getMoney(Resource::Fuel);
        const int64_t add = std::min(due, room);
        if (add > 0) counter()->addMoney(Resource::Fuel, static_cast<int>(add), true, nullptr, false);
        savetime();
    } else if (t > std::max(kLongestCountdown, delay)) {
        // Restarting at 0 credits one unit and sets the countdown to the delay, which a delay above
        // the limit must not take for broken again.
        counter()->setMoney(Resource::Time, 0, true);
    }
}

void ScoreByTime::savetime() {
    const engine::LocalTime now = engine::Clock::current().localTime();
    UserData* data = UserData::shared();
    data->write_string(k::kScoreTimer, engine::format("%d-%d-%d-%d", now.sec, now.min, now.hour, now.yday));
    data->write<int>(k::kGameTime, totalGameTime);
}

void ScoreByTime::checktime() {
    if (UserData::shared()->get_string(k::kScoreTimer).empty()) {
        counter()->setMoney(Resource::Time, delay, true);
        counter()->setMoney(Resource::Fuel, maxFuel, true);
    } else {
        // The stamp holds no year; an absence across the new year is counted through the previous
        // year's days. A clock set back, or a stamp that does not parse, credits nothing.
        const int elapsed = getElapsedTimeFromPreviosLaunch(k::kScoreTimer);
        counter()->subMoney(Resource::Time, elapsed, true, "");
    }
    savetime();
}

void ScoreByTime::checkMaxValue() { maxFuel = UserData::shared()->get<int>(k::kMaxFuelValue, maxFuel); }

}  // namespace game
