#pragma once
// The start-up work as a sequence of jobs that the title screen advances once a frame, on the engine
// thread: nothing blocks a frame. A job that waits for an answer of the platform gives up after its
// time-out, so the start-up always gets through.
//
// A job is finished when its current progress is not below its total (every job here counts 1 and
// completes by setting its current progress to 1). JobSequence::update starts at most one job a
// frame: the first one not finished (the last one once all are), whose execute() runs once when it
// becomes current; the current job's update(dt) runs every frame, the frame it started in too.
//
// Engine thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/Object.h"
#include "player/BaseController.h"

namespace game {

class Job : public engine::Object {
public:
    ~Job() override = default;
    virtual int getCurrentProgress() const { return currentProgress; }
    virtual int getTotalProgress() const { return totalProgress; }
    // Starts the work.
    virtual void execute() = 0;
    // Marks the job finished.
    virtual void complete() = 0;
    // Every frame while the job is current.
    virtual void update(float) {}

    bool isFinished() const { return getCurrentProgress() >= getTotalProgress(); }
    // A short name for the log and the tests.
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

protected:
    int currentProgress = 0;
    int totalProgress = 1;

private:
    std::string label_;
};

// Runs one function, then completes: finished in the frame it starts in.
class JobCallback : public Job {
public:
    explicit JobCallback(std::function<void()> function, std::string label = {});
    void execute() override;
    void complete() override { currentProgress = 1; }

private:
    std::function<void()> function;
};

// A job that gives up when its time has run out: update counts the frame time down and completes
// at or below 0.
class TimedJob : public Job {
public:
    explicit TimedJob(float timeout) : timeLeft(timeout) {}
    void update(float dt) override;
    float getTimeLeft() const { return timeLeft; }

protected:
    float timeLeft;
};

// Silent sign-in to the play services, then the cloud save's load: done when the cloud data is
// loaded, when sign-in or the load fails, or at the time-out.
class JobInitializePlayServices : public TimedJob {
public:
    static constexpr float kTimeout = 10;
    explicit JobInitializePlayServices(float timeout = kTimeout);
    ~JobInitializePlayServices() override;
    // Subscribes to the play-services lists by the job's id, then asks for a silent sign-in.
    void execute() override;
    // Also removes every subscription.
    void complete() override;

private:
    void onSignIn();
    void onUserDataLoad();
    void onSignInFailed();
    void unsubscribe();
};

// Waits for the install source: done once the key/value store holds a value under "source", or at
// the time-out.
class JobWaitTenjinSource : public TimedJob {
public:
    static constexpr float kTimeout = 10;
    explicit JobWaitTenjinSource(float timeout = kTimeout) : TimedJob(timeout) { setLabel("install source"); }
    void execute() override {}
    void complete() override { currentProgress = 1; }
    void update(float dt) override;
};

// Asks for the remote configuration: done when it has arrived or failed, or at the time-out.
class JobInitializeFirebase : public TimedJob {
public:
    static constexpr float kTimeout = 30;
    explicit JobInitializeFirebase(float timeout = kTimeout);
    ~JobInitializeFirebase() override;
    void execute() override;
    // Also removes both subscriptions.
    void complete() override;

private:
    void unsubscribe();
};

// The game data from "data/data.xml", then the player's model; done at once.
class JobInitializeModel : public Job {
public:
    static constexpr char kDataFile[] = "data/data.xml";
    JobInitializeModel() { setLabel("model"); }
    void execute() override;
    void complete() override { currentProgress = 1; }
    // What the last model job found of the player's model file (Missing before any ran).
    static BaseController::UserFile lastUserFile();
};

// The sprite sheets of an atlas list (pairs of path and name; an empty name is the path): each
// ".plist" entry's texture (the path with ".png") loads asynchronously, one at a time from the end
// of the list, and its sheet is registered when the texture has loaded. Done when the last texture
// has loaded, or at once when the list names no sheet.
class JobLoadResources : public Job {
public:
    using Atlas = std::pair<std::string, std::string>;
    explicit JobLoadResources(std::vector<Atlas> atlases);
    void execute() override;
    void complete() override { currentProgress = 1; }

private:
    void loadNext();
    void onLoaded();

    std::vector<Atlas> atlases;
    // (name, texture path) still to load.
    std::vector<std::pair<std::string, std::string>> queue;
    // (path, name) to register once their texture is in.
    std::vector<Atlas> kept;
};

class JobSequence : public Job {
public:
    void add(Job* job);
    // The sums over the jobs.
    int getCurrentProgress() const override;
    int getTotalProgress() const override;
    void execute() override {}
    void complete() override {}
    // One sequence step (see above).
    void update(float dt) override;

    // Told of each job, in order, in the frame its finish is seen (a job that finishes inside its
    // execute() is told in that frame). Empty by default; the desktop launcher and tests listen.
    static std::function<void(const Job&)>& finishedObserver();

    const std::vector<IntrusivePtr<Job>>& getJobs() const { return jobs; }
    Job* getCurrentJob() const { return current.get(); }
    bool operator==(const JobSequence& other) const;

private:
    std::vector<IntrusivePtr<Job>> jobs;
    IntrusivePtr<Job> current;
    size_t reported = 0;
};

}  // namespace game
