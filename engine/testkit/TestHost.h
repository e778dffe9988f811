#pragma once
// The host without a command line: frame stepping for tests.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/KeyCode.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine::testkit {

class TestHost {
public:
    // Runs n frames with the current dt.
    void step(int n = 1);
    // ceil(seconds / dt) frames.
    void advance(double seconds);
    // Steps until pred() holds or maxFrames ran; true when it holds.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 600);
    // Steps until pred() holds or the wall-clock timeout passes (for work on real threads).
    bool stepUntilWall(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void setDt(float dt) { dt_ = dt; }
    float dt() const { return dt_; }
    // Frames run by this host.
    uint64_t frame() const { return frame_; }

    // runWithScene, then one frame so the scene is running.
    void run(Scene* scene);
    Scene* runningScene() const { return Director::shared().runningScene(); }

    // --- draw records of the last frame (recording Full) ---
    // The renderer's commands as recorded (names by id).
    const std::vector<DrawCommand>& commands() const;
    // The same spelt out (texture, frame, shader and node names, each kind's fields), made on demand.
    std::vector<DrawRecord> draws() const;
    // Every command the node recorded, markers and stencil draws included, in execution order.
    std::vector<DrawRecord> drawsOf(const Node* node) const;
    // True when the node put content on a target (stencil draws show nothing and do not count).
    bool isDrawn(const Node* node) const;
    // Succeeds when every node is drawn and each one's first content draw follows the previous one's.
    template <class... Nodes>
    ::testing::AssertionResult drawOrder(const Nodes*... nodes) const {
        return drawOrderOf({static_cast<const Node*>(nodes)...});
    }
    ::testing::AssertionResult drawOrderOf(const std::vector<const Node*>& nodes) const;
    // The scissor rect active on the node's first content draw; none when unclipped or not drawn.
    std::optional<Rect> scissorOf(const Node* node) const;
    // The targets the node drew content into (0 = the frame), in order of first use.
    std::vector<int32_t> targetsOf(const Node* node) const;

    // --- input, through Director::dispatcher() ---
    // Points are design coordinates with y up; the touches and mouse events carry y from the top.
    void touchDown(int id, const Vec2& p);
    void touchMove(int id, const Vec2& p);
    void touchUp(int id, const Vec2& p);
    void touchCancel(int id);
    // Down and up with no frame between (touch id 0).
    void tap(const Vec2& p);
    // Down at `from`; then `steps` times one frame followed by one move along the line; up at `to`.
    void drag(int id, const Vec2& from, const Vec2& to, int steps);
    struct TouchPoint {
        int id;
        Vec2 p;
    };
    // Several touches in one event.
    void touches(const std::vector<TouchPoint>& points, TouchEvent::Phase phase);
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void press(KeyCode key);
    void mouseMove(const Vec2& p);
    void mouseDown(const Vec2& p, MouseButton button = MouseButton::Left);
    void mouseUp(const Vec2& p, MouseButton button = MouseButton::Left);
    void scroll(const Vec2& p, float dx, float dy);
    void dispatchCustom(const std::string& name);
    // The custom event "event_renderer_recreated".
    void rendererRecreated();
    // Call the application delegate, when there is one.
    void enterBackground();
    void enterForeground();
    void memoryWarning();
    // Forgets the touches still down; EngineTest calls it before its leak check.
    void releaseTouches() { touches_.clear(); }

private:
    Touch* touchFor(int id, const Vec2& p, TouchEvent::Phase phase);
    void dispatchTouches(std::vector<Touch*> list, TouchEvent::Phase phase);
    void dispatchMouse(MouseEvent::MouseType type, const Vec2& p, MouseButton button, float dx = 0, float dy = 0);

    float dt_ = 1.0f / 60.0f;
    uint64_t frame_ = 0;
    std::map<int, RefPtr<Touch>> touches_;  // down, by id
};

}  // namespace engine::testkit
