#pragma once
// A cursor into a rapidjson document with typed reads and writes. Copies and the nodes derived from a
// node share its document, which lives as long as any of them.
//
// A node remembers its value as the way down from the root (member and element positions), not as a
// pointer: appending to an object or array moves its storage, and a pointer taken before would then
// write into a stale copy. Members and elements are only ever appended, so a position stays valid;
// a node whose way no longer leads to a value (an ancestor was overwritten by set) is invalid.

#include <cfloat>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <rapidjson/document.h>

#include "core/Convert.h"

namespace game {

class RapidJsonNode {
public:
    // A new document whose root is an empty object.
    RapidJsonNode();
    // A new document, then parse(text).
    explicit RapidJsonNode(const std::string& text);

    // Gives this node a new document and designates its root. The empty text and the text "null"
    // give an empty object. A text that does not parse is logged and leaves the node as it was;
    // the result is false then. Other nodes keep the document they share.
    bool parse(const std::string& text);
    // parse of the file's text, read through the engine's file utilities. False, with a log line,
    // for a missing file or a text that does not parse; the node is unchanged then.
    bool loadFile(const std::string& path);

    // The designated value as compact JSON; out is left alone when the node is invalid.
    void toString(std::string& out) const;
    // Writes toString's text atomically (a relative path is below the writable directory) and returns
    // whether it was written. An invalid node writes nothing and gives false.
    bool saveFile(const std::string& path) const;

    // On an object: the member with that name (the first one), or an invalid node. On anything else,
    // an invalid node included: a copy of this node.
    RapidJsonNode node(const std::string& key) const;
    // On an array: the element, or an invalid node past the end. On anything else: a copy of this node.
    RapidJsonNode node(size_t index) const;
    // On an object the index-th member's value, on an array the index-th element (invalid past the
    // end); on anything else a node on a new empty document.
    RapidJsonNode at(size_t index) const;
    // Members of an object, elements of an array; 0 otherwise.
    size_t size() const;
    bool contain(const std::string& key) const;

    // Add a member holding an empty object / empty array to the designated object and designate it;
    // an invalid node when this node is no object. A second member of the same name is a new member.
    RapidJsonNode append_node(const std::string& key);
    RapidJsonNode append_array(const std::string& key);
    // Appends an empty object to the designated array and designates it; invalid when no array.
    RapidJsonNode push_back();

    // Replaces the designated value: int and unsigned int as numbers, float as a double, texts as
    // copies, bool as the TEXT "yes"/"no" (the value-text form, not a JSON boolean). False for an
    // invalid node.
    template <class T>
    bool set(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return setText(toStr<bool>(v));
        else if constexpr (std::is_same_v<T, int>) return setInt(v);
        else if constexpr (std::is_same_v<T, unsigned int>) return setUint(v);
        else if constexpr (std::is_same_v<T, float>) return setDouble(v);
        else if constexpr (std::is_same_v<T, std::string>) return setText(v);
        else if constexpr (std::is_convertible_v<const T&, const char*>) {
            const char* p = v;
            return setText(p ? std::string(p) : std::string());
        }
        else static_assert(!sizeof(T), "set takes int, unsigned int, float, bool and texts");
    }

    // A member of the designated object, or an element of the designated array, read as T: a text
    // member's text; an int or unsigned int member's number (a number of another form gives 0); a
    // float from any number (limited to the float range); bool through strTo<bool> of a text member,
    // or a JSON boolean as it is. Anything missing or of another type gives "", 0, 0.0 or false.
    template <class T>
    T get(const std::string& key) const {
        return read<T>(member(key));
    }
    template <class T>
    T get(size_t index) const {
        return read<T>(element(index));
    }

    // The value exists and is not JSON null.
    explicit operator bool() const;
    bool operator!() const { return !static_cast<bool>(*this); }
    // Both designate the same value of the same document (two invalid nodes are equal).
    bool operator==(const RapidJsonNode& other) const;

private:
    struct Step {
        bool member;  // a member position of an object, else an element position of an array
        rapidjson::SizeType index;
    };

    RapidJsonNode(std::shared_ptr<rapidjson::Document> document, std::vector<Step> path, bool valid);
    RapidJsonNode child(Step step) const;
    RapidJsonNode invalid() const;
    RapidJsonNode appendMember(const std::string& key, rapidjson::Type type);

    rapidjson::Value* value() const;
    const rapidjson::Value* member(const std::string& key) const;
    const rapidjson::Value* element(size_t index) const;

    bool setInt(int v);
    bool setUint(unsigned v);
    bool setDouble(double v);
    bool setText(const std::string& v);

    template <class T>
    static T read(const rapidjson::Value* v) {
        if constexpr (std::is_same_v<T, std::string>) {
            return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
        } else if constexpr (std::is_same_v<T, int>) {
            return v && v->IsInt() ? v->GetInt() : 0;
        } else if constexpr (std::is_same_v<T, unsigned int>) {
            return v && v->IsUint() ? v->GetUint() : 0u;
        } else if constexpr (std::is_same_v<T, float>) {
            if (!v || !v->IsNumber()) return 0.f;
            const double d = v->GetDouble();
            return d > FLT_MAX ? FLT_MAX : d < -FLT_MAX ? -FLT_MAX : static_cast<float>(d);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (v && v->IsBool()) return v->GetBool();
            return v && v->IsString() && strTo<bool>(std::string(v->GetString(), v->GetStringLength()));
        } else {
            static_assert(!sizeof(T), "get reads std::string, int, unsigned int, float and bool");
        }
    }

    std::shared_ptr<rapidjson::Document> document_;
    std::vector<Step> path_;
    bool valid_ = true;
};

}  // namespace game
