/*
 * Resolves a level index to a board identifier, keeps the best score in the user data under that
 * identifier, and passes scores to PlayServises. fix ties these together after a level.
 */
#include "services/Leaderboard.h"

#include "core/UserDataBase.h"
#include "framework/XmlLoader.h"
#include "services/PlayServises.h"

namespace game {

namespace {

constexpr char kFile[] = "ini/leaderboards.xml";

}  // namespace

void Leaderboard::onCreate() {
    const xmlLoader::Document doc = xmlLoader::loadDoc(kFile);
    const pugi::xml_node ids = doc->document_element().child("ids");
    for (pugi::xml_node level = ids.child("levels").first_child(); level; level = level.next_sibling()) {
        // Comments and other non-element nodes are siblings too and carry no attributes.
        if (level.type() != pugi::node_element) continue;
        // An element without an "index" is filed under 0, the entry that getLevelID falls back to.
        levelIds[level.attribute("index").as_int(0)] = level.attribute("id").value();
    }
    globalId = ids.child("global").attribute("id").value();
}

std::string Leaderboard::getLevelID(int index) {
    if (levelIds.empty()) return "unknown";
    auto it = levelIds.find(index);
    if (it != levelIds.end()) return it->second;
    return levelIds[0];
}

int Leaderboard::getScoreLevel(int index) {
    UserDataBase* store = UserDataBase::shared();
    return store ? store->get<int>(kRecordKey + getLevelID(index), 0) : 0;
}

int Leaderboard::getScoreGlobal() {
    int sum = 0;
    // A copy: getScoreLevel may add index 0's entry.
    const std::map<int, std::string> levels = levelIds;
    for (const auto& [index, id] : levels)
        if (index != 0) sum += getScoreLevel(index);
    return sum;
}

void Leaderboard::fix(int index, int score) {
    const std::string id = getLevelID(index);
    if (id.empty()) return;
    int best = getScoreLevel(index);
    // With a best of 300, a score of 250 leaves the store alone and 300 is submitted again; a
    // score of 350 replaces it.
    if (best < score) {
        if (UserDataBase* store = UserDataBase::shared()) store->write<int>(kRecordKey + id, score);
        best = score;
    }
    PlayServises::Leaderboard::record(id, best);
    // The global sum is read back from the store, so the write above has to come first for a new
    // best to count.
    PlayServises::Leaderboard::record(globalId, getScoreGlobal());
}

void Leaderboard::openLevel(int index) { PlayServises::Leaderboard::open(getLevelID(index)); }

void Leaderboard::openGLobal() { PlayServises::Leaderboard::open(globalId); }

}  // namespace game
