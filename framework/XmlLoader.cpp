#include "framework/XmlLoader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
#include <string_view>
#include <unordered_map>

#include "core/Constants.h"
#include "core/Convert.h"
#include "core/ImageManager.h"
#include "core/IntrusivePtr.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "engine/files/FileSystem.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"
#include "framework/PropertyHooks.h"
#include "framework/PropertyTarget.h"

namespace game {

// An attribute's characters in the document; its name pointer tells it from any other.
struct xmlLoader::HeadAttribute {
    const char* name = nullptr;
    const char* value = nullptr;
    // False when the value is known to hold no macro.
    bool macro = true;
    explicit operator bool() const { return name != nullptr; }
};

// A cached document read once into what applying it needs: per element, the attributes the loader
// reads itself, and every attribute with its value as a string, its name's hash and whether it may
// hold a macro; the element children in order. Loads of the cached document walk this beside the
// document, so they neither walk the attributes nor copy a value again.
struct xmlLoader::CompiledDocument {
    struct Attribute {
        const char* name;
        uint32_t length;
        uint32_t hash;
        bool macro;
        // The property id, as booked when `bookings` was taken.
        int id;
        std::string value;
    };
    struct Element {
        pugi::xml_node xml;
        // The tag is "node".
        bool isNode = false;
        HeadAttribute type, name, path, templ, macroses;
        uint32_t firstAttribute = 0, attributeCount = 0;
        uint32_t firstChild = 0, childCount = 0;
    };
    std::vector<Attribute> attributes;
    std::vector<Element> elements;
    // Element indices, each element's children side by side.
    std::vector<uint32_t> children;
    uint64_t bookings = 0;

    // Looks the ids up again when properties were booked since (the names stay where they are).
    void refreshIds() {
        const uint64_t now = propertyBookings();
        if (now == bookings) return;
        for (Attribute& a : attributes) a.id = propertyId(a.name, a.length, a.hash);
        bookings = now;
    }

    // Null for a document nested deeper than the loader goes.
    static std::unique_ptr<CompiledDocument> compile(pugi::xml_node root) {
        auto doc = std::make_unique<CompiledDocument>();
        if (!doc->add(root, 0)) return nullptr;
        doc->bookings = propertyBookings();
        return doc;
    }

private:
    bool add(pugi::xml_node xml, int depth);
};

namespace {

std::vector<PrepareXmlService*>& prepareServices() {
    static auto* v = new std::vector<PrepareXmlService*>;
    return *v;
}

// Counts the changes of the service list: a prepared form is for one list of services.
uint64_t& prepareServicesEpoch() {
    static uint64_t epoch = 0;
    return epoch;
}

std::vector<NodeExt*>& directoryStack() {
    static auto* d = new std::vector<NodeExt*>;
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

// One load: the outermost entry into the loader starts it, and everything loaded until that entry
// returns belongs to it (templates, files named by children, loads run by hooks).
struct LoadBudget {
    int open = 0;
    int elements = 0;
    bool exhausted = false;
};

LoadBudget& budget() {
    static LoadBudget b;
    return b;
}

class LoadScope {
public:
    LoadScope() {
        LoadBudget& b = budget();
        if (b.open++ == 0) {
            b.elements = 0;
            b.exhausted = false;
        }
    }
    ~LoadScope() { --budget().open; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};

bool budgetExhausted() { return budget().exhausted; }

bool fileNestingExceeded(const std::string& path) {
    if (static_cast<int>(fileStack().size()) < xmlLoader::kMaxFileNesting) return false;
    log_once("xmlLoader: node files nested deeper than %d at '%s' (a template that includes itself?); not loaded",
             xmlLoader::kMaxFileNesting, path.c_str());
    return true;
}

// Holds a menu item's labels for the length of a scope, also when a game hook throws.
class LabelHold {
public:
    explicit LabelHold(MenuItemProperties* item) : item_(item) { if (item_) item_->holdLabels(); }
    ~LabelHold() { if (item_) item_->releaseLabels(); }
    LabelHold(const LabelHold&) = delete;
    LabelHold& operator=(const LabelHold&) = delete;

private:
    MenuItemProperties* item_;
};

std::string nodeLabel(const engine::Node* node) {
    if (!node) return "(none)";
    return std::string(node->kindName()) + (node->name().empty() ? "" : " '" + node->name() + "'");
}


// --- the document cache ---

// A copy of a cached document prepared by the services as they stood (the service list's epoch and
// each service's generation), with its compiled form once a load has read it.
struct PreparedFile {
    uint64_t epoch = 0;
    std::vector<uint64_t> generations;
    pugi::xml_document doc;
    std::unique_ptr<xmlLoader::CompiledDocument> compiled;
    bool compileTried = false;
};
using PreparedFilePtr = std::shared_ptr<PreparedFile>;

// A file's bytes and the document parsed over them, in place; with its compiled form once a load has
// read the cached document, and its latest prepared copy.
struct ParsedFile {
    std::string text;
    pugi::xml_document doc;
    std::string message;
    std::unique_ptr<xmlLoader::CompiledDocument> compiled;
    bool compileTried = false;
    PreparedFilePtr prepared;
};
using ParsedFilePtr = std::shared_ptr<ParsedFile>;

struct DocumentCache {
    bool enabled = true;
    uint64_t generation = 0;
    size_t bytes = 0;
    std::unordered_map<std::string, ParsedFilePtr> files;
    // The same files by the names they were asked for with the default flags, for this generation
    // of the file system (while it lasts, a name resolves to the same full path): a template used
    // again does not resolve its name again.
    std::unordered_map<std::string, ParsedFilePtr> byName;
    // The entry of byName found last: a template used row after row is asked for by the same name.
    const std::pair<const std::string, ParsedFilePtr>* lastByName = nullptr;

    void clear() {
        files.clear();
        byName.clear();
        lastByName = nullptr;
        bytes = 0;
    }
};

DocumentCache& documentCache() {
    static auto* c = new DocumentCache;
    return *c;
}

std::string cacheKey(const std::string& fullPath, unsigned flags) {
    std::string key = fullPath;
    key += '\n';
    key += std::to_string(flags);
    return key;
}

// The file's parsed document: from the cache, else read and parsed (and kept when it parsed).
// Empty, with the message, when the file is missing; a document that does not parse comes with its
// message and is not kept.
ParsedFilePtr readParsedFile(const std::string& path, unsigned flags, std::string& message, bool& shared,
                             bool useCache) {
    shared = false;
    if (path.empty()) {
        message = "xmlLoader: cannot read a node file with an empty path";
        return nullptr;
    }
    auto& fs = engine::FileSystem::shared();
    DocumentCache& cache = documentCache();
    useCache = useCache && cache.enabled;
    std::string key;
    if (useCache) {
        const uint64_t generation = fs.generation();
        if (generation != cache.generation) {
            cache.clear();
            cache.generation = generation;
        }
        if (flags == pugi::parse_default) {
            if (cache.lastByName && cache.lastByName->first == path) {
                shared = true;
                return cache.lastByName->second;
            }
            if (auto it = cache.byName.find(path); it != cache.byName.end()) {
                cache.lastByName = &*it;
                shared = true;
                return it->second;
            }
        }
        key = cacheKey(fs.fullPath(path), flags);
        if (auto it = cache.files.find(key); it != cache.files.end()) {
            if (flags == pugi::parse_default) cache.byName.emplace(path, it->second);
            shared = true;
            return it->second;
        }
    }
    auto file = std::make_shared<ParsedFile>();
    // Straight into the buffer the parser works in.
    file->text = fs.readText(path);
    if (file->text.empty() && !fs.probe(path)) {
        message = "xmlLoader: cannot read node file '" + path + "': file not found";
        return nullptr;
    }
    pugi::xml_parse_result result =
        file->doc.load_buffer_inplace(file->text.data(), file->text.size(), flags, pugi::encoding_auto);
    if (!result) {
        message = "xmlLoader: cannot parse node file '" + path + "': " + result.description() + " at offset " +
                  std::to_string(result.offset);
        fs.noteUnusable(path);
        return file;
    }
    if (!file->doc.document_element()) {
        message = "xmlLoader: node file '" + path + "' has no root element";
        fs.noteUnusable(path);
        return file;
    }
    // The document may point into the text (or, for another encoding, hold a converted copy of its
    // own); the text is kept with it either way.
    if (useCache && fs.generation() == cache.generation) {
        if (cache.bytes + file->text.size() > xmlLoader::kMaxCachedBytes) cache.clear();
        cache.bytes += file->text.size();
        cache.files.emplace(std::move(key), file);
        if (flags == pugi::parse_default) cache.byName.emplace(path, file);
        shared = true;
    }
    return file;
}

// Purged with the textures when the image manager unloads a battle's sheets.
[[maybe_unused]] const bool kPurgedWithImages = [] {
    ImageManager::addUnloadListener([] { documentCache().clear(); });
    return true;
}();

void runPrepareServices(pugi::xml_document& doc) {
    for (PrepareXmlService* service : prepareServices()) service->prepare(doc.document_element());
}

// True while every service tells its generation.
bool preparedFormsKept() {
    for (const PrepareXmlService* service : prepareServices())
        if (service->generation() == PrepareXmlService::kUnknownGeneration) return false;
    return true;
}

void noteServices(PreparedFile& form) {
    form.epoch = prepareServicesEpoch();
    form.generations.clear();
    for (const PrepareXmlService* service : prepareServices()) form.generations.push_back(service->generation());
}

// The form was prepared by the services as they stand now.
bool preparedFor(const PreparedFile& form) {
    const auto& services = prepareServices();
    if (form.epoch != prepareServicesEpoch() || form.generations.size() != services.size()) return false;
    for (size_t i = 0; i < services.size(); ++i)
        if (services[i]->generation() != form.generations[i]) return false;
    return true;
}

// The document a load reads: the cached one itself (with its compiled form) when there is nothing to
// prepare, else a copy of it prepared for this load. Never null.
struct LoadedDocument {
    xmlLoader::Document doc;
    const xmlLoader::CompiledDocument* compiled = nullptr;
};

LoadedDocument documentForLoad(const std::string& path, unsigned flags, std::string* error) {
    std::string message;
    bool shared = false;
    ParsedFilePtr file = readParsedFile(path, flags, message, shared, true);
    if (!message.empty()) log_once("%s", message.c_str());
    if (error) *error = message;
    if (!file) {
        auto empty = std::make_shared<pugi::xml_document>();
        runPrepareServices(*empty);
        return {empty, nullptr};
    }
    if (prepareServices().empty()) {
        if (shared && !file->compileTried) {
            file->compileTried = true;
            file->compiled = xmlLoader::CompiledDocument::compile(file->doc.document_element());
        }
        if (shared && file->compiled) file->compiled->refreshIds();
        return {xmlLoader::Document(file, &file->doc), shared ? file->compiled.get() : nullptr};
    }
    if (!shared) {
        runPrepareServices(file->doc);
        return {xmlLoader::Document(file, &file->doc), nullptr};
    }
    if (preparedFormsKept()) {
        PreparedFilePtr form = file->prepared;
        if (!form || !preparedFor(*form)) {
            form = std::make_shared<PreparedFile>();
            noteServices(*form);
            form->doc.reset(file->doc);
            runPrepareServices(form->doc);
            // Kept only when the services answer as they did before preparing (none changed its
            // settings while it ran).
            if (preparedFor(*form)) file->prepared = form;
        }
        if (!form->compileTried) {
            form->compileTried = true;
            form->compiled = xmlLoader::CompiledDocument::compile(form->doc.document_element());
        }
        if (form->compiled) form->compiled->refreshIds();
        // The form holds its document and compiled form; a newer form replacing it in the file
        // leaves this load's intact.
        return {xmlLoader::Document(form, &form->doc), form->compiled.get()};
    }
    auto copy = std::make_shared<pugi::xml_document>();
    copy->reset(file->doc);
    runPrepareServices(*copy);
    return {copy, nullptr};
}

}  // namespace

namespace {

// An attribute name against a literal, inline: most names differ in their first characters.
template <size_t N>
bool nameIs(const char* name, const char (&literal)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (name[i] != literal[i]) return false;
    return true;
}

}  // namespace

namespace {

// The attributes the loader reads itself (a repeated attribute counts with its first occurrence, as
// a lookup by name would find it).
struct Heads {
    xmlLoader::HeadAttribute* type;
    xmlLoader::HeadAttribute* name;
    xmlLoader::HeadAttribute* path;
    xmlLoader::HeadAttribute* templ;
    xmlLoader::HeadAttribute* macroses;

    void note(const xmlLoader::HeadAttribute& at) const {
        const char* n = at.name;
        switch (n[0]) {
            case 't':
                if (!*type && nameIs(n, "type")) *type = at;
                else if (!*templ && nameIs(n, "template")) *templ = at;
                break;
            case 'n':
                if (!*name && nameIs(n, "name")) *name = at;
                break;
            case 'p':
                if (!*path && nameIs(n, "path")) *path = at;
                break;
            case 'm':
                if (!*macroses && nameIs(n, "macroses")) *macroses = at;
                break;
            default: break;
        }
    }
};

}  // namespace

bool xmlLoader::CompiledDocument::add(pugi::xml_node xml, int depth) {
    if (depth > kMaxElementNesting) return false;
    const auto index = static_cast<uint32_t>(elements.size());
    elements.emplace_back();
    {
        Element& e = elements[index];
        e.xml = xml;
        e.isNode = std::strcmp(xml.name(), "node") == 0;
        e.firstAttribute = static_cast<uint32_t>(attributes.size());
        const Heads heads{&e.type, &e.name, &e.path, &e.templ, &e.macroses};
        for (pugi::xml_attribute a = xml.first_attribute(); a; a = a.next_attribute()) {
            const HeadAttribute at{a.name(), a.value()};
            heads.note(at);
            uint32_t length = 0;
            const uint32_t hash = propertyNameHash(at.name, length);
            std::string value = at.value;
            const bool macro = value.find(kMacroDelimiter) != std::string::npos;
            attributes.push_back(Attribute{at.name, length, hash, macro, propertyId(at.name, length, hash), std::move(value)});
            for (HeadAttribute* head : {&e.type, &e.name, &e.path, &e.templ, &e.macroses})
                if (head->name == at.name) head->macro = macro;
        }
        e.attributeCount = static_cast<uint32_t>(attributes.size()) - e.firstAttribute;
    }
    std::vector<uint32_t> mine;
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        mine.push_back(static_cast<uint32_t>(elements.size()));
        if (!add(child, depth + 1)) return false;
    }
    Element& e = elements[index];
    e.firstChild = static_cast<uint32_t>(children.size());
    e.childCount = static_cast<uint32_t>(mine.size());
    children.insert(children.end(), mine.begin(), mine.end());
    return true;
}

namespace {

// Room for one element's heads, made on demand. Unlike std::optional, whose value-initialisation
// zeroes the whole storage (the listed attributes are some 400 bytes), nothing is written until the
// heads are made.
template <class T>
class LateHeads {
    static_assert(std::is_trivially_destructible_v<T>);

public:
    LateHeads() {}
    LateHeads(const LateHeads&) = delete;
    LateHeads& operator=(const LateHeads&) = delete;
    template <class... Args>
    T& emplace(Args&&... args) {
        made_ = new (bytes_) T(std::forward<Args>(args)...);
        return *made_;
    }
    explicit operator bool() const { return made_ != nullptr; }
    const T& operator*() const { return *made_; }

private:
    alignas(T) unsigned char bytes_[sizeof(T)];
    T* made_ = nullptr;
};

}  // namespace

// One element's heads and attributes: from its compiled form, else from one pass over the element
// (listing the attributes for the setter, so the document is walked once per element).
struct xmlLoader::ElementHeads {
    static constexpr int kListed = 24;

    struct Listed {
        const char* name;
        const char* value;
    };

    HeadAttribute type, name, path, templ, macroses;
    const CompiledDocument* doc = nullptr;
    const CompiledDocument::Element* compiled = nullptr;
    // Filled up to `count` only.
    Listed listed[kListed];
    int count = 0;
    // More attributes than listed: the setter walks the element itself.
    bool overflow = false;

    explicit ElementHeads(pugi::xml_node xml) {
        const Heads heads{&type, &name, &path, &templ, &macroses};
        for (pugi::xml_attribute a = xml.first_attribute(); a; a = a.next_attribute()) {
            const HeadAttribute at{a.name(), a.value()};
            if (count < kListed) listed[count++] = Listed{at.name, at.value};
            else overflow = true;
            heads.note(at);
        }
    }
    ElementHeads(const CompiledDocument* d, uint32_t index)
        : doc(d), compiled(&d->elements[index]) {
        type = compiled->type;
        name = compiled->name;
        path = compiled->path;
        templ = compiled->templ;
        macroses = compiled->macroses;
    }
    static const char* valueOf(const HeadAttribute& a) { return a.value ? a.value : ""; }
    // The element's k-th element child in its compiled form, or kNotCompiled.
    uint32_t child(uint32_t k) const {
        return compiled && k < compiled->childCount ? doc->children[compiled->firstChild + k] : kNotCompiled;
    }
};

std::string xmlLoader::where() {
    return fileStack().empty() ? std::string() : " in '" + fileStack().back() + "'";
}

// --- documents ---

void xmlLoader::addPrepareXmlService(PrepareXmlService* service) {
    if (!service) return;
    prepareServices().push_back(service);
    ++prepareServicesEpoch();
}

void xmlLoader::removePrepareXmlService(PrepareXmlService* service) {
    auto& services = prepareServices();
    services.erase(std::remove(services.begin(), services.end(), service), services.end());
    ++prepareServicesEpoch();
}

xmlLoader::Document xmlLoader::loadDoc(const std::string& path, unsigned flags, std::string* error) {
    return readDocument(path, flags, error, false);
}

xmlLoader::Document xmlLoader::cachedDoc(const std::string& path, unsigned flags, std::string* error) {
    return readDocument(path, flags, error, true);
}

xmlLoader::SharedDocument xmlLoader::sharedDoc(const std::string& path, unsigned flags, std::string* error) {
    return documentForLoad(path, flags, error).doc;
}

xmlLoader::Document xmlLoader::readDocument(const std::string& path, unsigned flags, std::string* error,
                                            bool useCache) {
    std::string message;
    bool shared = false;
    ParsedFilePtr file = readParsedFile(path, flags, message, shared, useCache);
    if (!message.empty()) log_once("%s", message.c_str());
    if (error) *error = message;
    Document doc;
    if (file && !shared) {
        doc = Document(file, &file->doc);
    } else {
        doc = std::make_shared<pugi::xml_document>();
        if (file) doc->reset(file->doc);
    }
    runPrepareServices(*doc);
    return doc;
}

void xmlLoader::purgeDocumentCache() { documentCache().clear(); }

void xmlLoader::setDocumentCacheEnabled(bool on) {
    documentCache().enabled = on;
    if (!on) documentCache().clear();
}

bool xmlLoader::documentCacheEnabled() { return documentCache().enabled; }

size_t xmlLoader::cachedDocumentCount() { return documentCache().files.size(); }

int xmlLoader::elementsOfLastLoad() { return budget().elements; }

// --- building ---

void xmlLoader::applyElementMacros(const char* text) {
    if (!text) return;
    ParamCollection macroses(text);
    for (const auto& [key, value] : macroses.values()) macros::set(key, value);
}

IntrusivePtr<engine::Node> xmlLoader::load_node(const std::string& path, const std::string& type, int depth,
                                                std::string* error) {
    LoadScope load;
    if (error) error->clear();
    if (fileNestingExceeded(path) || budgetExhausted()) return nullptr;
    FileScope scope(path);
    const LoadedDocument loaded = documentForLoad(path, pugi::parse_default, error);
    return buildNode(loaded.doc->document_element(), type, depth, loaded.compiled, loaded.compiled ? 0 : kNotCompiled);
}

IntrusivePtr<engine::Node> xmlLoader::load_node(pugi::xml_node xml, const std::string& type, int depth) {
    LoadScope load;
    return buildNode(xml, type, depth);
}

IntrusivePtr<engine::Node> xmlLoader::buildNode(pugi::xml_node xml, const std::string& type, int depth,
                                                const CompiledDocument* doc, uint32_t index) {
    if (budgetExhausted()) return nullptr;
    LateHeads<ElementHeads> found;
    const ElementHeads& heads = index != kNotCompiled ? found.emplace(doc, index) : found.emplace(xml);
    applyElementMacros(heads.macroses.value);
    const std::string typeName = type.empty() ? std::string(ElementHeads::valueOf(heads.type)) : type;
    const std::string templatePath = macros::parse(ElementHeads::valueOf(heads.templ));

    IntrusivePtr<engine::Node> node;
    if (templatePath.empty()) {
        node = Factory::shared()->build<engine::Node>(typeName);
        if (node) {
            apply(node.get(), xml, depth, kMacrosApplied, &heads);
        } else if (xml) {
            log_once("xmlLoader: no node is made for type '%s'%s", typeName.c_str(), where().c_str());
        }
    } else {
        node = load_node(templatePath, type, depth + 1);
        if (node) apply(node.get(), xml, depth + 1, kMacrosApplied | kTemplateApplied, &heads);
    }
    if (node && depth == 0) {
        if (auto* ext = dynamic_cast<NodeExt*>(node.get())) ext->onLoaded();
    }
    return node;
}

void xmlLoader::load(engine::Node* node, const std::string& path, int depth) {
    LoadScope load;
    applyFile(node, path, depth);
}

void xmlLoader::applyFile(engine::Node* node, const std::string& path, int depth) {
    if (fileNestingExceeded(path) || budgetExhausted()) return;
    FileScope scope(path);
    const LoadedDocument loaded = documentForLoad(path, pugi::parse_default, nullptr);
    LateHeads<ElementHeads> heads;
    if (loaded.compiled) heads.emplace(loaded.compiled, 0);
    apply(node, loaded.doc->document_element(), depth, kNothingApplied, heads ? &*heads : nullptr);
}

void xmlLoader::load(engine::Node* node, pugi::xml_node xml, int depth) {
    LoadScope load;
    apply(node, xml, depth, kNothingApplied, nullptr);
}

void xmlLoader::apply(engine::Node* node, pugi::xml_node xml, int depth, unsigned applied,
                      const ElementHeads* known) {
    if (!node || !xml) return;
    if (elementNesting() >= kMaxElementNesting) {
        log_once("xmlLoader: elements nested deeper than %d%s; the rest is skipped", kMaxElementNesting,
                 where().c_str());
        return;
    }
    LoadBudget& b = budget();
    if (b.exhausted) return;
    if (b.elements >= kMaxElementsPerLoad) {
        b.exhausted = true;
        log_once("xmlLoader: one load reached its budget of %d elements%s (templates fanning out?); the rest of "
                 "the load is skipped",
                 kMaxElementsPerLoad, where().c_str());
        return;
    }
    ++b.elements;
    ElementScope nesting;
    // The node may be held only by the caller's raw pointer; keep it for the whole application.
    IntrusivePtr<engine::Node> keep(node);

    LateHeads<ElementHeads> scanned;
    if (!known) known = &scanned.emplace(xml);
    const char* const macrosesName = known->macroses.name;
    const char* const templateName = known->templ.name;
    if (macrosesName && !(applied & kMacrosApplied)) applyElementMacros(known->macroses.value);
    if (templateName && !(applied & kTemplateApplied)) {
        const std::string templatePath = macros::parse(known->templ.value);
        if (!templatePath.empty()) applyFile(node, templatePath, depth + 1);
    }

    PropertyTarget target(node);
    DirectoryBooking booking(target.ext());

    {
        // A menu item builds its labels once for all of the element's text and font attributes.
        LabelHold hold(target.item());
        std::string value;
        auto set = [&](const char* name, const char* raw) {
            if (name == macrosesName || (name == templateName && (applied & kTemplateApplied))) return;
            value.assign(raw);
            applyAttribute(target, name, value);
        };
        if (const CompiledDocument::Element* e = known->compiled) {
            const CompiledDocument::Attribute* a = known->doc->attributes.data() + e->firstAttribute;
            for (uint32_t i = 0; i < e->attributeCount; ++i, ++a) {
                if (a->name == macrosesName || (a->name == templateName && (applied & kTemplateApplied))) continue;
                applyAttribute(target, a->id, std::string_view(a->name, a->length), a->value, a->macro);
            }
        } else if (!known->overflow) {
            for (int i = 0; i < known->count; ++i) set(known->listed[i].name, known->listed[i].value);
        } else {
            for (pugi::xml_attribute a = xml.first_attribute(); a; a = a.next_attribute()) set(a.name(), a.value());
        }
    }

    const CompiledDocument* doc = known->doc;
    if (const CompiledDocument::Element* e = known->compiled) {
        // The element children from the compiled form, without walking the document's nodes; the
        // node's list grows once for all of them.
        if (e->childCount > 0) node->reserveChildren(node->childCount() + e->childCount);
        for (uint32_t k = 0; k < e->childCount; ++k) {
            const uint32_t index = doc->children[e->firstChild + k];
            const CompiledDocument::Element& c = doc->elements[index];
            if (c.isNode) loadChild(node, c.xml, depth, doc, index);
            else applyOtherChild(node, target, c.xml, depth, doc, index);
        }
        return;
    }
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (nameIs(child.name(), "node")) loadChild(node, child, depth);
        else applyOtherChild(node, target, child, depth, nullptr, kNotCompiled);
    }
}

void xmlLoader::applyOtherChild(engine::Node* node, PropertyTarget& target, pugi::xml_node child, int depth,
                                const CompiledDocument* doc, uint32_t compiledChild) {
    NodeExt* ext = target.ext();
    {
        const std::string_view tag = child.name();
        if (tag == "children") {
            if (child.attribute("validate")) return;
            const CompiledDocument::Element* list = compiledChild != kNotCompiled ? &doc->elements[compiledChild] : nullptr;
            uint32_t j = 0;
            for (pugi::xml_node c = child.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                const uint32_t at = list && j < list->childCount ? doc->children[list->firstChild + j] : kNotCompiled;
                ++j;
                if (std::strcmp(c.name(), "node") == 0) loadChild(node, c, depth, doc, at);
            }
        } else if (tag == "items" || tag == "children_nonscissor") {
            // Only a scroll menu takes these; no other node kind does anything with them.
            if (auto* menu = target.scrollMenuItems()) {
                if (tag == "items") load_scrollmenu_items(menu, child, depth);
                else load_nonscissor_children(menu, child, depth);
            }
        } else if (tag == "events" || tag == "actions") {
            if (ext) {
                if (tag == "events") ext->loadEvents(child);
                else ext->loadActions(child);
            } else {
                log_once("xmlLoader: '%s' under %s%s skipped: only a NodeExt keeps events and actions",
                         child.name(), nodeLabel(node).c_str(), where().c_str());
            }
        } else if (tag == "macroses") {
            for (pugi::xml_node m = child.first_child(); m; m = m.next_sibling()) {
                if (m.type() != pugi::node_element) continue;
                macros::set(m.attribute("name").value(), m.attribute("value").value());
            }
        } else if (ext) {
            ext->loadXmlEntity(std::string(tag), child);
        }
    }
}

void xmlLoader::load_children(engine::Node* node, pugi::xml_node xml, int depth) {
    LoadScope load;
    if (xml.attribute("validate")) return;
    for (pugi::xml_node child = xml.child("node"); child; child = child.next_sibling("node"))
        loadChild(node, child, depth);
}

IntrusivePtr<engine::Node> xmlLoader::load_child(engine::Node* parent, pugi::xml_node xml, int depth) {
    LoadScope load;
    return loadChild(parent, xml, depth);
}

IntrusivePtr<engine::Node> xmlLoader::loadChild(engine::Node* parent, pugi::xml_node xml, int depth,
                                                const CompiledDocument* doc, uint32_t index) {
    if (elementNesting() >= kMaxElementNesting) {
        log_once("xmlLoader: elements nested deeper than %d%s; the rest is skipped", kMaxElementNesting,
                 where().c_str());
        return nullptr;
    }
    LateHeads<ElementHeads> found;
    const ElementHeads& heads = index != kNotCompiled ? found.emplace(doc, index) : found.emplace(xml);
    unsigned applied = kNothingApplied;
    IntrusivePtr<engine::Node> child = findOrBuild(parent, depth, heads, applied);
    if (!child) return nullptr;
    apply(child.get(), xml, depth, applied, &heads);
    if (!child->parent() && parent) parent->addChild(child.get(), child->localZOrder());
    return child;
}

void xmlLoader::load_scrollmenu_items(ScrollMenuItems* menu, pugi::xml_node xml, int depth) {
    LoadScope load;
    for (pugi::xml_node element = xml.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        if (budgetExhausted()) break;
        auto read = [&](const char* attribute) { return macros::parse(element.attribute(attribute).value()); };
        IntrusivePtr<engine::Node> item(menu->getMenuItemByName(read("name")));
        if (!item) item = menu->pushMenuItem(read("imageN"), read("imageS"), read("imageD"), read("font"), read("text"));
        if (item) apply(item.get(), element, depth, kNothingApplied, nullptr);
    }
    menu->align(menu->getAlignedColums());
}

void xmlLoader::load_nonscissor_children(ScrollMenuItems* menu, pugi::xml_node xml, int depth) {
    LoadScope load;
    auto* node = dynamic_cast<engine::Node*>(menu);
    for (pugi::xml_node element = xml.child("node"); element; element = element.next_sibling("node")) {
        const ElementHeads heads(element);
        unsigned applied = kNothingApplied;
        IntrusivePtr<engine::Node> child = findOrBuild(node, depth, heads, applied);
        if (!child) continue;
        apply(child.get(), element, depth, applied, &heads);
        if (child->parent() != node) menu->addChildNotScissor(child.get(), child->localZOrder());
    }
}

IntrusivePtr<engine::Node> xmlLoader::getorbuild_node(engine::Node* parent, pugi::xml_node xml, int depth) {
    LoadScope load;
    const ElementHeads heads(xml);
    unsigned applied = kNothingApplied;
    return findOrBuild(parent, depth, heads, applied);
}

IntrusivePtr<engine::Node> xmlLoader::findOrBuild(engine::Node* parent, int depth,
                                                  const ElementHeads& heads, unsigned& applied) {
    if (budgetExhausted()) return nullptr;
    // Read before the element's own macros are set, so those do not reach these four values. A value
    // without a macro is read where it stands in the document.
    auto read = [](const HeadAttribute& a, std::string& expanded) -> std::string_view {
        if (!a) return {};
        if (a.macro && std::strstr(a.value, kMacroDelimiter)) return expanded = macros::parse(a.value);
        return a.value;
    };
    std::string typeText, nameText, pathText, templateText;
    const std::string_view type = read(heads.type, typeText);
    const std::string_view nameView = read(heads.name, nameText);
    const std::string_view pathView = read(heads.path, pathText);
    const std::string_view templateView = read(heads.templ, templateText);
    applyElementMacros(heads.macroses.value);
    applied = kMacrosApplied;
    // The template is applied here (to the existing node, or as the node's origin): the element's
    // own application skips it.
    if (!templateView.empty()) applied |= kTemplateApplied;

    engine::Node* existing = nullptr;
    if (!pathView.empty()) existing = getNodeByPath(parent, std::string(pathView));
    if (!existing && !nameView.empty() && parent) {
        if (nameText.empty()) nameText = nameView;
        existing = parent->childByName(nameText);
    }
    if (existing) {
        IntrusivePtr<engine::Node> node(existing);
        if (!templateView.empty()) applyFile(node.get(), std::string(templateView), depth);
        return node;
    }

    if (!templateView.empty()) {
        IntrusivePtr<engine::Node> node = load_node(std::string(templateView), std::string(type), depth);
        if (node) return node;
    }

    IntrusivePtr<engine::Node> node = Factory::shared()->build<engine::Node>(type);
    if (!node) {
        const std::string path(pathView), name(nameView), typeName(type);
        if (!path.empty()) {
            log_once("xmlLoader: no node at path '%s' from %s%s; the element is skipped", path.c_str(),
                     nodeLabel(parent).c_str(), where().c_str());
        } else if (typeName.empty()) {
            log_once("xmlLoader: node element '%s' has no type and names no existing child%s; skipped",
                     name.c_str(), where().c_str());
        } else {
            log_once("xmlLoader: no node is made for type '%s'%s; the element is skipped", typeName.c_str(),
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

const std::vector<NodeExt*>& xmlLoader::directories() { return directoryStack(); }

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
    const LoadedDocument loaded = documentForLoad(path, pugi::parse_default, nullptr);
    load_paramcollection(collection, loaded.doc->document_element());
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
