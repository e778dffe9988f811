#pragma once
// The scene archive: a scene of our own format, its node tree and a timeline that animates it, read
// through the file system's search paths.
//
//   <scene_archive>
//     <node type="nodeext" name="intro">        the tree: one node element, as a node file writes it
//       <node type="sprite" name="star" image="ui::star.png"/>
//     </node>
//     <timeline duration="90" fps="60">        the last frame (frames count from 0) and frames a second
//       <track node="star">                     a node by child names below the root ("a/b"; "" is the
//                                               root itself)
//         <key frame="0" position="0,-200" scale="0.5" rotation="0" opacity="0" visible="yes"/>
//         <key frame="30" position="0,0" scale="1.5,1"/>
//       </track>
//       <event frame="30" name="shine"/>         raised when the timeline reaches the frame
//     </timeline>
//   </scene_archive>
//
// - "duration" is required: a whole number from 0 to kMaxFrames. "fps" defaults to 60 and must lie
//   above 0 and at most kMaxFps.
// - A key's "frame" is a whole number from 0 to the duration. Each of its other attributes keys one
//   channel at that frame: "position" x,y; "scale" one factor for both axes or x,y; "rotation" in
//   degrees, clockwise; "opacity" 0 to 255 (clamped); "visible" yes/no (also true/false, 1/0).
//   Numbers are decimal; positions and rotations lie within +-kMaxValue, scales within +-kMaxScale.
//   How the channels move between keys: engine/actions/Timeline.h.
// - An event needs a "frame" as a key does and a non-empty "name".
// - A key, event or attribute that breaks these rules is left out; one log line per file counts them.
//   At most kMaxEntries keys and events are read; the rest are left out the same way.
// - A file that cannot be read, does not parse, or lacks the root element, the node element, the
//   timeline or a valid duration gives null with one log line.
//
// The tree is built by the node builder the program installs (the game's node loader); without one,
// each "node" element (children directly below it, or in a "children" element) becomes a plain Node
// with its "name", down to kMaxDepth levels. The timeline runs on the root under Timeline::kTag,
// started at once: frame 0 is applied before the root is on any scene, and the steps begin once it
// runs.

#include <functional>
#include <string>

#include "engine/actions/Timeline.h"

namespace engine {

class Node;

class SceneArchive {
public:
    static constexpr int kMaxFrames = 100000;
    static constexpr float kMaxFps = 1000;
    static constexpr float kMaxValue = 1e6f;
    static constexpr float kMaxScale = 1e4f;
    static constexpr int kMaxEntries = 10000;
    static constexpr int kMaxDepth = 64;

    // Builds the tree from the node element's text (the element alone, as XML). The result is
    // autoreleased, as the engine's create functions return theirs; null when nothing is built.
    using NodeBuilder = std::function<Node*(const std::string& nodeXml, const std::string& archivePath)>;
    // Hands back the builder it replaces.
    static NodeBuilder setNodeBuilder(NodeBuilder builder);

    // The root, autoreleased, with its timeline running; null (logged) for an archive that cannot be
    // used.
    static Node* load(const std::string& path);
    // load() of the text, for readers that have it already; the path only names it in log lines.
    static Node* loadFromText(const std::string& text, const std::string& path);
    // The timeline the root runs; null for a node that did not come from load().
    static Timeline* timelineOf(const Node* root);
};

}  // namespace engine
