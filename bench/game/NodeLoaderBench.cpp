// Loading large node files against pugixml's own parse of the same bytes, in the same run.
//
// Two generated screens of about 2,000 nodes each:
//  - plain: a window of 200 groups, each a group node with nine children carrying positions, sizes,
//    names, orders, tags and visibility, and a macro in each group's size;
//  - real: a screen in the sample's vocabulary: rows of a framed sprite, a label with a TrueType font
//    and a localised text, a menu with a menu item (images from the sheet, font, text, callback),
//    a nested group, element macros, and two uses per row of a template file (a slot of an icon, a
//    label and a group).
// BM_NodeLoader_* reads, parses and builds the tree from the file through the engine's file system and
// applies every attribute (the tree is destroyed in the loop too); /cached is the default path, where
// the document cache keeps the parsed files, /uncached purges the cache before every load. The node
// counter is counted from the built tree. BM_Pugixml_ParseText/* parses the same bytes from memory
// (for the real screen: the screen's file and the template's, once each). BM_NodeBuild_Only creates,
// attaches and destroys as many nodes as the plain screen has, with nothing applied, and
// BM_NodeBuild_Real the real screen's classes through the factory: the cost floor of the node model
// itself. BM_NodeLoader_RealPrepared loads the real screen with a prepare service installed (as the
// game runs with the A/B service): /2 one that tells its generation, so the prepared copy is kept,
// /3 one that does not, so every load and template use copies and prepares the document. Run the
// pairs interleaved:
//   taskset -c 3 build/release/bench/game_bench --benchmark_filter='NodeLoader|Pugixml|NodeBuild'
//       --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "app/Registration.h"
#include "core/FontSearchPath.h"
#include "core/ImageManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/TempDirectory.h"
#include "engine/scene/Director.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/View.h"
#include "framework/Factory.h"
#include "framework/Macros.h"
#include "framework/PrepareXmlService.h"
#include "framework/XmlLoader.h"

#ifndef TDG_ASSETS_DIR
#error "TDG_ASSETS_DIR must name the sample assets"
#endif

namespace {

constexpr int kGroups = 200;
constexpr int kChildrenPerGroup = 9;
constexpr int kRealRows = 106;

std::string plainScreen() {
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

// Used twice per row of the real screen: four nodes.
std::string slotTemplate() {
    return "<node type=\"nodeext\" name=\"slot\" size=\"90x##rowh##\" cascadeopacity=\"yes\">\n"
           "  <node type=\"sprite\" name=\"icon\" image=\"ui::star.png\" pos=\"20x20\" scale=\"0.5\"/>\n"
           "  <node type=\"label\" name=\"value\" pos=\"50x20\" fontttf=\"DejaVuSans.ttf\" fontsize=\"16\" "
           "text=\"slot_value\" color=\"FFEE00\"/>\n"
           "  <node type=\"node\" name=\"marks\" pos=\"0x-10\" z=\"1\"/>\n"
           "</node>\n";
}

// 13 nodes per row: the row, its frame, title, menu, menu item, group and leaf, and two slots.
std::string realScreen() {
    std::string xml =
        "<node type=\"nodeext\" name=\"shop\" size=\"frame:1x1\" macroses=\"rowh:70,titlesize:20\">\n";
    for (int r = 0; r < kRealRows; ++r) {
        const std::string n = std::to_string(r);
        xml += "  <node type=\"node\" name=\"row" + n + "\" pos=\"" + std::to_string(r % 2 * 500) + "x" +
               std::to_string(r / 2 * 72) + "\" size=\"480x##rowh##\" macroses=\"row:" + n + "\">\n";
        xml += "    <node type=\"sprite\" name=\"frame\" image=\"ui::panel.png\" center=\"0x0\" scale=\"0.4\" "
               "opacity=\"220\"/>\n";
        xml += "    <node type=\"label\" name=\"title\" pos=\"10x50\" center=\"0x0.5\" fontttf=\"DejaVuSans.ttf\" "
               "fontsize=\"##titlesize##\" text=\"row_title_##row##\"/>\n";
        xml += "    <node type=\"menu\" name=\"menu\" pos=\"380x10\">\n"
               "      <node type=\"menuitem\" name=\"buy\" imageN=\"ui::button.png\" imageS=\"ui::button_pressed.png\" "
               "fontttf=\"DejaVuSans.ttf\" fontsize=\"16\" text=\"buy\" callback=\"runevent:buy_##row##\"/>\n"
               "    </node>\n";
        xml += "    <node type=\"node\" name=\"group\" pos=\"200x0\">\n"
               "      <node type=\"node\" name=\"leaf\" pos=\"4x4\" tag=\"" + n + "\"/>\n"
               "    </node>\n";
        xml += "    <node template=\"bench_slot.xml\" name=\"slot1\" pos=\"200x10\"/>\n";
        xml += "    <node template=\"bench_slot.xml\" name=\"slot2\" pos=\"290x10\" visible=\"" +
               std::string(r % 3 ? "yes" : "no") + "\"/>\n";
        xml += "  </node>\n";
    }
    xml += "</node>\n";
    return xml;
}

void writeFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

struct Fixture {
    std::string plain = plainScreen();
    std::string real = realScreen();
    std::string slot = slotTemplate();
    std::string dir;
    Fixture() {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Runtime::start();
        game::registration();
        engine::View* view = engine::View::createWindowed("bench", 1024, 768);
        view->setDesignResolution(1024, 768);
        engine::Director::shared().setView(view);
        dir = engine::makeTempDirectory("tdg_loader_bench_");
        if (dir.empty()) std::abort();
        writeFile(dir + "/big_window.xml", plain);
        writeFile(dir + "/real_screen.xml", real);
        writeFile(dir + "/bench_slot.xml", slot);
        auto& fs = engine::FileSystem::shared();
        fs.setResourceRoot(TDG_ASSETS_DIR);
        fs.setSearchPaths({dir, ""});
        game::addSystemFontSearchPath();
        game::ImageManager::shared()->load_plist("images/ui.plist", "ui");
    }
    ~Fixture() {
        std::remove((dir + "/big_window.xml").c_str());
        std::remove((dir + "/real_screen.xml").c_str());
        std::remove((dir + "/bench_slot.xml").c_str());
        std::remove(dir.c_str());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

size_t countNodes(const engine::Node* node) {
    size_t n = 1;
    for (const engine::Node* c : node->children()) n += countNodes(c);
    return n;
}

void parseText(benchmark::State& state, const std::vector<const std::string*>& texts) {
    size_t bytes = 0;
    for (const std::string* t : texts) bytes += t->size();
    for (auto _ : state) {
        for (const std::string* t : texts) {
            pugi::xml_document doc;
            pugi::xml_parse_result r = doc.load_buffer(t->data(), t->size(), pugi::parse_default, pugi::encoding_auto);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_Pugixml_ParseText_Plain(benchmark::State& state) { parseText(state, {&fixture().plain}); }
BENCHMARK(BM_Pugixml_ParseText_Plain)->Unit(benchmark::kMicrosecond);

void BM_Pugixml_ParseText_Real(benchmark::State& state) { parseText(state, {&fixture().real, &fixture().slot}); }
BENCHMARK(BM_Pugixml_ParseText_Real)->Unit(benchmark::kMicrosecond);

// A prepare service as the A/B service is one: it walks every element for a condition attribute
// (the screens hold none, so it removes nothing), telling its generation or not.
struct WalkingService : game::PrepareXmlService {
    bool tells = true;
    void prepare(pugi::xml_node root) override {
        std::vector<pugi::xml_node> pending{root};
        while (!pending.empty()) {
            pugi::xml_node n = pending.back();
            pending.pop_back();
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                if (c.attribute("abtests")) c.remove_attribute("abtests");
                pending.push_back(c);
            }
        }
    }
    uint64_t generation() const override { return tells ? 1 : kUnknownGeneration; }
};

// Argument: 1 cached, 0 uncached, 2 cached with a prepare service that tells its generation (the
// prepared copy is kept), 3 the same service without a generation (each load prepares a copy).
void loadFile(benchmark::State& state, const std::string& name, size_t bytes) {
    const bool cached = state.range(0) != 0;
    fixture();
    WalkingService service;
    service.tells = state.range(0) == 2;
    if (state.range(0) >= 2) game::xmlLoader::addPrepareXmlService(&service);
    game::xmlLoader::setDocumentCacheEnabled(cached);
    size_t nodes = 0;
    for (auto _ : state) {
        game::IntrusivePtr<engine::Node> root = game::xmlLoader::load_node(name);
        if (!root) {
            state.SkipWithError("the screen did not load");
            break;
        }
        nodes = countNodes(root.get());
        root = nullptr;
        engine::AutoreleasePool::bottom().drain();
    }
    game::xmlLoader::setDocumentCacheEnabled(true);
    game::xmlLoader::removePrepareXmlService(&service);
    state.counters["nodes"] = static_cast<double>(nodes);
    static const char* const labels[] = {"uncached", "cached", "cached, prepared copy kept", "cached, prepared per load"};
    state.SetLabel(labels[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_NodeLoader_Plain(benchmark::State& state) { loadFile(state, "big_window.xml", fixture().plain.size()); }
BENCHMARK(BM_NodeLoader_Plain)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_NodeLoader_Real(benchmark::State& state) {
    loadFile(state, "real_screen.xml", fixture().real.size() + fixture().slot.size());
}
BENCHMARK(BM_NodeLoader_Real)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The real screen with a prepare service installed, as the game runs with the A/B service.
void BM_NodeLoader_RealPrepared(benchmark::State& state) {
    loadFile(state, "real_screen.xml", fixture().real.size() + fixture().slot.size());
}
BENCHMARK(BM_NodeLoader_RealPrepared)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The plain screen's shape (a root, 200 groups of nine), created, attached and destroyed, with
// nothing applied: what the node model costs whatever the loader does.
void BM_NodeBuild_Only(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        engine::RefPtr<engine::Node> root = engine::Node::create();
        for (int g = 0; g < kGroups; ++g) {
            engine::Node* group = engine::Node::create();
            root->addChild(group);
            for (int c = 0; c < kChildrenPerGroup; ++c) group->addChild(engine::Node::create());
        }
        root = nullptr;
        engine::AutoreleasePool::bottom().drain();
    }
    state.counters["nodes"] = 1 + kGroups * (1 + kChildrenPerGroup);
}
BENCHMARK(BM_NodeBuild_Only)->Unit(benchmark::kMicrosecond);

// The real screen's shape and classes (rows of a sprite, a label, a menu with its item, a group with
// a leaf, and two slots of a sprite, a label and a group), made through the factory by type name,
// attached and destroyed, with nothing applied.
void BM_NodeBuild_Real(benchmark::State& state) {
    fixture();
    game::Factory* factory = game::Factory::shared();
    auto make = [factory](const char* type, engine::Node* parent) {
        game::IntrusivePtr<engine::Node> n = factory->build<engine::Node>(type);
        if (n && parent) parent->addChild(n.get());
        return n;
    };
    size_t nodes = 0;
    for (auto _ : state) {
        game::IntrusivePtr<engine::Node> root = make("nodeext", nullptr);
        for (int r = 0; r < kRealRows; ++r) {
            engine::Node* row = make("node", root.get()).get();
            make("sprite", row);
            make("label", row);
            make("menuitem", make("menu", row).get());
            make("node", make("node", row).get());
            for (int slot = 0; slot < 2; ++slot) {
                engine::Node* s = make("nodeext", row).get();
                make("sprite", s);
                make("label", s);
                make("node", s);
            }
        }
        nodes = countNodes(root.get());
        root = nullptr;
        engine::AutoreleasePool::bottom().drain();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_NodeBuild_Real)->Unit(benchmark::kMicrosecond);

}  // namespace
