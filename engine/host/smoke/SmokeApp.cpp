// A tiny delegate over the host for the engine's own smoke runs: it shows a scene with a few nodes
// that move every frame. Game argument "-end_after N" makes it end the director after N frames;
// with "-exit_with CODE" it asks the device to exit with CODE instead.

#include <cstdlib>
#include <string>

#include "engine/device/Device.h"
#include "engine/host/Host.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

class SmokeApp : public engine::Application {
public:
    bool onLaunch() override {
        auto& director = engine::Director::shared();
        director.setView(engine::View::createWindowed("tdg smoke", 1024, 768));
        int endAfter = -1;
        int exitWith = -1;
        const auto& args = engine::Host::current()->gameArguments();
        for (size_t i = 1; i + 1 < args.size(); ++i) {
            if (args[i] == "-end_after") endAfter = std::atoi(args[i + 1].c_str());
            if (args[i] == "-exit_with") exitWith = std::atoi(args[i + 1].c_str());
        }

        auto* scene = engine::Scene::create();
        for (int i = 0; i < 8; ++i) {
            auto* n = engine::Node::create();
            n->setName("box" + std::to_string(i));
            n->setPosition(64.f * i, 100.f);
            n->setContentSize({32, 32});
            scene->addChild(n, i % 3);
        }
        scene->schedule(
            [scene, endAfter, exitWith](float) {
                for (auto* c : scene->children()) c->setRotation(c->rotation() + 1);
                if (endAfter < 0 || engine::Director::shared().totalFrames() + 1 < static_cast<uint64_t>(endAfter)) return;
                if (exitWith >= 0) engine::Device::shared().requestExit(exitWith);
                else engine::Director::shared().end(0);
            },
            "spin");
        director.runWithScene(scene);
        return true;
    }
};

}  // namespace

engine::Application* engine::createApplication() { return new SmokeApp; }

int main(int argc, char** argv) {
    engine::Host host;
    return engine::hostMain(argc, argv, host);
}
