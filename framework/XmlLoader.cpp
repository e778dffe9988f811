#include "framework/XmlLoader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileSystem.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"
#include "framework/PropertyHooks.h"

namespace game {

namespace {

std::vector<PrepareXmlService*>& prepareServices() {
    static auto* v = new std::vector<PrepareXmlService*>;
    return *v;
}

std::deque<NodeExt*>& directoryStack() {
    static auto* d = new std::deque<NodeExt*>;
    return *d;
}

// The node files being loaded, innermost last: named in log lines, and bounded against a file that
// pulls itself in.
std::vector<std::string>& fileStack() {
    static auto* v = new std::vector<std::string>;
    return *v;
}

int& elementNesting() {
    static int n = 0;
    return n;
}

// Pairs the push and pop of one entry, also when a game hook throws through the loader.
class FileScope {
public:
    explicit FileScope(const std::string& path) { fileStack().push_back(path); }
    ~FileScope() { fileStack().pop_back(); }
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;
};

class ElementScope {
public:
    ElementScope() { ++elementNesting(); }
    ~ElementScope() { --elementNesting(); }
    ElementScope(const ElementScope&) = delete;
    ElementScope& operator=(const ElementScope&) = delete;
};

bool fileNestingExceeded(const std::string& path) {
    if (static_cast<int>(fileStack().size()) < xmlLoader::kMaxFileNesting) return false;
    log_once("xmlLoader: node files nested deeper than %d at '%s' (a template that includes itself?); not loaded",
             xmlLoader::kMaxFileNesting, path.c_str());
    return true;
}

std::string nodeLabel(const engine::Node* node) {
    if (!node) return "(none)";
    return std::string(node->kindName()) + (node->name().empty() ? "" : " '" + node->name() + "'");
}

}  // namespace

std::string xmlLoader::where() {
    return fileStack().empty() ? std::string() : " in '" + fileStack().back() + "'";
}

// --- documents ---

void xmlLoader::addPrepareXmlService(PrepareXmlService* service) {
    if (service) prepareServices().push_back(service);
}

xmlLoader::Document xmlLoader::loadDoc(const std::string& path, unsigned flags, std::string* error) {
    auto doc = std::make_shared<pugi::xml_document>();
    std::string message;
    auto& fs = engine::FileSystem::shared();
    if (path.empty()) {
        message = "xmlLoader: cannot read a node file with an empty path";
    } else if (!fs.exists(path)) {
        message = "xmlLoader: cannot read node file '" + path + "': file not found";
    } else {
        std::vector<uint8_t> bytes = fs.readBytes(path);
        pugi::xml_parse_result result = doc->load_buffer(bytes.data(), bytes.size(), flags, pugi::encoding_auto);
        if (!result) {
            message = "xmlLoader: cannot parse node file '" + path + "': " + result.description() + " at offset " +
                      std::to_string(result.offset);
        } else if (!doc->document_element()) {
            message = "xmlLoader: node file '" + path + "' has no root element";
        }
        if (!message.empty()) fs.noteUnusable(path);
    }
    if (!message.empty()) log_once("%s", message.c_str());
    if (error) *error = message;
    for (PrepareXmlService* service : prepareServices()) service->prepare(doc->document_element());
    return doc;
}

// --- building ---

void xmlLoader::applyElementMacros(pugi::xml_node xml) {
    pugi::xml_attribute attr = xml.attribute("macroses");
    if (!attr) return;
    ParamCollection macroses(attr.value());
    xml.remove_attribute(attr);
    for (const auto& [key, value] : macroses.values()) macros::set(key, value);
}

IntrusivePtr<engine::Node> xmlLoader::load_node(const std::string& path, const std::string& type, int depth) {
    if (fileNestingExceeded(path)) return nullptr;
    FileScope scope(path);
    Document doc = loadDoc(path);
    return load_node(doc->document_element(), type, depth);
}

IntrusivePtr<engine::Node> xmlLoader::load_node(pugi::xml_node xml, const std::string& type, int depth) {
    applyElementMacros(xml);
    const std::string typeName = type.empty() ? std::string(xml.attribute("type").value()) : type;
    const std::string templatePath = macros::parse(xml.attribute("template").value());

    IntrusivePtr<engine::Node> node;
    if (templatePath.empty()) {
        node = Factory::shared()->build<engine::Node>(typeName);
        if (node) {
            load(node, xml, depth);
        } else if (xml) {
            log_once("xmlLoader: no node is made for type '%s'%s", typeName.c_str(), where().c_str());
        }
    } else {
        node = load_node(templatePath, type, depth + 1);
        xml.remove_attribute("template");
        if (node) load(node, xml, depth + 1);
    }
    if (node && depth == 0) {
        if (auto* ext = dynamic_cast<NodeExt*>(node.get())) ext->onLoaded();
    }
    return node;
}

void xmlLoader::load(engine::Node* node, const std::string& path, int depth) {
    if (fileNestingExceeded(path)) return;
    FileScope scope(path);
    Document doc = loadDoc(path);
    load(node, doc->document_element(), depth);
}

void xmlLoader::load(engine::Node* node, pugi::xml_node xml, int depth) {
    if (!node || !xml) return;
    if (elementNesting() >= kMaxElementNesting) {
        log_once("xmlLoader: elements nested deeper than %d%s; the rest is skipped", kMaxElementNesting,
                 where().c_str());
        return;
    }
    ElementScope nesting;
    // The node may be held only by the caller's raw pointer; keep it for the whole application.
    engine::RefPtr<engine::Node> keep(node);

    // One pass for both: this runs for every element of every file.
    pugi::xml_attribute macrosesAttr, templateAttr;
    for (pugi::xml_attribute a = xml.first_attribute(); a; a = a.next_attribute()) {
        if (!macrosesAttr && std::strcmp(a.name(), "macroses") == 0) macrosesAttr = a;
        else if (!templateAttr && std::strcmp(a.name(), "template") == 0) templateAttr = a;
    }
    if (macrosesAttr) applyElementMacros(xml);
    const std::string templatePath = templateAttr ? macros::parse(templateAttr.value()) : std::string();
    if (!templatePath.empty()) load(node, templatePath, depth + 1);

    auto* ext = dynamic_cast<NodeExt*>(node);
    DirectoryBooking booking(ext);

    while (pugi::xml_attribute attr = xml.first_attribute()) {
        const std::string name = attr.name();
        const std::string value = attr.value();
        setProperty(node, name, value);
        xml.remove_attribute(attr);
    }

    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const std::string tag = child.name();
        if (tag == "node") {
            load_child(node, child, depth);
        } else if (tag == "children") {
            load_children(node, child, depth);
        } else if (tag == "items" || tag == "children_nonscissor") {
            // Only a scroll menu takes these; no other node kind does anything with them.
            if (auto* menu = dynamic_cast<ScrollMenuItems*>(node)) {
                if (tag == "items") load_scrollmenu_items(menu, child, depth);
                else load_nonscissor_children(menu, child, depth);
            }
        } else if (tag == "events" || tag == "actions") {
            if (ext) {
                if (tag == "events") ext->loadEvents(child);
                else ext->loadActions(child);
            } else {
                log_once("xmlLoader: '%s' under %s%s skipped: only a NodeExt keeps events and actions",
                         tag.c_str(), nodeLabel(node).c_str(), where().c_str());
            }
        } else if (tag == "macroses") {
            for (pugi::xml_node m = child.first_child(); m; m = m.next_sibling()) {
                if (m.type() != pugi::node_element) continue;
                macros::set(m.attribute("name").value(), m.attribute("value").value());
            }
        } else if (ext) {
            ext->loadXmlEntity(tag, child);
        }
    }
}

void xmlLoader::load_children(engine::Node* node, pugi::xml_node xml, int depth) {
    if (xml.attribute("validate")) return;
    for (pugi::xml_node child = xml.child("node"); child; child = child.next_sibling("node"))
        load_child(node, child, depth);
}

IntrusivePtr<engine::Node> xmlLoader::load_child(engine::Node* parent, pugi::xml_node xml, int depth) {
    if (elementNesting() >= kMaxElementNesting) {
        log_once("xmlLoader: elements nested deeper than %d%s; the rest is skipped", kMaxElementNesting,
                 where().c_str());
        return nullptr;
    }
    IntrusivePtr<engine::Node> child = getorbuild_node(parent, xml, depth);
    if (!child) return nullptr;
    load(child, xml, depth);
    if (!child->parent() && parent) parent->addChild(child, child->localZOrder());
    return child;
}

void xmlLoader::load_scrollmenu_items(ScrollMenuItems* menu, pugi::xml_node xml, int depth) {
    for (pugi::xml_node element = xml.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        auto read = [&](const char* attribute) { return macros::parse(element.attribute(attribute).value()); };
        engine::RefPtr<engine::Node> item(menu->getMenuItemByName(read("name")));
        if (!item) item = menu->pushMenuItem(read("imageN"), read("imageS"), read("imageD"), read("font"), read("text"));
        if (item) load(item.get(), element, depth);
    }
    menu->align(menu->getAlignedColums());
}

void xmlLoader::load_nonscissor_children(ScrollMenuItems* menu, pugi::xml_node xml, int depth) {
    auto* node = dynamic_cast<engine::Node*>(menu);
    for (pugi::xml_node element = xml.child("node"); element; element = element.next_sibling("node")) {
        IntrusivePtr<engine::Node> child = getorbuild_node(node, element, depth);
        if (!child) continue;
        load(child, element, depth);
        if (child->parent() != node) menu->addChildNotScissor(child, child->localZOrder());
    }
}

IntrusivePtr<engine::Node> xmlLoader::getorbuild_node(engine::Node* parent, pugi::xml_node xml, int depth) {
    // Read before the element's own macros are set, so those do not reach these four values. One
    // pass over the attributes: this runs for every element of every file. A repeated attribute
    // counts with its first occurrence, as a lookup by name would find it.
    const char* raw[4] = {nullptr, nullptr, nullptr, nullptr};
    static const char* const keys[4] = {"type", "name", "path", "template"};
    for (pugi::xml_attribute a = xml.first_attribute(); a; a = a.next_attribute()) {
        for (int k = 0; k < 4; ++k)
            if (!raw[k] && std::strcmp(a.name(), keys[k]) == 0) raw[k] = a.value();
    }
    auto read = [&raw](int k) { return raw[k] ? macros::parse(raw[k]) : std::string(); };
    const std::string type = read(0);
    const std::string name = read(1);
    const std::string path = read(2);
    const std::string templatePath = read(3);
    applyElementMacros(xml);

    engine::Node* existing = nullptr;
    if (!path.empty()) existing = getNodeByPath(parent, path);
    if (!existing && !name.empty() && parent) existing = parent->childByName(name);
    if (existing) {
        IntrusivePtr<engine::Node> node(existing);
        if (!templatePath.empty()) {
            load(node, templatePath, depth);
            xml.remove_attribute("template");
        }
        return node;
    }

    if (!templatePath.empty()) {
        IntrusivePtr<engine::Node> node = load_node(templatePath, type, depth);
        xml.remove_attribute("template");
        if (node) return node;
    }

    IntrusivePtr<engine::Node> node = Factory::shared()->build<engine::Node>(type);
    if (!node) {
        if (!path.empty()) {
            log_once("xmlLoader: no node at path '%s' from %s%s; the element is skipped", path.c_str(),
                     nodeLabel(parent).c_str(), where().c_str());
        } else if (type.empty()) {
            log_once("xmlLoader: node element '%s' has no type and names no existing child%s; skipped",
                     name.c_str(), where().c_str());
        } else {
            log_once("xmlLoader: no node is made for type '%s'%s; the element is skipped", type.c_str(),
                     where().c_str());
        }
    }
    return node;
}

// --- the directory stack ---

void xmlLoader::bookDirectory(NodeExt* ext) {
    if (!ext) return;
    directoryStack().push_back(ext);
    if (engine::Node* node = ext->as_node_pointer()) node->retain();
}

void xmlLoader::unbookDirectory(NodeExt* ext) {
    auto& stack = directoryStack();
    auto it = std::find(stack.begin(), stack.end(), ext);
    if (it == stack.end()) return;
    stack.erase(it);
    if (engine::Node* node = ext->as_node_pointer()) node->release();
}

const std::deque<NodeExt*>& xmlLoader::directories() { return directoryStack(); }

// --- parameter collections ---

void xmlLoader::load_paramcollection(ParamCollection& collection, const pugi::xml_node& xml) {
    for (pugi::xml_node e = xml.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        std::string key = e.attribute("name").value();
        if (key.empty()) key = e.name();
        std::string value = e.attribute("value").value();
        if (value.empty()) value = e.text().get();
        collection.set(key, macros::parse(value), true);
    }
}

void xmlLoader::load_paramcollection(ParamCollection& collection, const std::string& path) {
    Document doc = loadDoc(path);
    load_paramcollection(collection, doc->document_element());
}

// --- value lists ---

std::vector<std::string> splitValueList(const std::string& text) {
    std::vector<std::string> pieces;
    int brackets = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '[') ++brackets;
        else if (c == ']') --brackets;
        if (brackets != 0) continue;
        bool separator = c == ',' ||
                         (c == 'x' && i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9');
        if (separator) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

float parseFloatSum(const std::vector<std::string>& pieces, size_t index) {
    if (index >= pieces.size()) return 0;
    const std::string& piece = pieces[index];
    if (piece.find('+') == std::string::npos) return strTo<float>(piece);
    std::vector<float> terms;
    split_t(terms, piece, '+');
    float sum = 0;
    for (float t : terms) sum += t;
    return sum;
}

int parseIntSum(const std::vector<std::string>& pieces, size_t index) {
    if (index >= pieces.size()) return 0;
    const std::string& piece = pieces[index];
    if (piece.find('+') == std::string::npos) return strTo<int>(piece);
    std::vector<int> terms;
    split_t(terms, piece, '+');
    long long sum = 0;
    for (int t : terms) sum += t;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace game
