/*
 * Drives the shared Director frame by frame and answers questions about what the renderer
 * recorded. All stepping goes through step(), which keeps the frame count in line with the frames
 * run. The draw queries scan the renderer's current command list afresh on each call and match
 * commands to nodes by object id, so they describe the state after the latest step.
 */
#include "engine/testkit/TestHost.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine::testkit {

void TestHost::step(int n) {
    for (int i = 0; i < n; ++i) {
        Director::shared().runFrame(dt_);
        ++frame_;
    }
}

void TestHost::advance(double seconds) {
    // The small subtraction keeps rounding noise just above a whole number from adding a frame.
    // With dt 0.25, 1.0 s gives 4 frames and 1.1 s (4.4) gives 5; zero seconds gives none.
    step(static_cast<int>(std::ceil(seconds / dt_ - 1e-9)));
}

bool TestHost::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping, so a condition that already holds costs no frame.
        if (pred()) return true;
        step();
    }
    // The loop tests before each step, so the effect of the last frame is still to be checked.
    return pred();
}

bool TestHost::stepUntilWall(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pred()) return true;
        step();
        // Leaves real threads time to work; without the pause the loop would spin through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

void TestHost::run(Scene* scene) {
    Director::shared().runWithScene(scene);
    // One frame is needed for the Director to act on the scene it was just given.
    step();
}

}  // namespace engine::testkit

namespace engine::testkit {

namespace {

// Markers and stencil draws carry a node id too, so matching the id alone would count nodes that
// show nothing.
bool isVisibleContent(const DrawCommand& c, int32_t id) {
    return c.nodeId == id && isContentKind(c.kind) && !c.stencil;
}

}  // namespace

const std::vector<DrawCommand>& TestHost::commands() const { return Director::shared().renderer().commands(); }

std::vector<DrawRecord> TestHost::draws() const { return Director::shared().renderer().records(); }

std::vector<DrawRecord> TestHost::drawsOf(const Node* node) const {
    std::vector<DrawRecord> out;
    if (!node) return out;
    const Renderer& renderer = Director::shared().renderer();
    for (const DrawCommand& c : commands())
        if (c.nodeId == node->objectId()) out.push_back(renderer.record(c));
    return out;
}

bool TestHost::isDrawn(const Node* node) const {
    if (!node) return false;
    for (const DrawCommand& c : commands())
        if (isVisibleContent(c, node->objectId())) return true;
    return false;
}

::testing::AssertionResult TestHost::drawOrderOf(const std::vector<const Node*>& nodes) const {
    const auto& cmds = commands();
    size_t previous = 0;
    for (size_t k = 0; k < nodes.size(); ++k) {
        const Node* n = nodes[k];
        if (!n) return ::testing::AssertionFailure() << "node #" << k << " is null";
        // The list size stands for "not found", as no command can have that index.
        size_t at = cmds.size();
        for (size_t i = 0; i < cmds.size(); ++i) {
            if (isVisibleContent(cmds[i], n->objectId())) {
                at = i;
                break;
            }
        }
        if (at == cmds.size())
            return ::testing::AssertionFailure() << "node #" << k << " '" << n->name() << "' is not drawn";
        // First content draws at 3, 7 and 5 fail on the third node, since 5 is not after 7. The
        // same node listed twice fails as well. The first node is exempt because index 0 is a
        // valid place for it.
        if (k > 0 && at <= previous)
            return ::testing::AssertionFailure() << "node #" << k << " '" << n->name() << "' is drawn at " << at
                                                 << ", not after node #" << (k - 1) << " at " << previous;
        previous = at;
    }
    return ::testing::AssertionSuccess();
}

std::optional<Rect> TestHost::scissorOf(const Node* node) const {
    if (!node) return std::nullopt;
    for (const DrawCommand& c : commands())
        if (isVisibleContent(c, node->objectId())) return c.scissored ? std::optional<Rect>(c.scissor) : std::nullopt;
    return std::nullopt;
}

std::vector<int32_t> TestHost::targetsOf(const Node* node) const {
    std::vector<int32_t> out;
    if (!node) return out;
    for (const DrawCommand& c : commands()) {
        if (!isVisibleContent(c, node->objectId())) continue;
        // A linear search instead of a set keeps the order of first use.
        if (std::find(out.begin(), out.end(), c.target) == out.end()) out.push_back(c.target);
    }
    return out;
}

}  // namespace engine::testkit
