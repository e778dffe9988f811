// Loading a large node file against pugixml's own parse of the same text, in the same run.
//
// The screen is generated: a window of 200 groups, each a group node with nine children carrying
// positions, sizes, names and macros, 2,001 nodes in all. BM_NodeLoader_LoadFile reads, parses and
// builds the tree from the file; BM_Pugixml_ParseText parses the same text from memory; their ratio
// is the loader's cost over the parse alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/TempDirectory.h"
#include "engine/scene/Director.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/View.h"
#include "framework/XmlLoader.h"

namespace {

constexpr int kGroups = 200;
constexpr int kChildrenPerGroup = 9;

std::string makeScreen() {
    std::string xml = "<node type=\"nodeext\" name=\"big_window\" size=\"frame:1x1\" macroses=\"cell:48\">\n";
    for (int g = 0; g < kGroups; ++g) {
        xml += "  <node type=\"node\" name=\"group" + std::to_string(g) + "\" pos=\"" + std::to_string(g % 20 * 50) +
               "x" + std::to_string(g / 20 * 70) + "\" size=\"##cell##x##cell##\">\n";
        for (int c = 0; c < kChildrenPerGroup; ++c) {
            xml += "    <node type=\"node\" name=\"item" + std::to_string(c) + "\" pos=\"" + std::to_string(c * 5) +
                   "x2\" size=\"4x4\" z=\"" + std::to_string(c % 3) + "\" tag=\"" + std::to_string(c) +
                   "\" visible=\"yes\"/>\n";
        }
        xml += "  </node>\n";
    }
    xml += "</node>\n";
    return xml;
}

struct Fixture {
    std::string text = makeScreen();
    std::string path;
    Fixture() {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Runtime::start();
        engine::View* view = engine::View::createWindowed("bench", 1024, 768);
        view->setDesignResolution(1024, 768);
        engine::Director::shared().setView(view);
        const std::string dir = engine::makeTempDirectory("tdg_loader_bench_");
        if (dir.empty()) std::abort();
        path = dir + "/big_window.xml";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) std::abort();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    ~Fixture() { std::remove(path.c_str()); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_Pugixml_ParseText(benchmark::State& state) {
    const std::string& text = fixture().text;
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Pugixml_ParseText)->Unit(benchmark::kMicrosecond);

void BM_NodeLoader_LoadFile(benchmark::State& state) {
    const std::string& path = fixture().path;
    size_t nodes = 0;
    for (auto _ : state) {
        game::IntrusivePtr<engine::Node> root = game::xmlLoader::load_node(path);
        nodes = 1 + root->childCount() * (1 + kChildrenPerGroup);
        root = nullptr;
        engine::AutoreleasePool::bottom().drain();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().text.size()));
}
BENCHMARK(BM_NodeLoader_LoadFile)->Unit(benchmark::kMicrosecond);

}  // namespace
