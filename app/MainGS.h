#pragma once
// The title screen: a window described by "mainlayer.xml" in "ini/maings", shown in the scene
// "TitleScene". A missing description is logged once and leaves the screen empty.
//
// Made with jobs (the first entry after the launch), it runs the start-up job sequence behind its
// loading layer ("loading_layer", with the progress bar "progress" and the text "load_progress")
// and enables its menu "mainmenu" once the resources are in; made without (coming back from the
// map), it is usable at once. Every frame it shows the play-services state in "playservices/status"
// and "playservices/sync_status". On a test device a hidden developer switch ("^_^") opens a small
// developer menu.
//
// The description's "resources" element lists the sheets the start-up loads: "atlases" children
// ("path", "name", "lazy"; lazy ones are left out) and "textures" children ("path", kept only).

#include <string>
#include <utility>
#include <vector>

#include "app/Jobs.h"
#include "core/IntrusivePtr.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Scene.h"
#include "framework/LayerBlur.h"
#include "framework/LayerExt.h"

namespace game {

class MainGS : public LayerExt, public LayerBlur {
public:
    TDG_CREATE_FUNC(MainGS)

    static constexpr char kFolder[] = "ini/maings";
    static constexpr char kFile[] = "mainlayer.xml";

    // A MainGS made with init(withJobs) as the main layer of a SmartScene named "TitleScene"; empty
    // when the screen cannot be made.
    static IntrusivePtr<engine::Scene> scene(bool withJobs);

    using LayerExt::init;
    // False only when the base window fails.
    bool init(bool withJobs);
    void onEnter() override;
    void update(float dt) override;
    // Ends the engine's main loop: the back key quits the game from the title screen.
    void disappearance() override;

    // The level map.
    void runGame();
    // The A/B report lines (but "TowersConfig" ones) into the texts "0", "1", ... of "abtests/tests".
    void displayABTests();
    void regenerateABTests();

    // The start-up jobs, in their order (a signed-in player has the play-services job first).
    void createJobs();
    // The sequence's progress in "load_progress" and "loading_layer/progress" (with its "blik").
    void showLoadPropgress();

    // "pushGame", "exit", "about", "settings", "privacyPolice", "openurl:" + a setting, "ab",
    // "signIn", "signOut", "load", "save"; nothing else.
    MenuCallback get_callback_by_description(const std::string& description) override;
    bool loadXmlEntity(const std::string& tag, pugi::xml_node& xml) override;

    bool isBlurActive() override { return !isRunning(); }
    void visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;
    void visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;

    const std::vector<std::pair<std::string, std::string>>& getAtlases() const { return atlases; }
    const std::vector<std::string>& getTextures() const { return textures; }
    JobSequence* getJobs() const { return jobs.get(); }
    engine::Menu* getDevMenu() const { return devMenu.get(); }

    // Taps on the developer switch over the whole process.
    static int& switchTaps();

    const char* kindName() const override { return "MainGS"; }

private:
    void createDevMenu();
    void onDevSwitch();
    void showDevNodes();
    void pushWindow(IntrusivePtr<LayerExt> window);

    std::vector<std::pair<std::string, std::string>> atlases;
    std::vector<std::string> textures;
    IntrusivePtr<engine::Menu> mainMenu;
    IntrusivePtr<engine::Menu> devMenu;
    IntrusivePtr<engine::Menu> switcher;
    IntrusivePtr<JobSequence> jobs;
};

}  // namespace game
