/*
 * Creates views whose frame is settled at creation: the forced size if one is set, else the
 * requested or display size. Those two settings are process-wide and affect only views created
 * later.
 */
#include "engine/scene/View.h"

namespace engine {

namespace {
Size g_forcedFrame;
Size g_display{1920, 1080};
}  // namespace

void View::setForcedFrameSize(const Size& s) { g_forcedFrame = s; }
void View::setDisplaySize(const Size& s) { g_display = s; }
Size View::displaySize() { return g_display; }

View* View::createWindowed(const std::string& title, float width, float height, float zoom) {
    auto* v = new View;
    v->title_ = title;
    v->frame_ = g_forcedFrame == Size::Zero ? Size(width, height) : g_forcedFrame;
    v->design_ = v->frame_;
    v->zoom_ = zoom;
    v->autorelease();
    return v;
}

View* View::createFullScreen(const std::string& title) {
    auto* v = new View;
    v->title_ = title;
    v->frame_ = g_forcedFrame == Size::Zero ? g_display : g_forcedFrame;
    v->design_ = v->frame_;
    v->fullScreen_ = true;
    v->autorelease();
    return v;
}

// The frame keeps its size; visibleSize() follows the change because it returns the same field.
void View::setDesignResolution(float width, float height, Policy) { design_ = Size(width, height); }

}  // namespace engine
