#pragma once
// The hero room: the window in which the player looks after the heroes between battles, opened from
// the level map to view them or from the hero squad panel to choose one for a squad slot
// (setModeChoose). Built so far: the window with its file "ini/heroroom3/layer.xml", the waiting
// cover, the back key and the choose mode. Engine thread only.

#include <cstdint>

#include "core/IntrusivePtr.h"
#include "framework/LayerBlur.h"
#include "framework/LayerExt.h"

namespace game {

class HeroRoom3 : public LayerExt, public LayerBlur {
public:
    static constexpr const char* kFile = "ini/heroroom3/layer.xml";

    HeroRoom3() = default;
    ~HeroRoom3() override;

    // Empty when init fails.
    static IntrusivePtr<HeroRoom3> create();
    using LayerBlur::init;
    // The window base and the blur, the file, the waiting cover, the back key. True unless the
    // window base fails (a missing file leaves the window empty; the loader logs it).
    bool init() override;

    // The room opened for a squad slot: the shown hero can be chosen for it.
    void setModeChoose();
    bool isModeChoose() const { return chooseMode; }

    bool isBlurActive() override;
    void visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;
    void visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;

    const char* kindName() const override { return "HeroRoom3"; }

private:
    bool chooseMode = false;
};

}  // namespace game
