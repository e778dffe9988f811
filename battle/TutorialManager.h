#pragma once
// Tutorials: small windows described in XML (hints, arrows, confirmations) that open when the game
// reports a named moment and close on other named moments, on taps or after a delay.
//
// TutorialManager is the one place every part of the game reports its moments to, by name
// (dispatch). It holds the list of tutorials of "ini/tutorial/tutorials.xml", the tables of the
// events that open ("run") and close ("close") them, and the one tutorial that is open. How often a
// tutorial was shown is kept in the player's key/value store under "tutorial" + name: one more when
// it is requested, one more when it closes, so a tutorial allowed once reaches 2 and opens no more.
//
// The file: the root element holds "list" (one child per tutorial, the element's name is the
// tutorial's: "filename", "after", "count" (default 1), "forced", "predelay", and "dispatch", which
// skips the element when present and false) and "events" with "run" and "close", whose children map
// an event (the element's name) to a tutorial (attribute "value"), in document order. A missing or
// broken file leaves every table empty (logged): nothing ever opens.
//
// A tutorial with a predelay opens after that many seconds; until it does, no other tutorial opens.
// Engine thread only.

#include <map>
#include <string>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "core/Singlton.h"
#include "engine/events/EventListener.h"
#include "framework/LayerExt.h"
#include "framework/ParamCollection.h"
#include "framework/PropertyIds.h"

namespace game {

// The window of one tutorial. Besides what any window understands, its XML may set:
//   "pos" (moves it by the point from where it stands), "autopos" (moves it by the position of the
//   node at that path in the running scene; the design centre when there is none), "parent" (moves
//   it under the node at that path), "asblockinglayer" (pushes it onto the running scene),
//   "closebytap", "counttapforclose" (taps until it closes; 0 ignores taps), "nexttutorial" (opened
//   when it closes), "autoclosedelay" (seconds until it closes itself), and changes to the player's
//   state: "shopgift", "setlevelsscore" (battle money), "selecthero", "resetheroskills" (n: the skills
//   of "hero" + (n + 1) back to zero), "herominlevel" (n: the first hero of the squad reaches at least
//   level n). Its confirm buttons ("confirm_tutorial_yes", "confirm_tutorial_no") store the player's
//   answer in "usetutorial" and close it.
class Tutorial : public LayerExt {
public:
    Tutorial();
    ~Tutorial() override;

    // A window outside the manager (a unit's information page, say); empty when it cannot be made.
    static IntrusivePtr<Tutorial> create(const std::string& path);

    using LayerExt::init;
    // Loads the description from the path (a missing file leaves an empty window, logged).
    bool init(const std::string& path, bool flag);

    // The window's "onenter" and "onexit" events.
    void enter();
    void exit();

    // Every touch end counts one tap; the window asks the manager to close it at the tap that brings
    // tapsToClose to 0.
    void listenTouches();
    void unlistenTouches();

    const std::string& next() const { return nextTutorial; }
    int getTapsToClose() const { return tapsToClose; }

    using LayerExt::setProperty;
    bool setProperty(int id, const std::string& value) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    // The player's answer to the tutorial offer.
    void cb_confirmTutorial(engine::Object* sender, bool yes);

    const char* kindName() const override { return "Tutorial"; }

private:
    void touchesEnded();

    int tapsToClose = 1;
    std::string nextTutorial;
    bool keepFlag = false;
    // The dispatcher owns the listener and drops it with the node.
    engine::WeakPtr<engine::TouchAllAtOnceListener> touchListener;
};

class TutorialManager : public Singlton<TutorialManager> {
public:
    static constexpr const char* kFile = "ini/tutorial/tutorials.xml";
    static constexpr const char* kDelayedOpenKey = "TutorialManagerDelayedOpen";
    static constexpr const char* kCounterPrefix = "tutorial";

    // The properties of a tutorial window, with their loader ids.
    enum Property {
        kAutoPos = PropertyId::kFirstSubsystemId,
        kParent = 111,
        kAsBlockingLayer = 112,
        kCloseByTap = 113,
        kNextTutorial = 114,
        kShopGift = 115,
        kSetLevelsScore = 116,
        kSelectHero = 117,
        kResetHeroSkills = 118,
        kHeroMinLevel = 119,
        kCountTapForClose = 120,
    };

    struct TutorialInfo {
        // The window's XML.
        std::string filename;
        // A tutorial that must have been shown before; empty for none.
        std::string after;
        // Twice the number of shows allowed.
        int count = 2;
        // Shown even when the player declined tutorials.
        bool forced = false;
        // Seconds between the request and the window.
        float predelay = 0;
    };

    ~TutorialManager();

    // Loads the tables, then the on/off flag "tutor_enabled" (on by default).
    void onCreate() override;
    void load();

    // Tutorials on or off for good (stored in "tutor_enabled"); while off, events do nothing.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled; }

    // Handles a game event by name: it closes the open tutorial when the event closes it (and is
    // handled again when no next tutorial opened), else opens the first tutorial of the event that
    // may open. True when a tutorial opened or closed. The parameters are not read.
    bool dispatch(const std::string& event, const ParamCollection* params = nullptr);
    // Opens the tutorial (now, or after its predelay unless force); false when it may not open.
    bool open(const std::string& name, bool force);
    // Known, its "after" shown, shown fewer times than allowed, and the player takes tutorials (or
    // it is forced).
    bool checkOpening(const std::string& name) const;
    // Closes the window; true exactly when the closed tutorial names a next one (opened when the
    // tutorials are on).
    bool close(Tutorial* window);

    void delayedOpen(float delay, const std::string& name);
    void delayedOpenTimer(float dt, const std::string& name);

    Tutorial* getCurrent() const { return current.get(); }
    // The tutorial whose delayed opening is pending; empty for none.
    const std::string& getPending() const { return pending; }
    const std::map<std::string, TutorialInfo>& getList() const { return list; }
    // The show counter of the tutorial.
    static int counter(const std::string& name);

protected:
    friend class Singlton<TutorialManager>;
    TutorialManager();

private:
    void loadList(const pugi::xml_node& xml);
    void loadEvents(const pugi::xml_node& xml, std::multimap<std::string, std::string>& events);

    IntrusivePtr<Tutorial> current;
    std::map<std::string, TutorialInfo> list;
    std::multimap<std::string, std::string> runEvents;
    std::multimap<std::string, std::string> closeEvents;
    bool enabled = true;
    std::string pending;
};

}  // namespace game
