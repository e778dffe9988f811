#pragma once
// A headless stand-in for the window: frame size and design resolution.

#include <string>

#include "engine/base/Object.h"
#include "engine/base/Types.h"

namespace engine {

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
};

class View : public Object {
public:
    enum class Policy { ShowAll };

    static View* createWindowed(const std::string& title, float width, float height, float zoom = 1);
    static View* createFullScreen(const std::string& title);

    const Size& frameSize() const { return frame_; }
    const std::string& title() const { return title_; }
    bool isFullScreen() const { return fullScreen_; }
    float zoom() const { return zoom_; }

    void setDesignResolution(float width, float height, Policy policy = Policy::ShowAll);
    const Size& designSize() const { return design_; }
    const Size& visibleSize() const { return design_; }
    Vec2 visibleOrigin() const { return Vec2::Zero; }

    void setContextAttributes(const ContextAttributes& a) { attrs_ = a; }
    const ContextAttributes& contextAttributes() const { return attrs_; }

    // Host settings: a forced frame size wins over what the game asks for; the display size is
    // what a full-screen view gets. Zero means "not forced".
    static void setForcedFrameSize(const Size& s);
    static void setDisplaySize(const Size& s);
    static Size displaySize();

private:
    View() = default;
    std::string title_;
    Size frame_;
    Size design_;
    float zoom_ = 1;
    bool fullScreen_ = false;
    ContextAttributes attrs_;
};

}  // namespace engine
