#include "engine/host/Host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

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

Host* g_host = nullptr;

bool parseSize(const std::string& v, Size& out) {
    float w = 0, h = 0;
    char x = 0;
    if (std::sscanf(v.c_str(), "%f%c%f", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0) return false;
    out = Size(w, h);
    return true;
}

bool parseDouble(const std::string& v, double& out) {
    char* end = nullptr;
    out = std::strtod(v.c_str(), &end);
    return !v.empty() && end && *end == '\0';
}

bool parseInt(const std::string& v, int64_t& out) {
    char* end = nullptr;
    out = std::strtoll(v.c_str(), &end, 10);
    return !v.empty() && end && *end == '\0';
}

struct BuiltIn {
    const char* name;
    bool takesValue;
    const char* help;
};

constexpr BuiltIn kBuiltIns[] = {
    {"resources", true, "DIR   resource root (default: working directory)"},
    {"writable", true, "DIR   writable directory (default: $XDG_DATA_HOME/tdgame/)"},
    {"frame", true, "WxH   forced frame size"},
    {"display", true, "WxH   full-screen size (default 1920x1080)"},
    {"dt", true, "S     fixed frame dt (default: the animation interval)"},
    {"frames", true, "N     stop after N frames (exit status 3)"},
    {"seconds", true, "S     stop after S simulated seconds (exit status 3)"},
    {"paced", false, "      sleep so frames follow the wall clock"},
    {"clock", true, "sim|real"},
    {"epoch", true, "S     simulated clock start (default: now)"},
    {"tz-offset", true, "S     time-zone offset in seconds"},
    {"seed", true, "N     random seed (default 5489)"},
    {"language", true, "xx    device language"},
    {"jvm", false, "      boot a JVM with the Java-side stand-ins"},
    {"jvm-classpath", true, "JAR   class path of the JVM"},
    {"jvm-option", true, "OPT   extra JVM option (repeatable)"},
    {"allow-network", false, "      let HTTP reach hosts other than loopback"},
    {"record-draws", false, "      record every draw command"},
    {"async-delay-frames", true, "N     frames before an asynchronous texture is delivered"},
    {"background-at", true, "F     send the app to the background at frame F"},
    {"foreground-at", true, "F     bring the app back at frame F"},
    {"log", true, "FILE  write the log to FILE"},
};

}  // namespace

Host::Host() { g_host = this; }
Host::~Host() {
    if (g_host == this) g_host = nullptr;
}
Host* Host::current() { return g_host; }

void Host::addOption(const std::string& name, bool takesValue, const std::string& help,
                     std::function<bool(const std::string&)> handler) {
    extras_.push_back({name, takesValue, help, std::move(handler)});
}

std::string Host::usage() const {
    std::string u = "usage: " + program_ + " [--option[=value]...] [game arguments...]\nhost options:\n";
    for (auto& b : kBuiltIns) u += std::string("  --") + b.name + (b.takesValue ? "=" : " ") + b.help + "\n";
    for (auto& e : extras_) u += "  --" + e.name + (e.takesValue ? "=" : " ") + e.help + "\n";
    u += "other arguments go to the game unchanged (-root DIR, -game_folder DIR, -scenario FILE, ...)\n";
    return u;
}

bool Host::applyOption(const std::string& name, const std::string& v, bool hasValue, std::string& error) {
    for (auto& e : extras_) {
        if (e.name != name) continue;
        if (e.takesValue != hasValue) {
            error = e.takesValue ? "--" + name + " needs a value" : "--" + name + " takes no value";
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
    if (b->takesValue != hasValue) {
        error = b->takesValue ? "--" + name + " needs a value" : "--" + name + " takes no value";
        return false;
    }
    auto bad = [&] {
        error = "bad value for --" + name + ": " + v;
        return false;
    };
    HostOptions& o = options_;
    int64_t i = 0;
    double d = 0;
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
    else if (name == "seed") { if (!parseInt(v, i) || i < 0 || i > 0xffffffffLL) return bad(); o.seed = static_cast<uint32_t>(i); }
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

int Host::parse(int argc, const char* const* argv) {
    if (argc > 0 && argv[0]) {
        std::string p = argv[0];
        auto slash = p.find_last_of('/');
        program_ = slash == std::string::npos ? p : p.substr(slash + 1);
        gameArgs_.push_back(argv[0]);
    }
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k] ? argv[k] : "";
        if (a.rfind("--", 0) != 0 || a.size() == 2) {
            gameArgs_.push_back(a);
            continue;
        }
        std::string body = a.substr(2);
        auto eq = body.find('=');
        std::string name = eq == std::string::npos ? body : body.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : body.substr(eq + 1);
        std::string error;
        if (!applyOption(name, value, eq != std::string::npos, error)) {
            std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), error.c_str(), usage().c_str());
            return 2;
        }
    }
    return 0;
}

void Host::printSummary(int64_t frames) const {
    std::string line = program_ + ": frames=" + std::to_string(frames) +
                       " simulated=" + format("%.3f", SimClock::shared().simulatedSeconds()) + "s" +
                       " live_objects=" + std::to_string(Object::liveCount());
    for (auto& s : summary_) line += " " + s;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int Host::run() {
    const HostOptions& o = options_;
    std::shared_ptr<std::ofstream> logFile;
    if (!o.logFile.empty()) {
        logFile = std::make_shared<std::ofstream>(o.logFile, std::ios::app);
        if (!*logFile) {
            std::fprintf(stderr, "%s: cannot open log file %s\n", program_.c_str(), o.logFile.c_str());
            return 2;
        }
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
        addSummaryItem(booted ? "jvm=on" : "jvm=failed");
#else
        logTag("jvm", "--jvm: this build has no JDK; going on without Java");
        addSummaryItem("jvm=unavailable");
#endif
    }

    Application* app = nullptr;
    bool launched = false;
    if (launchOverride_) {
        launched = launchOverride_();
    } else {
        app = createApplication();
        if (app) {
            ContextAttributes attrs = app->contextAttributes();
            (void)attrs;
            launched = app->onLaunch();
        }
    }
    if (!launched) {
        std::fprintf(stderr, "%s: launch failed\n", program_.c_str());
        return 1;
    }

    int status = 3;
    int64_t frame = 0;
    double simulated = 0;
    auto wallStart = std::chrono::steady_clock::now();
    for (;;) {
        if (o.frames >= 0 && frame >= o.frames) break;
        if (o.seconds >= 0 && simulated >= o.seconds - 1e-9) break;
        if (app && frame == o.backgroundAt) app->onEnterBackground();
        if (app && frame == o.foregroundAt) app->onEnterForeground();
        double dt = o.dt > 0 ? o.dt : director.animationInterval();
        bool alive = director.runFrame(static_cast<float>(dt));
        ++frame;
        simulated += dt;
        if (o.paced) {
            auto due = wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(simulated));
            std::this_thread::sleep_until(due);
        }
        if (!alive) {
            status = director.exitCode();
            break;
        }
    }
    if (beforeExit_) beforeExit_();
    printSummary(frame);
    return status;
}

int hostMain(int argc, const char* const* argv, Host& host) {
    if (int rc = host.parse(argc, argv)) return rc;
    return host.run();
}

}  // namespace engine
