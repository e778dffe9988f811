#pragma once
// The player's best score per level and the global score (the sum of the level bests), with the
// play-services board identifier of each level and of the global board from "ini/leaderboards.xml".
//
// A best is kept in the user data under "PlayServises_Leaderboard_record" followed by the board's
// identifier; it is written in memory only and saved by the caller's flow. Submitting to and opening
// the play-services boards do nothing on this platform. Engine thread only.

#include <map>
#include <string>

#include "core/Singlton.h"

namespace game {

class Leaderboard : public Singlton<Leaderboard> {
public:
    static constexpr char kRecordKey[] = "PlayServises_Leaderboard_record";

    // Reads "ini/leaderboards.xml": under the document element's "ids", the children of "levels"
    // ("index", "id"; a later index replaces an earlier one) and "global" ("id"). A missing or broken
    // file leaves no identifiers (logged by the loader).
    void onCreate() override;

    // The level's board; an index without an entry gives index 0's (an empty one is made for index 0
    // when it has none), and "unknown" when the file named no level at all.
    std::string getLevelID(int index);
    const std::string& getGlobalID() const { return globalId; }
    // The stored best under the level's board; 0 when none is stored or no store exists yet.
    int getScoreLevel(int index);
    // The sum of the stored bests of every listed level except index 0.
    int getScoreGlobal();

    // Records a finished level's score: stored when it beats the best, then the best and the global
    // score are submitted. Nothing when the level's board identifier is empty.
    void fix(int index, int score);
    void openLevel(int index);
    void openGLobal();

protected:
    friend class Singlton<Leaderboard>;
    Leaderboard() = default;

private:
    std::string globalId;
    std::map<int, std::string> levelIds;
};

}  // namespace game
