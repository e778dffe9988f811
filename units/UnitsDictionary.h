#pragma once
// The unit files by unit name: "ini/units/_dictionary.xml" lists explicit paths (each child of its
// root: "name" and "template"; a later name replaces an earlier one); any other name is looked for
// in the folder of its unit type. Engine thread only.

#include <map>
#include <string>

#include "core/GameEnums.h"
#include "core/Singlton.h"

namespace game {

class UnitsDictionary : public Singlton<UnitsDictionary> {
public:
    // Reads the dictionary; a missing file lists nothing (a broken one is logged by the loader).
    void onCreate() override;

    // The listed path, else Unit::getFolderPath(type) + "/" + name + ".xml".
    std::string getUnitPath(UnitType type, const std::string& name) const;
    // The first file that exists of Unit::getFolderPath(t) + "/" + name + ".xml" for every type from
    // creep to none; empty when there is none. The dictionary is not asked.
    std::string getUnitPath(const std::string& name) const;
    // The listed paths by unit name.
    const std::map<std::string, std::string>& getAll() const { return paths; }

protected:
    friend class Singlton<UnitsDictionary>;
    UnitsDictionary() = default;

private:
    std::map<std::string, std::string> paths;
};

}  // namespace game
