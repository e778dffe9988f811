/*
 * Turns skeleton JSON into a SkeletonData that is either complete or not returned at all. load
 * passes the file's text to parse, which runs a strict JSON reader and hands the document to
 * SkeletonParser. The parser fills the vectors and, beside them, maps from name to vector index;
 * later sections resolve names through the maps that earlier ones filled. A problem travels back
 * as false through the read methods, and parse then releases the half-filled object and returns
 * null. The find methods look names up in the same maps.
 */
#include "engine/skel/SkeletonData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include <exception>
#include <memory>

#include <json/json.h>

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"

namespace engine::skel {

using JsonValue = Json::Value;

// Reads a parsed document into SkeletonData. Every member is type-checked: the first problem ends the
// load with one log line naming the member.
class SkeletonParser {
public:
    SkeletonParser(SkeletonData& out, const std::string& origin) : out_(out), origin_(origin) {}

    bool read(const JsonValue& root) {
        if (!root.isObject()) return fail("", "the top level is not an object");
        // Slots look up bones in boneIndex_ and skins look up slots in slotIndex_, so those
        // sections must be read first. && stops at the first section that fails, which keeps it to
        // a single log line.
        return readBones(root) && readSlots(root) && readSkins(root) && readAnimations(root);
    }

private:
    // Returns false in every case, so a check can log and leave in one return statement.
    bool fail(const std::string& where, const std::string& what) {
        log("skeleton %s: %s%s%s", origin_.c_str(), where.c_str(), where.empty() ? "" : ": ", what.c_str());
        return false;
    }

    // Absent members keep the default; a member of the wrong type fails.
    const JsonValue* member(const JsonValue& obj, const char* key) { return obj.find(key, key + std::strlen(key)); }

    // An absent member leaves out untouched, so the caller's initial value is the default: 1 for
    // scaleX, 0 for x. A member written as null counts as present and fails.
    bool optFloat(const JsonValue& obj, const char* key, float& out, const std::string& where) {
        const JsonValue* v = member(obj, key);
        if (!v) return true;
        if (!v->isNumeric()) return fail(where, std::string("'") + key + "' is not a number");
        double d = v->asDouble();
        // The range is checked while the value is still a double: 1e39 is finite there but beyond
        // FLT_MAX (about 3.4e38), and converting it to float would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return fail(where, std::string("'") + key + "' is out of range");
        out = static_cast<float>(d);
        return true;
    }

    bool optString(const JsonValue& obj, const char* key, std::string& out, const std::string& where) {
        const JsonValue* v = member(obj, key);
        if (!v) return true;
        if (!v->isString()) return fail(where, std::string("'") + key + "' is not a string");
        out = v->asString();
        return true;
    }

    bool reqString(const JsonValue& obj, const char* key, std::string& out, const std::string& where) {
        if (!member(obj, key)) return fail(where, std::string("'") + key + "' is missing");
        return optString(obj, key, out, where);
    }

    // A section that must be of one type when present.
    const JsonValue* section(const JsonValue& root, const char* key, bool array, bool& ok) {
        // A null result has two meanings that ok tells apart: true for an absent section, false
        // for one of the wrong type, already logged. The callers return ok as their own result, so
        // an absent section counts as read.
        ok = true;
        const JsonValue* v = member(root, key);
        if (!v) return nullptr;
        if (array ? !v->isArray() : !v->isObject()) {
            ok = fail(key, array ? "not an array" : "not an object");
            return nullptr;
        }
        return v;
    }

    bool readBones(const JsonValue& root) {
        bool ok;
        const JsonValue* bones = section(root, "bones", true, ok);
        if (!bones) return ok;
        for (Json::ArrayIndex i = 0; i < bones->size(); ++i) {
            const JsonValue& b = (*bones)[i];
            std::string where = "bones[" + std::to_string(i) + "]";
            if (!b.isObject()) return fail(where, "not an object");
            BoneData bone;
            std::string parent;
            if (!reqString(b, "name", bone.name, where) || !optString(b, "parent", parent, where) ||
                !optFloat(b, "x", bone.x, where) || !optFloat(b, "y", bone.y, where) ||
                !optFloat(b, "rotation", bone.rotation, where) || !optFloat(b, "scaleX", bone.scaleX, where) ||
                !optFloat(b, "scaleY", bone.scaleY, where))
                return false;
            if (out_.boneIndex_.count(bone.name)) return fail(where, "a second bone named '" + bone.name + "'");
            // Only bones already read are in boneIndex_, and this bone is added further down, so a
            // parent that is itself or comes later is refused. A parent's index is therefore
            // smaller than its child's, which rules out cycles and lets
            // SkeletonNode::boneWorldPosition walk up to -1 without a guard.
            if (member(b, "parent")) {
                auto it = out_.boneIndex_.find(parent);
                if (it == out_.boneIndex_.end()) return fail(where, "parent '" + parent + "' is not an earlier bone");
                bone.parent = it->second;
            }
            // size() is the index the bone is about to get. The map must be filled first, because
            // the move below takes bone.name away.
            out_.boneIndex_[bone.name] = static_cast<int>(out_.bones_.size());
            out_.bones_.push_back(std::move(bone));
        }
        return true;
    }

    bool readSlots(const JsonValue& root) {
        bool ok;
        const JsonValue* slots = section(root, "slots", true, ok);
        if (!slots) return ok;
        for (Json::ArrayIndex i = 0; i < slots->size(); ++i) {
            const JsonValue& s = (*slots)[i];
            std::string where = "slots[" + std::to_string(i) + "]";
            if (!s.isObject()) return fail(where, "not an object");
            SlotData slot;
            std::string bone;
            if (!reqString(s, "name", slot.name, where) || !reqString(s, "bone", bone, where) ||
                !optString(s, "attachment", slot.attachment, where))
                return false;
            auto it = out_.boneIndex_.find(bone);
            if (it == out_.boneIndex_.end()) return fail(where, "unknown bone '" + bone + "'");
            slot.bone = it->second;
            if (out_.slotIndex_.count(slot.name)) return fail(where, "a second slot named '" + slot.name + "'");
            out_.slotIndex_[slot.name] = static_cast<int>(out_.slots_.size());
            out_.slots_.push_back(std::move(slot));
        }
        return true;
    }

    bool readSkins(const JsonValue& root) {
        bool ok;
        const JsonValue* skins = section(root, "skins", false, ok);
        if (!skins) return ok;
        // Object members come sorted by name; the reader refuses duplicate names.
        for (auto it = skins->begin(); it != skins->end(); ++it) {
            SkinData skin;
            skin.name = it.name();
            std::string where = "skins." + skin.name;
            if (!it->isObject()) return fail(where, "not an object");
            for (auto s = it->begin(); s != it->end(); ++s) {
                std::string slot = s.name();
                std::string slotWhere = where + "." + slot;
                if (!out_.slotIndex_.count(slot)) return fail(slotWhere, "unknown slot");
                if (!s->isArray()) return fail(slotWhere, "not an array");
                // Indexing creates the entry, so an empty array leaves the slot present with no
                // names, and SkinData::has answers false for it.
                std::vector<std::string>& names = skin.attachments[slot];
                for (const JsonValue& a : *s) {
                    if (!a.isString()) return fail(slotWhere, "an attachment name is not a string");
                    names.push_back(a.asString());
                }
            }
            out_.skinIndex_[skin.name] = static_cast<int>(out_.skins_.size());
            out_.skins_.push_back(std::move(skin));
        }
        return true;
    }

    bool readEvent(const JsonValue& e, const std::string& where, EventData& ev) {
        if (!e.isObject()) return fail(where, "not an object");
        // optFloat accepts an absent member, so the required time needs its own presence check.
        if (!member(e, "time")) return fail(where, "'time' is missing");
        if (!reqString(e, "name", ev.name, where) || !optFloat(e, "time", ev.time, where) ||
            !optFloat(e, "float", ev.floatValue, where) || !optString(e, "string", ev.stringValue, where))
            return false;
        if (ev.time < 0) return fail(where, "'time' is negative");
        if (const JsonValue* i = member(e, "int")) {
            // isInt also requires the value to fit an int: 2.5 and 3000000000 are refused, while
            // 3.0 passes.
            if (!i->isInt()) return fail(where, "'int' is not an integer");
            ev.intValue = i->asInt();
        }
        return true;
    }

    bool readAnimations(const JsonValue& root) {
        bool ok;
        const JsonValue* anims = section(root, "animations", false, ok);
        if (!anims) return ok;
        for (auto it = anims->begin(); it != anims->end(); ++it) {
            AnimationData anim;
            anim.name = it.name();
            std::string where = "animations." + anim.name;
            const JsonValue& a = *it;
            if (!a.isObject()) return fail(where, "not an object");
            if (const JsonValue* events = member(a, "events")) {
                if (!events->isArray()) return fail(where, "'events' is not an array");
                for (Json::ArrayIndex i = 0; i < events->size(); ++i) {
                    EventData ev;
                    if (!readEvent((*events)[i], where + ".events[" + std::to_string(i) + "]", ev)) return false;
                    anim.events.push_back(std::move(ev));
                }
            }
            // SkeletonNode::fireEvents finds its start with a binary search, which needs the
            // events ordered by time. The stable sort keeps file order among equal times, so
            // events at 0.4, 0.1, 0.4 become 0.1 and then the two at 0.4 as written.
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const EventData& x, const EventData& y) { return x.time < y.time; });
            // After the sort the last event has the largest time, so this default must come after
            // it and before optFloat, which overwrites it when a duration is given. Events at 0.1
            // and 0.4 give 0.4. A given duration may be shorter than the last event; events beyond
            // it stay in the list but playback does not reach them.
            anim.duration = anim.events.empty() ? 0.f : anim.events.back().time;
            if (!optFloat(a, "duration", anim.duration, where)) return false;
            if (anim.duration < 0) return fail(where, "'duration' is negative");
            out_.animationIndex_[anim.name] = static_cast<int>(out_.animations_.size());
            out_.animations_.push_back(std::move(anim));
        }
        return true;
    }

    SkeletonData& out_;
    const std::string& origin_;
};

bool SkinData::has(const std::string& slot, const std::string& attachment) const {
    auto it = attachments.find(slot);
    return it != attachments.end() && std::find(it->second.begin(), it->second.end(), attachment) != it->second.end();
}

SkeletonData* SkeletonData::load(const std::string& jsonPath, Atlas* atlas) {
    FileSystem& fs = FileSystem::shared();
    if (!fs.exists(jsonPath)) {
        log("skeleton not found: %s", jsonPath.c_str());
        return nullptr;
    }
    return parse(fs.readText(jsonPath), jsonPath, atlas);
}

SkeletonData* SkeletonData::parse(std::string_view json, const std::string& origin, Atlas* atlas) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = false;
    builder["strictRoot"] = true;
    builder["allowDroppedNullPlaceholders"] = false;
    builder["allowNumericKeys"] = false;
    builder["allowSingleQuotes"] = false;
    builder["allowSpecialFloats"] = false;
    builder["failIfExtra"] = true;
    // skinIndex_ and animationIndex_ rely on this: those sections are keyed by member name, and
    // readSkins and readAnimations make no duplicate check of their own.
    builder["rejectDupKeys"] = true;
    // Nesting beyond this is refused instead of recursing on.
    builder["stackLimit"] = 64;
    Json::Value root;
    std::string errors;
    bool parsed = false;
    // Going past stackLimit makes the reader throw instead of returning false, so both outcomes
    // are folded into parsed and errors.
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        parsed = reader->parse(json.data(), json.data() + json.size(), &root, &errors);
    } catch (const std::exception& e) {
        errors = e.what();
    }
    if (!parsed) {
        // The reader's message can span several lines; the log gets the first. Without a line
        // break find gives npos and substr keeps the whole text.
        size_t nl = errors.find('\n');
        log("skeleton %s: bad JSON: %s", origin.c_str(), errors.substr(0, nl).c_str());
        return nullptr;
    }
    auto* data = new SkeletonData;
    SkeletonParser parser(*data, origin);
    if (!parser.read(root)) {
        data->release();
        return nullptr;
    }
    // Set only once reading has succeeded, so a failed parse takes no reference to the atlas.
    data->atlas_ = atlas;
    data->autorelease();
    return data;
}

// The pointer leads into animations_, which changes only while the parser fills it, so it holds as
// long as this object lives. TrackEntry stores it without owning it.
const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animationIndex_.find(name);
    return it == animationIndex_.end() ? nullptr : &animations_[it->second];
}

int SkeletonData::findBone(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
}

int SkeletonData::findSlot(const std::string& name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
}

const SkinData* SkeletonData::findSkin(const std::string& name) const {
    auto it = skinIndex_.find(name);
    return it == skinIndex_.end() ? nullptr : &skins_[it->second];
}

}  // namespace engine::skel
