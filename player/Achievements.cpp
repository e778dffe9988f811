#include "player/Achievements.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/XmlLoader.h"
#include "player/UserData.h"

namespace game {

namespace {
constexpr char kGoalsFile[] = "ini/achievements.xml";
}  // namespace

void Achievements::onCreate() {
    load();
}

void Achievements::load() {
    goals.clear();
    std::string error;
    xmlLoader::Document doc = xmlLoader::loadDoc(kGoalsFile, pugi::parse_default, &error);
    // The loader has logged why; a table that did not read whole counts nothing.
    if (!error.empty()) return;
    const UserData* store = UserData::shared();
    for (pugi::xml_node goal = doc->document_element().first_child(); goal; goal = goal.next_sibling()) {
        if (goal.type() != pugi::node_element) continue;
        const std::string name = goal.attribute("name").value();
        Info info;
        info.event = goal.attribute("event").value();
        info.value = goal.attribute("value").as_int(0);
        info.current = store->get<int>(name, 0);
        goals[name] = info;
    }
}

void Achievements::process(const std::string& event, int amount) {
    // The goals are looked up one by one: the obtained callback may report further events or even
    // reload the table.
    std::vector<std::string> counting;
    for (const auto& [name, goal] : goals)
        if (goal.event == event) counting.push_back(name);
    UserData* store = UserData::shared();
    for (const std::string& name : counting) {
        auto it = goals.find(name);
        if (it == goals.end() || it->second.event != event) continue;
        Info& goal = it->second;
        if (goal.current >= goal.value) continue;
        // No upper clamp: progress may pass the target. The sum is taken wide, so a large amount of
        // gold cannot wrap it round.
        goal.current = static_cast<int>(
            std::clamp<int64_t>(static_cast<int64_t>(goal.current) + amount, INT_MIN, INT_MAX));
        store->write<int>(name, goal.current);
        if (goal.current >= goal.value && obtained) {
            // A copy: the callback may replace itself.
            const ObtainedCallback callback = obtained;
            callback(name);
        }
    }
}

void Achievements::fetch(std::set<std::string>& names) const {
    for (const auto& entry : goals) names.insert(entry.first);
}

Achievements::Info Achievements::info(const std::string& name) const {
    auto it = goals.find(name);
    return it == goals.end() ? Info{} : it->second;
}

}  // namespace game
