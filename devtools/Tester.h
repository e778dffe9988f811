#pragma once
// The runner of automated test scripts ("dev/tests/" + name + ".xml" from the developer callbacks).
// This build has no scenario harness: start() finds the script and logs that it cannot run it.

#include <string>

#include "core/Singlton.h"

namespace game::testing {

class Tester : public Singlton<Tester> {
public:
    // A launch with "-scenario": starts that script and answers true (the script then drives the
    // game); false otherwise.
    bool checkLaunch();

    // Looks the script up through the search paths and logs that it does not run (or that it is
    // missing). Nothing else happens: no command is read, no run is scheduled.
    void start(const std::string& path);

protected:
    friend class Singlton<Tester>;
    Tester() = default;
};

}  // namespace game::testing
