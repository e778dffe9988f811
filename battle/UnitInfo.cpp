/*
 * Shows an icon built from a shared description and, on its "showinfo" callback, replaces it with
 * the unit's page. init() stores the page's path, which is read only when the icon is clicked.
 */
#include "battle/UnitInfo.h"

#include "battle/TutorialManager.h"
#include "core/LogOnce.h"
#include "engine/files/FileSystem.h"
#include "framework/ScreenCallbacks.h"

namespace game {

std::string UnitInfo::pagePath(const std::string& unitName) { return kFolder + unitName + ".xml"; }

IntrusivePtr<UnitInfo> UnitInfo::create(const std::string& unitName) {
    return createInitialised<UnitInfo>(unitName);
}

bool UnitInfo::init(const std::string& unitName) {
    if (!engine::Menu::init() || !NodeExt::init()) return false;
    tutorialPath = pagePath(unitName);
    if (engine::FileSystem::shared().probe(kIconFile)) NodeExt::load(kIconFile);
    else log_once("unit info: no icon description %s; the icon of %s stays empty", kIconFile, unitName.c_str());
    runEvent("oninit");
    return true;
}

NodeExt::MenuCallback UnitInfo::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<UnitInfo>;
    // Built on the first call and shared by every icon; bind() ties the handler to this one.
    static const Table table{Table::on("showinfo", &UnitInfo::cb_click)};
    return table.bind(this, description);
}

// The icon is removed even when the page cannot be made. Removal may drop the last outside
// reference, so keep holds the object until the method returns.
void UnitInfo::cb_click(engine::Object*) {
    // The page places itself while it loads ("asblockinglayer" or "parent"); the icon has done its job.
    IntrusivePtr<UnitInfo> keep(this);
    if (IntrusivePtr<Tutorial> page = Tutorial::create(tutorialPath)) page->enter();
    removeFromParent();
}

}  // namespace game
