// JSON texts and files read into the rapidjson cursor: no text may crash it or trip the sanitizers,
// every reading and navigation call must be safe on whatever was read, and what it writes must read
// back as the same document (numbers within rounding: the reader parses them in normal precision).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/JsonConvert.h"
#include "core/RapidJsonNode.h"
#include "engine/base/Log.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool closeEnough(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b)) return a == b;
    return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) + 1e-300;
}

// a was read from a text, b from a's written form.
bool same(const rapidjson::Value& a, const rapidjson::Value& b) {
    if (a.IsNumber() && a.IsDouble() && !std::isfinite(a.GetDouble())) return b.IsNull();
    if (a.GetType() != b.GetType()) return false;
    if (a.IsString())
        return a.GetStringLength() == b.GetStringLength() &&
               std::string(a.GetString(), a.GetStringLength()) == std::string(b.GetString(), b.GetStringLength());
    if (a.IsNumber()) {
        if (a.IsDouble() != b.IsDouble()) return false;
        if (a.IsDouble()) return closeEnough(a.GetDouble(), b.GetDouble());
        if (a.IsInt64() != b.IsInt64()) return false;
        return a.IsInt64() ? a.GetInt64() == b.GetInt64() : a.GetUint64() == b.GetUint64();
    }
    if (a.IsArray()) {
        if (a.Size() != b.Size()) return false;
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    if (a.IsObject()) {
        if (a.MemberCount() != b.MemberCount()) return false;
        for (auto m = a.MemberBegin(), n = b.MemberBegin(); m != a.MemberEnd(); ++m, ++n)
            if (!same(m->name, n->name) || !same(m->value, n->value)) return false;
    }
    return true;
}

// Every reader and navigation call on a bounded part of the tree.
void walk(const game::RapidJsonNode& node, int depth, int& budget) {
    if (depth > 32 || --budget < 0) return;
    const size_t n = node.size();
    for (size_t i = 0; i < n && i < 16; ++i) {
        (void)node.get<std::string>(i);
        (void)node.get<int>(i);
        (void)node.get<float>(i);
        (void)node.get<bool>(i);
        const game::RapidJsonNode child = node.at(i);
        // On an array both name the element; on an object node(i) is the object itself.
        if (!(child == node.node(i)) && !(node.node(i) == node)) std::abort();
        walk(child, depth + 1, budget);
    }
    for (const char* key : {"", "a", "name", "value"}) {
        (void)node.contain(key);
        (void)node.node(key).size();
        (void)node.get<std::string>(key);
        (void)node.get<unsigned int>(key);
        (void)node.get<bool>(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    game::RapidJsonNode node;
    const bool parsed = node.parse(text);
    int budget = 2000;
    walk(node, 0, budget);

    std::string written;
    node.toString(written);
    if (!parsed) {
        if (written != "{}") std::abort();  // a failed parse leaves the fresh node alone
    } else if (!text.empty() && text != "null") {
        rapidjson::Document first, again;
        if (!game::parseJson(first, text) || !game::parseJson(again, written)) std::abort();
        if (!same(first, again)) std::abort();
        if (game::writeJson(first) != written) std::abort();
    }

    // Writes on whatever was read: appends must land, and the result must stay writable text.
    game::RapidJsonNode target = node.size() ? node.at(0) : node;
    game::RapidJsonNode added = target.append_node("fuzz");
    if (added && !added.set<int>(7)) std::abort();
    target.push_back().set<bool>(true);
    std::string after;
    node.toString(after);
    rapidjson::Document check;
    if (!game::parseJson(check, after)) std::abort();
    return 0;
}
