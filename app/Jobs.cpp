/*
 * Runs the start-up jobs one after another: the sequence's update picks the first unfinished job,
 * executes it once and updates it each frame until its progress reaches its total. Jobs that wait
 * for an outside answer finish through a subscription or a callback, the timed ones also when
 * their time runs out. The subscribing jobs unsubscribe on completion and on destruction, so a
 * late answer does not reach a job that is done or gone; texture answers go through a weak pointer
 * instead.
 */
#include "app/Jobs.h"

#include <algorithm>

#include "core/ImageManager.h"
#include "player/UserData.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/TextureCache.h"
#include "player/mg/DataStorage.h"
#include "services/Firebase.h"
#include "services/PlayServises.h"

namespace game {

namespace {

constexpr char kTag[] = "jobs";
constexpr char kPlist[] = ".plist";

// Function-local, so the finding outlives the job that stored it and reads Missing until one has.
BaseController::UserFile& lastUserFileFound() {
    static BaseController::UserFile file = BaseController::UserFile::Missing;
    return file;
}

}  // namespace

// --- JobCallback ---

JobCallback::JobCallback(std::function<void()> f, std::string label) : function(std::move(f)) {
    setLabel(std::move(label));
}

void JobCallback::execute() {
    if (function) function();
    complete();
}

// --- timed jobs ---

void TimedJob::update(float dt) {
    if (isFinished()) return;
    // The sequence updates a job in the frame it starts in too, so that frame's time already
    // counts: with 10 s and frames of 0.5 s the twentieth update gives up.
    timeLeft -= dt;
    if (timeLeft <= 0) {
        engine::logTag(kTag, "%s: no answer in time; going on", label().empty() ? "a job" : label().c_str());
        complete();
    }
}

JobInitializePlayServices::JobInitializePlayServices(float timeout) : TimedJob(timeout) {
    setLabel("play services");
}

JobInitializePlayServices::~JobInitializePlayServices() { unsubscribe(); }

void JobInitializePlayServices::execute() {
    // The six subscriptions share the job's id, by which unsubscribe removes them, and are in
    // place before the sign-in is asked for, so an answer given during that call is not missed.
    // The way to success is a chain: connected, load event, cloud load, load finished.
    const int32_t id = objectId();
    PlayServises::OnConnected.add(id, [this] { onSignIn(); });
    PlayServises::eventOnLoad.add(id, [this] { onUserDataLoad(); });
    PlayServises::eventOnLoadFinished.add(id, [this] { complete(); });
    PlayServises::OnConnectFailed.add(id, [this] { onSignInFailed(); });
    PlayServises::eventOnSignInFailed.add(id, [this] { onSignInFailed(); });
    PlayServises::eventOnLoadFailed.add(id, [this] { onSignInFailed(); });
    PlayServises::signInSilently();
}

void JobInitializePlayServices::complete() {
    currentProgress = 1;
    unsubscribe();
}

void JobInitializePlayServices::onSignIn() {
    UserData::shared()->write_string("tutorialmap_playservices_sign_in", "1");
    PlayServises::eventOnLoad.pushevent();
}

void JobInitializePlayServices::onUserDataLoad() { PlayServises::CloudUserData::load(); }

void JobInitializePlayServices::onSignInFailed() { complete(); }

void JobInitializePlayServices::unsubscribe() {
    const int32_t id = objectId();
    PlayServises::OnConnected.remove(id);
    PlayServises::eventOnLoad.remove(id);
    PlayServises::eventOnLoadFinished.remove(id);
    PlayServises::OnConnectFailed.remove(id);
    PlayServises::eventOnSignInFailed.remove(id);
    PlayServises::eventOnLoadFailed.remove(id);
}

void JobWaitTenjinSource::update(float dt) {
    if (isFinished()) return;
    // Looked up before the time is counted, so a value that arrives in the last frame completes
    // the job without the time-out message.
    if (!UserData::shared()->get_string("source").empty()) {
        complete();
        return;
    }
    TimedJob::update(dt);
}

JobInitializeFirebase::JobInitializeFirebase(float timeout) : TimedJob(timeout) { setLabel("remote configuration"); }

JobInitializeFirebase::~JobInitializeFirebase() { unsubscribe(); }

void JobInitializeFirebase::execute() {
    const int32_t id = objectId();
    firebase::remoteConfigFinished.add(id, [this] { complete(); });
    firebase::remoteConfigFailed.add(id, [this] { complete(); });
    firebase::requestRemoteConfig();
}

void JobInitializeFirebase::complete() {
    currentProgress = 1;
    unsubscribe();
}

void JobInitializeFirebase::unsubscribe() {
    firebase::remoteConfigFinished.remove(objectId());
    firebase::remoteConfigFailed.remove(objectId());
}

// --- the model ---

void JobInitializeModel::execute() {
    std::string text;
    if (!engine::FileSystem::shared().readText(kDataFile, text))
        engine::logTag(kTag, "%s cannot be read: the game data stays empty", kDataFile);
    // Runs after a failed read too, with the text as it was left, and the player's model is loaded
    // after it in either case.
    mg::DataStorage::shared()->initialize_xml(text);
    lastUserFileFound() = BaseController::shared()->loadUser();
    complete();
}

BaseController::UserFile JobInitializeModel::lastUserFile() { return lastUserFileFound(); }

// --- textures ---

JobLoadResources::JobLoadResources(std::vector<Atlas> list) : atlases(std::move(list)) { setLabel("textures"); }

void JobLoadResources::execute() {
    for (const auto& [path, given] : atlases) {
        const std::string name = given.empty() ? path : given;
        kept.emplace_back(path, name);
        // Queues a texture only when the first ".plist" in the path is also its end: in
        // "images/a.plist" it is found at 8, and 8 + 6 is the length 14, which gives
        // "images/a.png".
        const size_t at = path.find(kPlist);
        if (at != std::string::npos && at + std::char_traits<char>::length(kPlist) == path.size())
            queue.emplace_back(name, path.substr(0, at) + ".png");
    }
    // Nothing to wait for: the sequence goes on.
    if (queue.empty()) {
        complete();
        return;
    }
    loadNext();
}

void JobLoadResources::loadNext() {
    if (queue.empty()) return;
    // The texture cache may answer after the title screen (and this job) went away.
    engine::WeakPtr<JobLoadResources> self(this);
    engine::TextureCache::shared().loadAsync(queue.back().second, [self](engine::Texture* texture) {
        if (IntrusivePtr<JobLoadResources> job = lock(self)) {
            // The entry is still at the back of the queue here, because onLoaded is what pops it.
            if (!texture) engine::logTag(kTag, "the texture %s did not load; going on", job->queue.back().second.c_str());
            job->onLoaded();
        }
    });
}

void JobLoadResources::onLoaded() {
    if (queue.empty()) return;
    // Copied before the pop, which destroys the string that the search below compares with.
    const std::string name = queue.back().first;
    queue.pop_back();
    for (const auto& [path, keptName] : kept)
        if (keptName == name) ImageManager::shared()->load_plist(path, keptName);
    if (queue.empty())
        complete();
    else
        loadNext();
}

// --- the sequence ---

void JobSequence::add(Job* job) {
    if (job) jobs.emplace_back(job);
}

// isFinished compares this sum with the total: three jobs with one done read 1 of 3, and an empty
// sequence, 0 of 0, counts as finished.
int JobSequence::getCurrentProgress() const {
    int sum = 0;
    for (const auto& job : jobs) sum += job->getCurrentProgress();
    return sum;
}

int JobSequence::getTotalProgress() const {
    int sum = 0;
    for (const auto& job : jobs) sum += job->getTotalProgress();
    return sum;
}

void JobSequence::update(float dt) {
    if (jobs.empty()) return;
    Job* next = jobs.back().get();
    for (const auto& job : jobs) {
        if (!job->isFinished()) {
            next = job.get();
            break;
        }
    }
    // An unfinished job is found again every frame; this comparison keeps its execute from running
    // a second time.
    if (next != current.get()) {
        current = IntrusivePtr<Job>(next);
        // A finished job never runs again (the last one, once everything is done).
        if (!next->isFinished()) {
            if (!next->label().empty()) engine::logAt(engine::LogLevel::Debug, kTag, "start: %s", next->label().c_str());
            next->execute();
        }
    }
    current->update(dt);
    const auto& observer = finishedObserver();
    // Finishes are told strictly in list order: a job that is done early waits here for those
    // before it. The index moves on before the observer is called, and the local pointer holds the
    // job during the call.
    while (reported < jobs.size() && jobs[reported]->isFinished()) {
        const IntrusivePtr<Job> job = jobs[reported++];
        if (observer) observer(*job);
    }
}

std::function<void(const Job&)>& JobSequence::finishedObserver() {
    static std::function<void(const Job&)> observer;
    return observer;
}

// Compares identity, not content: the same job objects in the same order.
bool JobSequence::operator==(const JobSequence& other) const {
    if (jobs.size() != other.jobs.size()) return false;
    for (size_t i = 0; i < jobs.size(); ++i)
        if (jobs[i].get() != other.jobs[i].get()) return false;
    return true;
}

}  // namespace game
