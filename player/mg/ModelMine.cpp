#include "player/mg/ModelMine.h"

#include <algorithm>

#include "core/LogOnce.h"
#include "player/mg/DataStorage.h"
#include "player/mg/Factory.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

TDG_MG_REGISTER(ModelMine)

void ModelMine::serialize_xml(pugi::xml_node node) const {
    node.append_attribute("data").set_value(data ? data->name.c_str() : "");
    write_field(node, "level", level);
    write_field(node, "start_production_time", start_production_time);
    write_field(node, "start_upgrade_time", start_upgrade_time);
}

void ModelMine::deserialize_xml(const pugi::xml_node& node) {
    const DataMine* record = DataStorage::shared()->get<DataMine>(read_field<std::string>(node, "data"));
    int32_t stored = read_field<int32_t>(node, "level");
    const int32_t last = std::max<int32_t>(static_cast<int32_t>(record->levels.size()) - 1, 0);
    if (stored < 0 || stored > last) {
        log_once("mine '%s': stored level %d is not one of its %zu levels; read as %d", record->name.c_str(), stored,
                 record->levels.size(), std::clamp(stored, 0, last));
        stored = std::clamp(stored, 0, last);
    }
    data = record;
    level = stored;
    start_production_time = readStamp(node, "start_production_time");
    start_upgrade_time = readStamp(node, "start_upgrade_time");
}

// The mine adds its stamps to durations and subtracts them from the clock, so a stored stamp is kept
// within the years a clock can show: one beyond them (an edited or damaged file) reads as the nearest
// bound, logged, instead of overflowing those sums.
int64_t ModelMine::readStamp(const pugi::xml_node& node, const char* name) {
    constexpr int64_t kLatest = int64_t{1} << 40;  // some 34,000 years after 1970
    const int64_t stored = read_field<int64_t>(node, name);
    const int64_t kept = std::clamp<int64_t>(stored, 0, kLatest);
    if (kept != stored) log_once("mine: stored %s %lld is outside the clock's range; read as %lld", name,
                                 static_cast<long long>(stored), static_cast<long long>(kept));
    return kept;
}

}  // namespace game::mg
