#pragma once
// The game's settings: a flat table of texts by key, filled once from "ini/config.xml" and then
// "ini/config_override.xml" (each with its "platforms"/"android" section), completed with defaults at
// start-up, and read everywhere as text or converted to a number, a flag or a size.
//
// Every key is also published as an XML macro, so screen files can read any setting. Nothing secret
// belongs here. Engine thread only.

#include <string>

#include "core/Convert.h"
#include "core/Singlton.h"
#include "framework/ParamCollection.h"

namespace game {

class Config : public Singlton<Config> {
public:
    // Loads both files, the override last.
    void onCreate() override;

    // Copies the settings of one file into the table, replacing values of the same keys: first the
    // children of the document element, then those of its "platforms"/"android" element. A missing
    // file changes nothing; a file that does not parse is logged and changes nothing either.
    void load(const std::string& path);

    // The stored text; empty when the key is absent.
    std::string get(const std::string& key) const;
    // strTo<T> of the text, so an absent key reads as 0, false or the zero size.
    template <class T>
    T get(const std::string& key) const {
        return strTo<T>(get(key));
    }

    // Stores the value only when the key is absent.
    void setDefaultValue(const std::string& key, const std::string& value);
    // The first key, in key order, whose value is exactly this text; empty when none.
    std::string getKeyByValue(const std::string& value) const;

    // The table itself; some readers use its isExist and get, and start-up writes through its set.
    ParamCollection params;

    static constexpr char kPlatform[] = "android";
};

}  // namespace game
