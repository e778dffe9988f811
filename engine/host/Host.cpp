/*
 * Turns a command line into options, then runs a game under them from launch to exit status.
 * hostMain calls parse, which fills options_ and gameArgs_, and goes on to run only if parse gave
 * no status. run applies the options to the shared services, launches the game and steps
 * Director::runFrame until a limit, a stop signal or the director's own end breaks the loop.
 * Options added with addOption must be registered before parse, which looks them up as it goes.
 */
#include "engine/host/Host.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/files/FileSystem.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/sprites/TextureCache.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/View.h"

#ifdef TDG_HAVE_JVM_HOST
#include "platform/jvm_host.h"
#endif

namespace engine {

namespace {

// The newest Host wins; a destructor clears the pointer only if it still refers to that Host.
Host* g_host = nullptr;

// "1280x720" gives w = 1280, x = 'x' and h = 720. %c does not skip blanks, so "1280 x720" puts the
// space into x and fails. out is set only on success.
bool parseSize(const std::string& v, Size& out) {
    float w = 0, h = 0;
    char x = 0;
    if (std::sscanf(v.c_str(), "%f%c%f", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0) return false;
    out = Size(w, h);
    return true;
}

// The whole value must be used up: "0.5s" leaves end on the "s" and fails, and so does "", which
// strtod alone would turn into 0. out is written even on failure, so callers pass a scratch
// variable.
bool parseDouble(const std::string& v, double& out) {
    char* end = nullptr;
    out = std::strtod(v.c_str(), &end);
    return !v.empty() && end && *end == '\0';
}

// Base 10 throughout: "010" is ten, and "0x10" stops at the x and fails. Limits on the sign or
// size are applyOption's business.
bool parseInt(const std::string& v, int64_t& out) {
    char* end = nullptr;
    out = std::strtoll(v.c_str(), &end, 10);
    return !v.empty() && end && *end == '\0';
}

// A row gives the usage text and tells applyOption whether a value is required. The effect of the
// option is a branch in applyOption, so a new row needs a branch there too.
struct BuiltIn {
    const char* name;
    const char* metavar;  // empty for a flag
    const char* help;
};

constexpr BuiltIn kBuiltIns[] = {
    {"resources", "DIR", "resource root (default: the working directory)"},
    {"writable", "DIR", "where the player's state is saved (default: $XDG_DATA_HOME/tdgame/)"},
    {"frame", "WxH", "forced frame size of the view (default: the size the game asks for)"},
    {"display", "WxH", "full-screen size (default: 1920x1080)"},
    {"dt", "S", "fixed frame time in seconds (default: the animation interval, 1/60)"},
    {"frames", "N", "stop after N frames"},
    {"seconds", "S", "stop after S simulated seconds"},
    {"paced", "", "sleep so that frames follow the wall clock (default: as fast as they can)"},
    {"clock", "sim|real", "the clock the game reads: simulated from --epoch, or the real time (default: sim)"},
    {"epoch", "S", "start of the simulated clock, seconds since 1970 (default: the time at launch)"},
    {"tz-offset", "S", "time-zone offset in seconds (default: 0)"},
    {"seed", "N", "seed of the random sources, also where the game seeds from the clock (default: 5489)"},
    {"language", "xx", "device language (default: from LANG, else en)"},
    {"jvm", "", "boot a JVM with the Java-side stand-ins"},
    {"jvm-classpath", "JAR", "class path of the JVM (default: the build's stand-in jar)"},
    {"jvm-option", "OPT", "one more JVM option (repeatable)"},
    {"allow-network", "", "let HTTP reach hosts other than loopback"},
    {"record-draws", "", "record every draw command"},
    {"async-delay-frames", "N", "frames before an asynchronous texture is delivered (default: 1)"},
    {"background-at", "F", "send the app to the background at frame F"},
    {"foreground-at", "F", "bring the app back to the foreground at frame F"},
    {"log", "FILE", "append the log to FILE instead of standard error"},
};

// The signal that asked the run to end, 0 while none has; the frame loop looks at it before each frame.
volatile std::sig_atomic_t g_stopSignal = 0;

// Does nothing but store the number, which a handler may do at any moment; the frame loop does the
// rest in normal code.
void onStopSignal(int signo) { g_stopSignal = signo; }

const char* signalName(int signo) {
    switch (signo) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

// SIGINT and SIGTERM end the run cleanly at the next frame. The handlers reset themselves, so a
// second signal while the run is ending ends the process at once. A signal that the parent left
// ignored (SIGINT for a job a shell starts in the background) stays ignored. The old handlers come
// back when the run is over.
class StopSignals {
public:
    // The flag is cleared before the handlers go in, so a signal that comes right after is not
    // lost.
    StopSignals() {
        g_stopSignal = 0;
        catchSignal(SIGINT, oldInt_);
        catchSignal(SIGTERM, oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static void catchSignal(int signo, struct sigaction& old) {
        // With no new action this only asks for the current one. It comes before the early return,
        // so old is filled in both cases and the destructor can put it back without knowing which
        // one applied.
        sigaction(signo, nullptr, &old);
        if (old.sa_handler == SIG_IGN) return;
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signo, &action, nullptr);
    }

    struct sigaction oldInt_ = {}, oldTerm_ = {};
};

}  // namespace

Host::Host() {
    g_host = this;
    exitStatuses_ = {
        {"0", "the game ended the run"},
        {"CODE", "the game ended the run with the code it gave to its exit request"},
        {"1", "the launch failed"},
        {"2", "a bad command line: an unknown option or a bad value"},
        {"3", "--frames or --seconds ended the run"},
        {"128+N", "SIGINT (130) or SIGTERM (143) ended the run at the next frame, after the background path"},
    };
}
Host::~Host() {
    if (g_host == this) g_host = nullptr;
}
Host* Host::current() { return g_host; }

// The handler runs inside parse, at the option's place on the command line, and its false becomes
// a "bad value" error. An empty metavar makes the option a flag, whose handler gets an empty
// string.
void Host::addOption(const std::string& name, const std::string& metavar, const std::string& help,
                     std::function<bool(const std::string&)> handler) {
    extras_.push_back({name, metavar, help, std::move(handler)});
}

void Host::addGameArgument(const std::string& synopsis, const std::string& help) {
    gameArgHelp_.push_back({synopsis, help});
}

// The term must match exactly: "1" rewords the constructor's row where it stands, while a new term
// such as "4" is added at the end.
void Host::describeExitStatus(const std::string& status, const std::string& meaning) {
    for (Entry& e : exitStatuses_) {
        if (e.term == status) {
            e.text = meaning;
            return;
        }
    }
    exitStatuses_.push_back({status, meaning});
}

std::string Host::usage() const {
    std::vector<Entry> options;
    for (auto& b : kBuiltIns)
        options.push_back({std::string("--") + b.name + (*b.metavar ? std::string("=") + b.metavar : ""), b.help});
    for (auto& e : extras_) options.push_back({"--" + e.name + (e.metavar.empty() ? "" : "=" + e.metavar), e.help});
    options.push_back({"-h, --help", "print this help and exit"});

    // One column for the help of every section.
    size_t width = 0;
    // as_const gives the local list the same const type that the two members have in this const
    // method; the braces need three pointers of one type.
    for (const std::vector<Entry>* list : {&std::as_const(options), &gameArgHelp_, &exitStatuses_})
        for (const Entry& e : *list) width = std::max(width, e.term.size());
    auto section = [width](const std::string& title, const std::vector<Entry>& entries) {
        std::string text = title + ":\n";
        // width is the longest term of all sections, so the subtraction cannot wrap. With a width
        // of 14, a term of 10 characters is followed by 6 spaces.
        for (const Entry& e : entries) text += "  " + e.term + std::string(width + 2 - e.term.size(), ' ') + e.text + "\n";
        return text;
    };

    std::string u = "usage: " + program_ + " [--option[=value]...] [game argument...]\n";
    if (!about_.empty()) u += about_ + "\n";
    u += "\n" + section("options", options);
    if (!gameArgHelp_.empty()) u += "\n" + section("game arguments (the arguments that are not options, handed to the game as they stand)", gameArgHelp_);
    u += "\n" + section("exit status", exitStatuses_);
    return u;
}

// Either applies the option or returns false with error set. Added options are searched first, so
// one that shares its name with a built-in takes its place.
bool Host::applyOption(const std::string& name, const std::string& v, bool hasValue, std::string& error) {
    for (auto& e : extras_) {
        if (e.name != name) continue;
        const bool takesValue = !e.metavar.empty();
        // hasValue tells whether there was an "=", not whether text followed: "--log=" carries an
        // empty value and passes, while "--paced=" is refused because a flag takes none.
        if (takesValue != hasValue) {
            error = takesValue ? "--" + name + " needs a value" : "--" + name + " takes no value";
            return false;
        }
        if (!e.handler(v)) {
            error = "bad value for --" + name + ": " + v;
            return false;
        }
        return true;
    }
    const BuiltIn* b = nullptr;
    for (auto& x : kBuiltIns)
        if (name == x.name) b = &x;
    if (!b) {
        error = "unknown option --" + name;
        return false;
    }
    const bool takesValue = *b->metavar != '\0';
    if (takesValue != hasValue) {
        error = takesValue ? "--" + name + " needs a value" : "--" + name + " takes no value";
        return false;
    }
    // Sets the message and returns false, so that a branch below can leave with one return.
    auto bad = [&] {
        error = "bad value for --" + name + ": " + v;
        return false;
    };
    HostOptions& o = options_;
    // Numbers are parsed into these first, so a refused value leaves the options as they were.
    int64_t i = 0;
    double d = 0;
    // Here the name is known to be in the table and the presence of a value is settled, so the
    // branches check only its content. Negative frames and seconds are refused because run reads a
    // negative limit as "not given". A seed must fit 32 bits: 4294967295 passes, 4294967296 does
    // not.
    if (name == "resources") o.resources = v;
    else if (name == "writable") o.writable = v;
    else if (name == "frame") { if (!parseSize(v, o.frame)) return bad(); }
    else if (name == "display") { if (!parseSize(v, o.display)) return bad(); }
    else if (name == "dt") { if (!parseDouble(v, d) || d <= 0) return bad(); o.dt = d; }
    else if (name == "frames") { if (!parseInt(v, i) || i < 0) return bad(); o.frames = i; }
    else if (name == "seconds") { if (!parseDouble(v, d) || d < 0) return bad(); o.seconds = d; }
    else if (name == "paced") o.paced = true;
    else if (name == "clock") { if (v != "sim" && v != "real") return bad(); o.realClock = v == "real"; }
    else if (name == "epoch") { if (!parseDouble(v, d)) return bad(); o.epoch = d; }
    else if (name == "tz-offset") { if (!parseInt(v, i)) return bad(); o.tzOffset = i; }
    else if (name == "seed") { if (!parseInt(v, i) || i < 0 || i > 0xffffffffLL) return bad(); o.seed = static_cast<uint32_t>(i); o.seedGiven = true; }
    else if (name == "language") { if (v.size() < 2) return bad(); o.language = v; }
    else if (name == "jvm") o.jvm = true;
    else if (name == "jvm-classpath") o.jvmClasspath = v;
    else if (name == "jvm-option") o.jvmOptions.push_back(v);
    else if (name == "allow-network") o.allowNetwork = true;
    else if (name == "record-draws") o.recordDraws = true;
    else if (name == "async-delay-frames") { if (!parseInt(v, i) || i < 0) return bad(); o.asyncDelayFrames = static_cast<int>(i); }
    else if (name == "background-at") { if (!parseInt(v, i) || i < 0) return bad(); o.backgroundAt = i; }
    else if (name == "foreground-at") { if (!parseInt(v, i) || i < 0) return bad(); o.foregroundAt = i; }
    else if (name == "log") o.logFile = v;
    return true;
}

// An empty result means that run may follow; otherwise it is the exit status, 0 after the help and
// 2 after an error. Options ahead of a refused one have been applied by then.
std::optional<int> Host::parse(int argc, const char* const* argv) {
    if (argc > 0 && argv[0]) {
        std::string p = argv[0];
        auto slash = p.find_last_of('/');
        program_ = slash == std::string::npos ? p : p.substr(slash + 1);
        // The game's list begins with the program path, like an ordinary argv.
        gameArgs_.push_back(argv[0]);
    }
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k] ? argv[k] : "";
        // Acted on when reached: a bad option before it is reported instead, and what comes after
        // it is not looked at.
        if (a == "-h" || a == "--help") {
            std::fputs(usage().c_str(), stdout);
            std::fflush(stdout);
            return 0;
        }
        // A lone "--" and single-dash words such as "-x" go to the game too. Options and game
        // arguments may be mixed in any order.
        if (a.rfind("--", 0) != 0 || a.size() == 2) {
            gameArgs_.push_back(a);
            continue;
        }
        std::string body = a.substr(2);
        // Splits at the first "=" only, so "--jvm-option=-Da=b" gives the name "jvm-option" and
        // the value "-Da=b".
        auto eq = body.find('=');
        std::string name = eq == std::string::npos ? body : body.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : body.substr(eq + 1);
        std::string error;
        if (!applyOption(name, value, eq != std::string::npos, error)) {
            std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), error.c_str(), usage().c_str());
            return 2;
        }
    }
    return std::nullopt;
}

// run calls this after endNow, so live_objects counts the objects that outlived the director's
// shutdown.
void Host::printSummary(int64_t frames) const {
    std::string line = program_ + ": frames=" + std::to_string(frames) +
                       " simulated=" + format("%.3f", SimClock::shared().simulatedSeconds()) + "s" +
                       " live_objects=" + std::to_string(Object::liveCount()) +
                       " missing=" + std::to_string(FileSystem::shared().missingCount());
    for (auto& s : summary_) line += " " + s;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Goes through set-up, launch, frame loop and shutdown, and returns the exit status. The services
// are configured before the launch, so the game's first code already sees the chosen folders,
// sizes and language.
int Host::run() {
    const HostOptions& o = options_;
    // Line by line, so that a pipe or a log file shows each line as it happens, in order with the log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Shared because the sink below keeps its own copy: the stream stays open while the sink is
    // installed, even after run has returned.
    std::shared_ptr<std::ofstream> logFile;
    if (!o.logFile.empty()) {
        logFile = std::make_shared<std::ofstream>(o.logFile, std::ios::app);
        if (!*logFile) {
            std::fprintf(stderr, "%s: cannot open log file %s\n", program_.c_str(), o.logFile.c_str());
            return 2;
        }
        // Installed before Runtime::start, so that lines logged during the start reach the file as
        // well.
        Log::setSink([logFile](LogLevel, const std::string& tag, const std::string& line) {
            *logFile << "[" << tag << "] " << line << "\n";
            logFile->flush();
        });
    }

    RuntimeOptions ro;
    ro.realClock = o.realClock;
    ro.epoch = o.epoch;
    ro.timeZoneOffset = o.tzOffset;
    ro.seed = o.seed;
    Runtime::start(ro);

    Director& director = Director::shared();
    // An empty string or a zero size means that the option was not given, and the service keeps
    // its default. parseSize refuses zero, so the two cannot be confused.
    if (!o.resources.empty()) FileSystem::shared().setResourceRoot(o.resources);
    if (!o.writable.empty()) FileSystem::shared().setWritableDirectory(o.writable);
    if (!(o.frame == Size::Zero)) View::setForcedFrameSize(o.frame);
    if (!(o.display == Size::Zero)) View::setDisplaySize(o.display);
    director.renderer().setLevel(o.recordDraws ? Renderer::Level::Full : Renderer::Level::Off);
    TextureCache::shared().setAsyncDelayFrames(o.asyncDelayFrames);

    // Device services: the language (--language, else LANG) and the HTTP host policy.
    if (!o.language.empty()) Device::shared().setLanguageCode(o.language);
    if (o.allowNetwork) {
        HttpClient::shared().setAllowAll(true);
        log("http: host policy lifted (--allow-network): requests may leave loopback");
    }

    // JVM (--jvm): booted before the delegate launches, so its first Java calls find the VM. On
    // failure the run goes on and every Java lookup reports "not found".
    if (o.jvm) {
#ifdef TDG_HAVE_JVM_HOST
        const bool booted = JvmHost::boot({o.jvmClasspath, "", o.jvmOptions});
        if (!booted) logTag("jvm", "no JVM: going on without Java");
        // The summary tells the outcomes apart: jvm=on, jvm=failed when the boot failed, and
        // jvm=unavailable in a build without TDG_HAVE_JVM_HOST.
        addSummaryItem(booted ? "jvm=on" : "jvm=failed");
#else
        logTag("jvm", "--jvm: this build has no JDK; going on without Java");
        addSummaryItem("jvm=unavailable");
#endif
    }

    // A game's exit request ends the run as the director's end does: at the end of the frame, with
    // the summary and the game's code as the status.
    Device::shared().setExitHandler([](int code) { Director::shared().end(code); });
    // After the JVM boot, which installs handlers of its own.
    StopSignals stopSignals;

    // defaultFrames_ counts only when neither limit was given. With --seconds=2 alone, frameLimit
    // stays negative and the simulated time decides.
    const int64_t frameLimit = o.frames < 0 && o.seconds < 0 ? defaultFrames_ : o.frames;
    if (frameLimit < 0 && o.seconds < 0) sayHowTheRunEnds();

    Application* app = nullptr;
    bool launched = false;
    // With an override app stays null, so the background and foreground calls further down are
    // skipped.
    if (launchOverride_) {
        launched = launchOverride_();
    } else {
        // A null application leaves launched false and so counts as a failed launch.
        app = createApplication();
        if (app) {
            ContextAttributes attrs = app->contextAttributes();
            (void)attrs;
            launched = app->onLaunch();
        }
    }
    // This way out shuts the director down but runs neither beforeExit_ nor the summary.
    if (!launched) {
        std::fprintf(stderr, "%s: launch failed\n", program_.c_str());
        director.endNow();
        return 1;
    }

    // Stands when a frame or time limit ends the loop; the director's end or a stop signal
    // replaces it.
    int status = limitStatus_;
    int stopSignal = 0;
    bool inBackground = false;
    int64_t frame = 0;
    double simulated = 0;
    // Taken after the launch, so a slow launch does not count against the pacing.
    auto wallStart = std::chrono::steady_clock::now();
    for (;;) {
        // The checks come before the frame, so --frames=0 runs none, and a pending signal wins
        // over a limit reached at the same moment.
        if ((stopSignal = g_stopSignal) != 0) break;
        if (frameLimit >= 0 && frame >= frameLimit) break;
        // simulated is a sum of rounded steps: sixty times 1/60 may end a hair below 1, and
        // without the tolerance --seconds=1 could then run a 61st frame.
        if (o.seconds >= 0 && simulated >= o.seconds - 1e-9) break;
        // frame is the number of frames finished, so --background-at=10 acts after ten frames and
        // before the eleventh. Frames keep running in the background; inBackground only tells the
        // stop path below whether the call was already made.
        if (app && frame == o.backgroundAt) {
            app->onEnterBackground();
            inBackground = true;
        }
        if (app && frame == o.foregroundAt) {
            app->onEnterForeground();
            inBackground = false;
        }
        // The interval is asked for before each frame, so a change made by the game takes effect
        // from the next one.
        double dt = o.dt > 0 ? o.dt : director.animationInterval();
        bool alive = director.runFrame(static_cast<float>(dt));
        ++frame;
        // Adds the double, not the float handed to the director, so the float's rounding does not
        // pile up.
        simulated += dt;
        if (o.paced) {
            // Due times count from wallStart, not from the previous frame: after 120 frames of
            // 1/60 s the due time is 2 s past the start. A late frame is thus caught up, since
            // sleep_until returns at once for a time already past.
            auto due = wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(simulated));
            std::this_thread::sleep_until(due);
        }
        if (!alive) {
            status = director.exitCode();
            break;
        }
    }
    // The flag is read only at the top of the loop. If a signal comes during the frame in which
    // the director ends, stopSignal is still 0 here and the director's code stands.
    if (stopSignal) {
        std::fprintf(stderr, "%s: %s: the run ends after frame %lld\n", program_.c_str(), signalName(stopSignal),
                     static_cast<long long>(frame));
        // As a phone does before it kills an app: the background path saves what must survive.
        if (app && !inBackground) app->onEnterBackground();
        status = 128 + stopSignal;
    }
    // Runs while the director is still up, and before the summary, so an item it adds to summary_
    // is still printed.
    if (beforeExit_) beforeExit_();
    director.endNow();
    printSummary(frame);
    return status;
}

// Goes to standard error, apart from the summary on standard output.
void Host::sayHowTheRunEnds() const {
    std::fprintf(stderr,
                 "%s: no --frames or --seconds: the run goes on until the game ends it, or Ctrl-C (SIGINT) "
                 "or SIGTERM ends it at the next frame; %s\n",
                 program_.c_str(),
                 options_.paced ? "frames follow the wall clock (--paced)"
                                : "frames run as fast as they can (--paced runs them in real time)");
}

// The test is for a value being present, not for its being non-zero: the 0 that follows the help
// ends the program here too.
int hostMain(int argc, const char* const* argv, Host& host) {
    if (std::optional<int> rc = host.parse(argc, argv)) return *rc;
    return host.run();
}

}  // namespace engine
