/*
 * Builds and draws the hero room, and gives the screens registry a factory that opens it in choose
 * mode. The factory is set while static objects are initialised, so a caller can open the room
 * without naming this class. Drawing enters at visit(), which takes the blurred or the plain path.
 */
#include "shops/HeroRoom3.h"

#include "player/BaseController.h"

namespace game {

namespace {

[[maybe_unused]] const bool kRegistered = (BaseController::screens().createHeroRoomToChoose =
                                               []() -> IntrusivePtr<LayerExt> {
                                                   IntrusivePtr<HeroRoom3> room = HeroRoom3::create();
                                                   if (room) room->setModeChoose();
                                                   return room;
                                               },
                                           true);

}  // namespace

HeroRoom3::~HeroRoom3() = default;

IntrusivePtr<HeroRoom3> HeroRoom3::create() { return createInitialised<HeroRoom3>(); }

bool HeroRoom3::init() {
    // The blur is initialised only after the window base has succeeded.
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    NodeExt::load(kFile);
    initBlockLayer("images/loading.png");
    setDisapparanceOnBackButton(true);
    return true;
}

void HeroRoom3::setModeChoose() { chooseMode = true; }

bool HeroRoom3::isBlurActive() { return !isOnStage(); }

// Draws through the base class, since calling visit() here would enter visitWithBlur again while
// blur is in use.
void HeroRoom3::visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    LayerExt::visit(renderer, transform, flags);
}

void HeroRoom3::visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    if (getIsUseBlur()) visitWithBlur(renderer, transform, flags);
    else LayerExt::visit(renderer, transform, flags);
}

}  // namespace game
