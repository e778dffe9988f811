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
    bool seedGiven = false;              // --seed was given: the game seeds with it instead of the clock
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

    // An extra option of the program that links the host: `--name=METAVAR` when metavar is not
    // empty, else the flag `--name`. The handler returns false for a bad value.
    void addOption(const std::string& name, const std::string& metavar, const std::string& help,
                   std::function<bool(const std::string& value)> handler);
    // A game argument the usage names, with what it does: ("-root DIR", "...").
    void addGameArgument(const std::string& synopsis, const std::string& help);
    // The usage's exit-status table: a status already listed takes the new meaning, a new one is
    // added at the end.
    void describeExitStatus(const std::string& status, const std::string& meaning);
    // A sentence or two under the usage line: what the program does.
    void setAbout(const std::string& text) { about_ = text; }

    // Empty when the run may go on; otherwise the status to exit with: 0 after --help or -h (the
    // usage on standard output), 2 after an unknown or malformed option (the error and the usage on
    // standard error).
    std::optional<int> parse(int argc, const char* const* argv);
    const HostOptions& options() const { return options_; }
    // argv[0] followed by every argument that is not a host option, in order.
    const std::vector<std::string>& gameArguments() const { return gameArgs_; }

    // The status a --frames or --seconds limit ends the run with: 3 unless set (a preview, whose
    // limit is its plan, sets 0).
    void setLimitStatus(int status) { limitStatus_ = status; }
    // The frames to run when neither --frames nor --seconds is given; unlimited unless set.
    void setDefaultFrames(int64_t frames) { defaultFrames_ = frames; }

    // Starts the engine, launches the delegate and runs frames; the exit status follows usage():
    // the code given to Director::end or Device::requestExit, the limit status, 1 on a failed
    // launch, 128 + the signal's number after SIGINT or SIGTERM. At the end the scene tree is torn
    // down (Director::endNow) before the summary line, so that nothing of it is left for the
    // destruction of static objects.
    int run();

    // Runs after the last frame, before the scene tree is torn down (a save, a tree dump, say).
    void setBeforeExit(std::function<void()> fn) { beforeExit_ = std::move(fn); }
    // Replaces the launch: instead of creating the application delegate, this runs (a single-screen
    // preview, say). Returns false for a failed launch.
    void setLaunchOverride(std::function<bool()> fn) { launchOverride_ = std::move(fn); }

    // What the summary line reports beside frames, time, live objects and missing files ("jvm=on").
    void addSummaryItem(const std::string& item) { summary_.push_back(item); }

    std::string usage() const;

private:
    struct Extra {
        std::string name;
        std::string metavar;
        std::string help;
        std::function<bool(const std::string&)> handler;
    };
    struct Entry {
        std::string term, text;
    };
    bool applyOption(const std::string& name, const std::string& value, bool hasValue, std::string& error);
    void printSummary(int64_t frames) const;
    void sayHowTheRunEnds() const;

    HostOptions options_;
    std::vector<std::string> gameArgs_;
    std::vector<Extra> extras_;
    std::vector<Entry> gameArgHelp_;
    std::vector<Entry> exitStatuses_;
    std::string about_;
    std::vector<std::string> summary_;
    std::function<void()> beforeExit_;
    std::function<bool()> launchOverride_;
    std::string program_ = "tdgame";
    int limitStatus_ = 3;
    int64_t defaultFrames_ = -1;
};

// parse + run, for a program's main().
int hostMain(int argc, const char* const* argv, Host& host);

}  // namespace engine
