/*
 * Turns archive XML into a node tree whose root runs the archive's timeline. load fetches the text
 * and hands it to loadFromText, which reads the timeline through a Reader first, then has the
 * installed builder or plainTree make the nodes, and starts the timeline last. The strict parsers
 * feed the Reader, which drops an unusable key, event or attribute and counts it, while a
 * structural failure logs and yields null. The installed builder is the one piece of state that
 * outlives a load.
 */
#include "engine/device/SceneArchive.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Allocated on first use and not destroyed at exit, so it stays valid however late a load comes.
SceneArchive::NodeBuilder& builder() {
    static auto* b = new SceneArchive::NodeBuilder;
    return *b;
}

// A whole decimal number and nothing else.
bool readInt(const char* text, long lo, long hi, int& out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The end pointer must sit on the terminator, so "12px" fails. The range is checked on the
    // long, before the cast could lose bits.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// A finite decimal number within +-limit and nothing else around it.
bool readFloat(const std::string& text, float limit, float& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan"; isfinite is needed because a NaN would pass the limit
    // comparison.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > limit) return false;
    out = static_cast<float>(v);
    return true;
}

// Splits at the first comma: "0,-200" gives (0, -200), and "1,2,3" fails because "2,3" is not a
// number. A lone "1.5" gives (1.5, 1.5) only with oneForBoth. On failure out.x may already be
// written, so callers pass a scratch value.
bool readPair(const std::string& text, float limit, bool oneForBoth, Vec2& out) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        if (!oneForBoth || !readFloat(text, limit, out.x)) return false;
        out.y = out.x;
        return true;
    }
    return readFloat(text.substr(0, comma), limit, out.x) && readFloat(text.substr(comma + 1), limit, out.y);
}

bool readBool(const std::string& text, bool& out) {
    if (text == "yes" || text == "true" || text == "1") out = true;
    else if (text == "no" || text == "false" || text == "0") out = false;
    else return false;
    return true;
}

// State of one timeline read. lastFrame bounds the frames of keys and events, so timeline() has to
// set it before it parses either.
struct Reader {
    std::string path;
    int lastFrame = 0;
    int entries = 0;
    int skipped = 0;

    bool frameOf(const pugi::xml_node& e, int& frame) {
        return readInt(e.attribute("frame").as_string(nullptr), 0, lastFrame, frame);
    }

    // Room for one more key or event; counts the one left out when there is none.
    bool room() {
        // The slot is spent before the entry is parsed, so malformed keys and events use up the
        // limit too.
        if (entries < SceneArchive::kMaxEntries) {
            ++entries;
            return true;
        }
        ++skipped;
        return false;
    }

    // An absent attribute leaves the channel unset and is no error. The value is parsed into a
    // local, so a failed parse leaves out untouched and adds one to skipped.
    template <class T, class Parse>
    void channel(const pugi::xml_node& key, const char* name, std::optional<T>& out, Parse parse) {
        const pugi::xml_attribute a = key.attribute(name);
        if (!a) return;
        T value{};
        if (parse(std::string(a.value()), value)) out = value;
        else ++skipped;
    }

    // Fails only on a bad frame; a bad channel costs just that channel and the rest of the key is
    // kept.
    bool key(const pugi::xml_node& e, Timeline::Key& out) {
        if (!frameOf(e, out.frame)) return false;
        channel(e, "position", out.position,
                [](const std::string& t, Vec2& v) { return readPair(t, SceneArchive::kMaxValue, false, v); });
        channel(e, "scale", out.scale,
                [](const std::string& t, Vec2& v) { return readPair(t, SceneArchive::kMaxScale, true, v); });
        channel(e, "rotation", out.rotation,
                [](const std::string& t, float& v) { return readFloat(t, SceneArchive::kMaxValue, v); });
        channel(e, "opacity", out.opacity, [](const std::string& t, float& v) {
            if (!readFloat(t, SceneArchive::kMaxValue, v)) return false;
            // Clamping comes after the range check: "300" becomes 255 and "-5" becomes 0, but text
            // beyond kMaxValue is rejected.
            v = std::fmin(std::fmax(v, 0.0f), 255.0f);
            return true;
        });
        channel(e, "visible", out.visible, [](const std::string& t, bool& v) { return readBool(t, v); });
        return true;
    }

    Timeline* timeline(const pugi::xml_node& t) {
        if (!readInt(t.attribute("duration").as_string(nullptr), 0, SceneArchive::kMaxFrames, lastFrame)) {
            log("scene archive '%s': the timeline's duration is not a whole number of frames from 0 to %d",
                path.c_str(), SceneArchive::kMaxFrames);
            return nullptr;
        }
        float fps = 60;
        if (const pugi::xml_attribute a = t.attribute("fps")) {
            if (!readFloat(a.value(), SceneArchive::kMaxFps, fps) || !(fps > 0)) {
                // readFloat may have stored a zero or negative rate by now, so the default is put
                // back.
                fps = 60;
                ++skipped;
            }
        }
        std::vector<Timeline::Track> tracks;
        std::vector<Timeline::FrameEvent> events;
        for (pugi::xml_node e = t.first_child(); e; e = e.next_sibling()) {
            if (e.type() != pugi::node_element) continue;
            const std::string tag = e.name();
            if (tag == "track") {
                Timeline::Track track;
                track.path = e.attribute("node").value();
                for (pugi::xml_node k = e.first_child(); k; k = k.next_sibling()) {
                    if (k.type() != pugi::node_element) continue;
                    Timeline::Key parsed;
                    // room() counts the key it turns away, so only foreign elements are counted
                    // inside this branch; counting both here would count a key twice.
                    if (std::string(k.name()) != "key" || !room()) {
                        if (std::string(k.name()) != "key") ++skipped;
                        continue;
                    }
                    if (key(k, parsed)) track.keys.push_back(parsed);
                    else ++skipped;
                }
                tracks.push_back(std::move(track));
            } else if (tag == "event") {
                if (!room()) continue;
                Timeline::FrameEvent event;
                event.name = e.attribute("name").value();
                if (frameOf(e, event.frame) && !event.name.empty()) events.push_back(std::move(event));
                else ++skipped;
            } else {
                ++skipped;
            }
        }
        return Timeline::create(lastFrame, fps, std::move(tracks), std::move(events));
    }
};

// The tree without a builder: plain nodes with their names.
Node* plainTree(const pugi::xml_node& element, int depth) {
    Node* node = Node::create();
    node->setName(element.attribute("name").value());
    // Bounds the recursion: the root is depth 0, and a node at kMaxDepth is created without its
    // children.
    if (depth >= SceneArchive::kMaxDepth) return node;
    auto addChildren = [&](const pugi::xml_node& holder) {
        for (pugi::xml_node c = holder.child("node"); c; c = c.next_sibling("node")) node->addChild(plainTree(c, depth + 1));
    };
    addChildren(element);
    addChildren(element.child("children"));
    return node;
}

}  // namespace

// An empty function may be passed, which brings plainTree back into use.
SceneArchive::NodeBuilder SceneArchive::setNodeBuilder(NodeBuilder b) { return std::exchange(builder(), std::move(b)); }

Node* SceneArchive::load(const std::string& path) {
    FileSystem& files = FileSystem::shared();
    if (path.empty() || !files.exists(path)) {
        log("scene archive '%s': no such file", path.c_str());
        return nullptr;
    }
    return loadFromText(files.readText(path), path);
}

Node* SceneArchive::loadFromText(const std::string& text, const std::string& path) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        log("scene archive '%s': does not parse (%s at offset %lld)", path.c_str(), parsed.description(),
            static_cast<long long>(parsed.offset));
        return nullptr;
    }
    const pugi::xml_node root = doc.child("scene_archive");
    const pugi::xml_node tree = root.child("node");
    const pugi::xml_node timeline = root.child("timeline");
    // Asking a null pugixml node for a child gives another null node, so one test after all three
    // lookups is enough.
    if (!root || !tree || !timeline) {
        log("scene archive '%s': needs a <scene_archive> with a <node> and a <timeline>", path.c_str());
        return nullptr;
    }
    Reader reader;
    reader.path = path;
    // Read before any node is made, so a bad duration costs no tree. The reference keeps the
    // timeline alive while the builder runs.
    RefPtr<Timeline> played(reader.timeline(timeline));
    if (!played) return nullptr;

    Node* node = nullptr;
    if (const NodeBuilder& build = builder()) {
        std::ostringstream xml;
        tree.print(xml, "", pugi::format_raw);
        node = build(xml.str(), path);
    } else {
        node = plainTree(tree, 0);
    }
    if (!node) {
        log("scene archive '%s': its node tree was not built", path.c_str());
        return nullptr;
    }
    if (reader.skipped > 0)
        log("scene archive '%s': %d keys, events or values that cannot be used are left out", path.c_str(), reader.skipped);
    played->setTag(Timeline::kTag);
    // Frame 0 is applied on start and tracks find their nodes by child names, so the tree has to
    // be complete here.
    node->runAction(played.get());
    return node;
}

Timeline* SceneArchive::timelineOf(const Node* root) {
    return root ? dynamic_cast<Timeline*>(root->actionByTag(Timeline::kTag)) : nullptr;
}

}  // namespace engine
