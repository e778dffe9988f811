#pragma once
// Builds node trees from XML node files.
//
// A node file holds one root element. For each element the loader builds (or reuses) a node through
// the Factory, applies the element's attributes as properties, descends into its children and hands
// the elements it does not know to the node's NodeExt hooks. Elements may pull in other node files as
// templates, and values may use macros. Engine thread only; loading is re-entrant (a property or a
// hook may load other files).
//
// The loader reads documents without changing them: a document given to load() or load_node() can be
// applied again and gives the same result. Node files are parsed once: the document cache keeps each
// file's document as it was read, before the prepare services, by the file's full path; every template
// use and every later load of the file works from it (see "the document cache" below). The elements
// handed to the NodeExt hooks may belong to a cached document shared by every load of the file: hooks
// read them and never change them.
//
// Bounds. One load (a call from outside the loader, with everything it loads in turn) builds at most
// kMaxElementsPerLoad elements; the largest real screens have a few thousand, so only a fan-out of
// templates (a file that uses the next one several times per level) reaches it: it is logged once,
// and the rest of that load is skipped. Files nest at most kMaxFileNesting deep and elements at most
// kMaxElementNesting deep within one load.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "framework/EventBase.h"
#include "framework/Macros.h"
#include "framework/ParamCollection.h"
#include "framework/PrepareXmlService.h"

namespace engine::ui {
class Button;
class Slider;
}  // namespace engine::ui

namespace game {

class NodeExt;
class PropertyTarget;
class ScrollMenuItems;

class xmlLoader {
public:
    using macros = Macros;
    using Document = std::shared_ptr<pugi::xml_document>;

    // --- documents ---

    // Services are not owned; they run in the order added, until removed.
    static void addPrepareXmlService(PrepareXmlService* service);
    static void removePrepareXmlService(PrepareXmlService* service);
    // The file's document, the caller's own: read through the engine's search paths (straight into
    // the parser's buffer, which the document keeps), parsed, and prepared by the prepare services.
    // A missing or broken file gives an empty (or partial) document and one log line with the path
    // and the parser's message; the message is also stored in *error when asked for. Always reads
    // the file as it is on disk now.
    static Document loadDoc(const std::string& path, unsigned flags = pugi::parse_default,
                            std::string* error = nullptr);
    // The same from the document cache: a copy of the cached document (read and kept on first use),
    // prepared for this caller. For files read often (node files, the battle's unit files).
    static Document cachedDoc(const std::string& path, unsigned flags = pugi::parse_default,
                              std::string* error = nullptr);
    // The document a load of the file reads, for readers that only look: with no prepare service the
    // cached document itself (shared with every load; nothing is copied); while every service tells
    // its generation, the cached copy prepared by the services as they stand (shared too); else a
    // copy prepared for this caller. Read only. A missing or broken file gives an empty document and
    // its log line.
    using SharedDocument = std::shared_ptr<const pugi::xml_document>;
    static SharedDocument sharedDoc(const std::string& path, unsigned flags = pugi::parse_default,
                                    std::string* error = nullptr);

    // --- the document cache ---
    //
    // By full path (and parse flags): the file's bytes and the document parsed over them, as read.
    // The loader's file loads (load_node and load by path, templates) and cachedDoc use it. A/B
    // variants and remote values apply as they stand at each load: while every prepare service tells
    // its generation (PrepareXmlService::generation), the cache keeps each file's latest prepared
    // copy, for the list of services and their generations it was prepared by, and a load reads it
    // as long as neither changed; else each load runs the services on a copy of its own. With no
    // prepare service, the loader reads the cached document itself. The
    // cache is dropped whole when the search paths or the resource root change, when a file is
    // written or removed through the engine's file system, by purgeDocumentCache(), and with the
    // textures when the image manager unloads its reserved sheets; a file changed on disk behind the
    // engine's back is not seen until then. Files that are missing or do not parse are not kept. Once
    // the kept text passes kMaxCachedBytes, the cache starts afresh.
    static void purgeDocumentCache();
    // On by default; off reads and parses every file at every use (for tests and benchmarks).
    static void setDocumentCacheEnabled(bool on);
    static bool documentCacheEnabled();
    // The number of documents kept.
    static size_t cachedDocumentCount();
    static constexpr size_t kMaxCachedBytes = 32u << 20;

    // --- building ---

    // The file's root element (from the document cache), then load_node of it. Without a type
    // argument a file that does not load gives an empty result; with one, a fresh node of that type
    // with nothing applied. The file's read or parse error is stored in *error when asked for (empty
    // when it loaded).
    static IntrusivePtr<engine::Node> load_node(const std::string& path, const std::string& type = std::string(),
                                                int depth = 0, std::string* error = nullptr);
    // Builds one node from an element: its macros, its type (the argument, else the attribute as
    // written), its template when it names one, then its attributes and children. At depth 0 a
    // NodeExt result gets onLoaded() once everything is applied.
    static IntrusivePtr<engine::Node> load_node(pugi::xml_node xml, const std::string& type = std::string(),
                                                int depth = 0);
    // load_node(path), cast to T; empty when the result is not a T.
    template <class T>
    static IntrusivePtr<T> load_node(const std::string& path) {
        return dynamic_pointer_cast<T>(load_node(path, std::string(), 0));
    }

    // Applies the root element of the file to an existing node.
    static void load(engine::Node* node, const std::string& path, int depth = 0);
    // Applies an element to an existing node: macros, template, attributes in document order, then
    // the child elements in document order.
    static void load(engine::Node* node, pugi::xml_node xml, int depth = 0);
    // A "children" element: its "node" elements, unless it carries a "validate" attribute.
    static void load_children(engine::Node* node, pugi::xml_node xml, int depth);
    // One "node" element under the node: found or built, applied, then added when it has no parent.
    static IntrusivePtr<engine::Node> load_child(engine::Node* parent, pugi::xml_node xml, int depth);
    // The existing node the element names (by path, else by name), or a fresh one from its template
    // or its type.
    static IntrusivePtr<engine::Node> getorbuild_node(engine::Node* parent, pugi::xml_node xml, int depth);
    // An "items" element of a scroll menu: each child element is the item of its "name", else a new
    // menu item of its images, font and text, and gets the element applied; then the items are laid
    // out in the menu's columns.
    static void load_scrollmenu_items(ScrollMenuItems* menu, pugi::xml_node xml, int depth);
    // A "children_nonscissor" element: its "node" elements, found or built, applied, and added to the
    // menu itself (drawn unclipped) unless the menu is their parent already.
    static void load_nonscissor_children(ScrollMenuItems* menu, pugi::xml_node xml, int depth);

    // --- the directory stack: the NodeExt objects whose XML is being applied, innermost last ---

    // While booked, the object's node holds one extra reference.
    static void bookDirectory(NodeExt* ext);
    // Removes the first entry equal to ext, from the front; nothing when there is none.
    static void unbookDirectory(NodeExt* ext);
    static const std::vector<NodeExt*>& directories();
    // Books for the length of a scope, also when a game hook throws through the loader.
    class DirectoryBooking {
    public:
        explicit DirectoryBooking(NodeExt* ext) : ext_(ext) { if (ext_) bookDirectory(ext_); }
        ~DirectoryBooking() { if (ext_) unbookDirectory(ext_); }
        DirectoryBooking(const DirectoryBooking&) = delete;
        DirectoryBooking& operator=(const DirectoryBooking&) = delete;

    private:
        NodeExt* ext_;
    };

    // --- events and actions ---

    // An event of the kind the element's tag names, its attributes as parameters (macro-expanded, in
    // document order) and its child elements handed to its loadXmlEntity. Empty, and logged once,
    // when the tag is not an event kind.
    static IntrusivePtr<EventBase> load_event(const pugi::xml_node& xml);

    // Reads an action text ("Sequence[ScaleTo[0.2,1.1,1.1],DelayTime[1]]") into an action.
    using ActionReader = std::function<IntrusivePtr<engine::Action>(const std::string& text)>;
    // The action text language installs its reader here; without one every text yields no action
    // (logged once per text). Returns the reader it replaces.
    static ActionReader setActionReader(ActionReader reader);
    // Empty when the text yields nothing.
    static IntrusivePtr<engine::Action> load_action(const std::string& text);
    // The element's attribute "value" as an action text.
    static IntrusivePtr<engine::Action> load_action(const pugi::xml_node& xml);
    // An action file: a document whose single element carries the action text in "value".
    static IntrusivePtr<engine::Action> load_action_from_file(const std::string& path);

    // --- nine-slice insets of images, from "ini/textures.xml" ---

    // Pixels of an image's border that stay unscaled, per side.
    struct NineScaleInfo {
        int left = 0;
        int right = 0;
        int bottom = 0;
        int top = 0;
    };
    // By image name, exact; a later entry of a name replaces an earlier one.
    static std::map<std::string, NineScaleInfo> _nineScaleInfo;
    // Reads "ini/textures.xml" the first time; later calls do nothing, so edits of the file during a
    // run are not seen. A missing or broken file is logged; what parsed counts.
    static void loadNineScaleInfo();
    // Each child element of the root is one entry: "path", and the ints "left", "right", "bottom",
    // "top" (absent or not numeric: 0).
    static void readNineScaleInfo(const pugi::xml_node& root);
    // (left, top, width - left - right, height - bottom - top) of the image's size, divided by that
    // size when normalized. The size is the rectangle's; for the zero rectangle (a file image) the
    // size of the texture cached under the name. An image without a size has no insets: the result
    // is (0, 0, 1, 1) normalized, else the zero rectangle, and the name is logged once.
    static engine::Rect getRect9Scale(const std::string& name, bool normalized, const engine::Rect& rect);
    // For an image listed in the table (and of a size): a sprite's normalized centre rectangle, a
    // button's or a slider's cap insets with nine-slice turned on. Others are left as they are.
    static void check9Scale(engine::Sprite* target, const std::string& name, const engine::Rect& rect);
    static void check9Scale(engine::ui::Button* target, const std::string& name, const engine::Rect& rect);
    static void check9Scale(engine::ui::Slider* target, const std::string& name, const engine::Rect& rect);

    // --- parameter collections ---

    // From an element's children: key = the "name" attribute, else the tag; value = the "value"
    // attribute, else the text; macro-expanded, replacing earlier values.
    static void load_paramcollection(ParamCollection& collection, const pugi::xml_node& xml);
    // From the root element of a file; a missing or empty file leaves the collection unchanged.
    static void load_paramcollection(ParamCollection& collection, const std::string& path);

    // --- properties (attributes) by name and id ---

    // Each name and each id is booked once: the framework's own (PropertyIds.h) when the table is
    // first used, every subsystem's at start-up in one place (ids from PropertyId::kFirstSubsystemId).
    // A name or an id booked already, an empty name or an id below 1 is refused with a log line and
    // false; the earlier booking stays.
    static bool bookProperty(std::string_view name, int id);
    // Books each pair in turn; true when every one was booked.
    static bool bookProperties(std::initializer_list<std::pair<std::string_view, int>> properties);
    // The id, or 0 for a name not in the table.
    static int strToPropertyType(std::string_view name);
    // The name booked with the id; empty if none.
    static std::string propertyTypeToStr(int id);
    // By id; a property the setter does not take goes to the node's NodeExt::setProperty(name,
    // value) with the raw value. A name that nothing takes is logged once and skipped.
    static void setProperty(engine::Node* node, const std::string& name, const std::string& value);
    // The value is macro-expanded; a NodeExt takes the property first. true when handled.
    static bool setProperty(engine::Node* node, int id, const std::string& value);

    // Node files deeper than this (templates within templates, or children that name files) are not
    // loaded: a file that pulls itself in would otherwise recurse until the stack runs out.
    static constexpr int kMaxFileNesting = 64;
    // Elements nested deeper than this within one load are skipped, for the same reason.
    static constexpr int kMaxElementNesting = 256;
    // The elements one load may build and apply, templates included: ten times the largest screen
    // measured (2,000 nodes). A fan-out of templates reaches it (three uses of the next file per level
    // make 3^depth elements); the load stops there with one log line.
    static constexpr int kMaxElementsPerLoad = 20000;
    // The elements applied so far by the load in progress, or by the last one once it ended.
    static int elementsOfLastLoad();

    // The loader's own forms of a cached document; opaque outside XmlLoader.cpp.
    struct HeadAttribute;
    struct CompiledDocument;
    static constexpr uint32_t kNotCompiled = UINT32_MAX;

private:
    // What the caller of apply() has done with the element already: its "macroses" are set, its
    // "template" is applied (so the attribute is not handed to the setter).
    enum Applied : unsigned { kNothingApplied = 0, kMacrosApplied = 1, kTemplateApplied = 2 };
    struct ElementHeads;
    static IntrusivePtr<engine::Node> buildNode(pugi::xml_node xml, const std::string& type, int depth,
                                                const CompiledDocument* doc = nullptr, uint32_t index = kNotCompiled);
    // `known`: the element's heads when the caller found them already.
    static void apply(engine::Node* node, pugi::xml_node xml, int depth, unsigned applied, const ElementHeads* known);
    static void applyFile(engine::Node* node, const std::string& path, int depth);
    // A child element other than "node" of an element being applied.
    static void applyOtherChild(engine::Node* node, PropertyTarget& target, pugi::xml_node child, int depth,
                                const CompiledDocument* doc, uint32_t compiledChild);
    static IntrusivePtr<engine::Node> loadChild(engine::Node* parent, pugi::xml_node xml, int depth,
                                                const CompiledDocument* doc = nullptr, uint32_t index = kNotCompiled);
    static IntrusivePtr<engine::Node> findOrBuild(engine::Node* parent, int depth,
                                                  const ElementHeads& heads, unsigned& applied);
    static Document readDocument(const std::string& path, unsigned flags, std::string* error, bool useCache);
    // The text of a "macroses" attribute; nothing for null.
    static void applyElementMacros(const char* macroses);
    static void applyAttribute(PropertyTarget& target, const char* name, const std::string& value);
    static void applyAttribute(PropertyTarget& target, int id, std::string_view name, const std::string& value,
                               bool mayHoldMacro = true);
    static bool applyProperty(PropertyTarget& target, int id, const std::string& value, bool mayHoldMacro = true);
    // The property table's hash of a name that ends at its NUL, with its length; the id of a name so
    // hashed.
    static uint32_t propertyNameHash(const char* name, uint32_t& length);
    static int propertyId(const char* name, uint32_t length, uint32_t hash);
    // Counts the bookings made so far.
    static uint64_t propertyBookings();
    static std::string where();
};

// --- value lists of the action text language ---

// Splits at every ',' outside square brackets, and at every 'x' outside brackets that follows a
// decimal digit and is not the first character ("100x50" gives 100 and 50). Pieces keep their
// brackets; the remainder after the last separator is always appended (an empty text gives one
// empty piece).
std::vector<std::string> splitValueList(const std::string& text);
// The piece at index as a float; a piece with '+' is the sum of its terms. 0 past the end.
float parseFloatSum(const std::vector<std::string>& pieces, size_t index);
int parseIntSum(const std::vector<std::string>& pieces, size_t index);

}  // namespace game
