// Setting label text: the early return for unchanged text, and a full measuring pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Runtime.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

std::string dejaVuSans() {
    std::string path;
    if (FILE* p = ::popen("fc-match -f '%{file}' DejaVuSans 2>/dev/null", "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) path += buf;
        ::pclose(p);
    }
    if (path.find("DejaVuSans.ttf") == std::string::npos) path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return path;
}

// Two different texts of 32 code points, as a score or a wave counter changes every frame.
const std::string kTextA = "Wave 12 of 20 - Gold 1,250 (+15)";
const std::string kTextB = "Wave 13 of 20 - Gold 1,265 (+15)";

RefPtr<Label> makeLabel(bool ttf) {
    AutoreleaseScope scope;
    Label* l = ttf ? Label::createWithTTF(TTFConfig(dejaVuSans(), 24), kTextA)
                   : Label::createWithSystemFont(kTextA, "Arial", 24);
    return RefPtr<Label>(l);
}

void BM_LabelSetSameText(benchmark::State& state) {
    Runtime::start();
    RefPtr<Label> label = makeLabel(true);
    // Through the interface, as the count-up actions call it.
    TextProtocol* text = label.get();
    const std::string same = kTextA;
    for (auto _ : state) {
        text->setString(same);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LabelSetSameText);

void BM_LabelSetText(benchmark::State& state, bool ttf) {
    Runtime::start();
    RefPtr<Label> label = makeLabel(ttf);
    if (label->lineCount() != 1) {
        state.SkipWithError("the label did not measure its text");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        label->setString(flip ? kTextA : kTextB);
        flip = !flip;
        benchmark::DoNotOptimize(label->contentSize());
    }
    state.SetLabel(ttf ? "DejaVuSans 24" : "system metrics");
}
BENCHMARK_CAPTURE(BM_LabelSetText, TTF, true)->Name("BM_LabelSetText/TTF/32");
BENCHMARK_CAPTURE(BM_LabelSetText, System, false)->Name("BM_LabelSetText/System/32");

}  // namespace
