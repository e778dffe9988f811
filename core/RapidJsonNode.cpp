/*
 * Implements the cursor by resolving its stored path anew on each access. Reads and writes go
 * through value(), which walks from the document's root and gives null as soon as a step does not
 * fit. Navigation and appends build a new node with a longer path over the same document, so a
 * write through one node is seen by the others that share it. Raw rapidjson pointers are used only
 * within a single call, since a later append may move what they point to.
 */
#include "core/RapidJsonNode.h"

#include <utility>

#include "core/AtomicFile.h"
#include "core/JsonConvert.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"

namespace game {

namespace {

std::shared_ptr<rapidjson::Document> emptyDocument() {
    auto document = std::make_shared<rapidjson::Document>();
    // A new rapidjson document holds null, and append_node needs an object to add to.
    document->SetObject();
    return document;
}

}  // namespace

RapidJsonNode::RapidJsonNode() : document_(emptyDocument()) {}

// When the text does not parse, the node keeps the empty object from the delegated constructor.
// The result of parse is dropped here, so the log line is the only sign of it.
RapidJsonNode::RapidJsonNode(const std::string& text) : RapidJsonNode() { parse(text); }

RapidJsonNode::RapidJsonNode(std::shared_ptr<rapidjson::Document> document, std::vector<Step> path, bool valid)
    : document_(std::move(document)), path_(std::move(path)), valid_(valid) {}

bool RapidJsonNode::parse(const std::string& text) {
    // The text is parsed into a separate document that replaces this node's only on success.
    // Parsing into document_ itself would change the values under the nodes that share it.
    auto document = emptyDocument();
    if (!text.empty() && text != "null") {
        std::string error;
        if (!parseJson(*document, text, &error)) {
            engine::log("RapidJsonNode: bad JSON text (%zu bytes): %s", text.size(), error.c_str());
            return false;
        }
    }
    *this = RapidJsonNode(std::move(document), {}, true);
    return true;
}

bool RapidJsonNode::loadFile(const std::string& path) {
    engine::FileSystem& files = engine::FileSystem::shared();
    if (!files.exists(path)) {
        engine::log("RapidJsonNode: no file %s", path.c_str());
        return false;
    }
    // An existing but empty file counts as read and gives an empty object.
    if (!parse(files.readText(path))) {
        engine::log("RapidJsonNode: %s is not read", path.c_str());
        return false;
    }
    return true;
}

void RapidJsonNode::toString(std::string& out) const {
    if (const rapidjson::Value* v = value()) out = writeJson(*v);
}

bool RapidJsonNode::saveFile(const std::string& path) const {
    const rapidjson::Value* v = value();
    if (!v) {
        engine::log("RapidJsonNode: nothing to save to %s (invalid node)", path.c_str());
        return false;
    }
    return writeFileAtomically(path, writeJson(*v));
}

// The steps are checked each time because a set through another node may have replaced an ancestor
// with a number or a text. For {"a":1,"b":[5]}, the steps member 1, element 0 lead to 5; an empty
// path gives the root. The pointer is mutable although the method is const: const covers the
// cursor, not the shared document.
rapidjson::Value* RapidJsonNode::value() const {
    if (!valid_) return nullptr;
    rapidjson::Value* v = document_.get();
    for (const Step& step : path_) {
        if (step.member) {
            if (!v->IsObject() || step.index >= v->MemberCount()) return nullptr;
            v = &(v->MemberBegin() + step.index)->value;
        } else {
            if (!v->IsArray() || step.index >= v->Size()) return nullptr;
            v = &(*v)[step.index];
        }
    }
    return v;
}

// Marks the new node valid without a check, so the caller must have resolved this node and checked
// the position first.
RapidJsonNode RapidJsonNode::child(Step step) const {
    std::vector<Step> path = path_;
    path.push_back(step);
    return RapidJsonNode(document_, std::move(path), true);
}

// The flag is needed because an empty path alone would designate the root.
RapidJsonNode RapidJsonNode::invalid() const { return RapidJsonNode(document_, {}, false); }

const rapidjson::Value* RapidJsonNode::member(const std::string& key) const {
    const rapidjson::Value* v = value();
    if (!v || !v->IsObject()) return nullptr;
    // The key's bytes are referenced, not copied, which is enough for a lookup that ends before
    // the key does.
    auto it = v->FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
    return it == v->MemberEnd() ? nullptr : &it->value;
}

const rapidjson::Value* RapidJsonNode::element(size_t index) const {
    const rapidjson::Value* v = value();
    if (!v || !v->IsArray() || index >= v->Size()) return nullptr;
    return &(*v)[static_cast<rapidjson::SizeType>(index)];
}

RapidJsonNode RapidJsonNode::node(const std::string& key) const {
    const rapidjson::Value* v = value();
    // When x is a number, node("x").node("y") therefore gives x itself, so a node that tests true
    // does not prove that y exists; contain does. When x is missing, the chain stays invalid.
    if (!v || !v->IsObject()) return *this;
    auto it = v->FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
    if (it == v->MemberEnd()) return invalid();
    return child({true, static_cast<rapidjson::SizeType>(it - v->MemberBegin())});
}

RapidJsonNode RapidJsonNode::node(size_t index) const {
    const rapidjson::Value* v = value();
    if (!v || !v->IsArray()) return *this;
    if (index >= v->Size()) return invalid();
    return child({false, static_cast<rapidjson::SizeType>(index)});
}

RapidJsonNode RapidJsonNode::at(size_t index) const {
    const rapidjson::Value* v = value();
    if (v && v->IsObject()) {
        if (index >= v->MemberCount()) return invalid();
        return child({true, static_cast<rapidjson::SizeType>(index)});
    }
    if (v && v->IsArray()) {
        if (index >= v->Size()) return invalid();
        return child({false, static_cast<rapidjson::SizeType>(index)});
    }
    // This node is valid and tests true even if the one it came from was invalid, and writes to it
    // reach no other document.
    return RapidJsonNode();
}

size_t RapidJsonNode::size() const {
    const rapidjson::Value* v = value();
    if (v && v->IsObject()) return v->MemberCount();
    if (v && v->IsArray()) return v->Size();
    return 0;
}

bool RapidJsonNode::contain(const std::string& key) const { return member(key) != nullptr; }

RapidJsonNode RapidJsonNode::appendMember(const std::string& key, rapidjson::Type type) {
    rapidjson::Value* v = value();
    if (!v || !v->IsObject()) return invalid();
    auto& allocator = document_->GetAllocator();
    // The name is copied into the document's allocator, because the member outlives the caller's
    // key.
    rapidjson::Value name(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator);
    rapidjson::Value content(type);
    v->AddMember(name, content, allocator);
    // AddMember puts the member last. It may move the member storage but not v itself, so v can
    // still be asked for the count.
    return child({true, v->MemberCount() - 1});
}

RapidJsonNode RapidJsonNode::append_node(const std::string& key) { return appendMember(key, rapidjson::kObjectType); }

RapidJsonNode RapidJsonNode::append_array(const std::string& key) { return appendMember(key, rapidjson::kArrayType); }

RapidJsonNode RapidJsonNode::push_back() {
    rapidjson::Value* v = value();
    if (!v || !v->IsArray()) return invalid();
    rapidjson::Value content(rapidjson::kObjectType);
    v->PushBack(content, document_->GetAllocator());
    return child({false, v->Size() - 1});
}

bool RapidJsonNode::setInt(int n) {
    rapidjson::Value* v = value();
    if (!v) return false;
    v->SetInt(n);
    return true;
}

bool RapidJsonNode::setUint(unsigned n) {
    rapidjson::Value* v = value();
    if (!v) return false;
    v->SetUint(n);
    return true;
}

bool RapidJsonNode::setDouble(double d) {
    rapidjson::Value* v = value();
    if (!v) return false;
    v->SetDouble(d);
    return true;
}

bool RapidJsonNode::setText(const std::string& text) {
    rapidjson::Value* v = value();
    if (!v) return false;
    // The document's pool allocator does not give back the storage of a replaced text, so setting
    // long texts again and again grows the document until it is destroyed.
    v->SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), document_->GetAllocator());
    return true;
}

RapidJsonNode::operator bool() const {
    const rapidjson::Value* v = value();
    return v && !v->IsNull();
}

bool RapidJsonNode::operator==(const RapidJsonNode& other) const { return value() == other.value(); }

}  // namespace game
