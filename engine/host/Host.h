#pragma once
// The headless host: takes its own `--name=value` options out of the command line, hands every
// other argument to the game, launches the delegate and runs frames.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

struct HostOptions {
    std::string resources;               // resource root; default: working directory
    std::string writable;                // writable directory; default $XDG_DATA_HOME/tdgame/
    Size frame, display;                 // forced frame size; full-screen size (0 = default)
    double dt = 0;                       // fixed frame dt; 0 = the director's animation interval
    int64_t frames = -1;                 // stop after N frames (-1 = unlimited)
    double seconds = -1;                 // stop after S simulated seconds
    bool paced = false;                  // sleep so frames follow the wall clock
    bool realClock = false;
    std::optional<double> epoch;
    int64_t tzOffset = 0;
    uint32_t seed = 5489;
    std::string language;                // device language, "xx"
    bool jvm = false;
    std::string jvmClasspath;
    std::vector<std::string> jvmOptions;
    bool allowNetwork = false;
    bool recordDraws = false;
    int asyncDelayFrames = 1;
    int64_t backgroundAt = -1, foregroundAt = -1;
    std::string logFile;
};

class Host {
public:
    Host();
    ~Host();
    static Host* current();

    // An extra `--name` or `--name=value` option of the program that links the host.
    void addOption(const std::string& name, bool takesValue, const std::string& help,
                   std::function<bool(const std::string& value)> handler);

    // Returns 0, or 2 after printing the usage when an option is unknown or malformed.
    int parse(int argc, const char* const* argv);
    const HostOptions& options() const { return options_; }
    // argv[0] followed by every argument that is not a host option, in order.
    const std::vector<std::string>& gameArguments() const { return gameArgs_; }

    // Starts the engine, launches the delegate and runs frames. The exit status: the code given to
    // Director::end, 3 when --frames or --seconds stopped the run, 1 on a failed launch.
    int run();

    // Runs just before the summary line, after the last frame (a tree dump, say).
    void setBeforeExit(std::function<void()> fn) { beforeExit_ = std::move(fn); }
    // Replaces the launch: instead of creating the application delegate, this runs (a single-screen
    // preview, say). Returns false for a failed launch.
    void setLaunchOverride(std::function<bool()> fn) { launchOverride_ = std::move(fn); }

    // What the summary line reports beside frames, time and live objects ("jvm=on", say).
    void addSummaryItem(const std::string& item) { summary_.push_back(item); }

    std::string usage() const;

private:
    struct Extra {
        std::string name;
        bool takesValue;
        std::string help;
        std::function<bool(const std::string&)> handler;
    };
    bool applyOption(const std::string& name, const std::string& value, bool hasValue, std::string& error);
    void printSummary(int64_t frames) const;

    HostOptions options_;
    std::vector<std::string> gameArgs_;
    std::vector<Extra> extras_;
    std::vector<std::string> summary_;
    std::function<void()> beforeExit_;
    std::function<bool()> launchOverride_;
    std::string program_ = "tdgame";
};

// parse + run, for a program's main().
int hostMain(int argc, const char* const* argv, Host& host);

}  // namespace engine
