#include "core/UserDataBase.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "core/AtomicFile.h"
#include "core/LogOnce.h"
#include "core/TimeTexts.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"

namespace game {

std::string UserDataBase::PATH_TO_SAVE = "xmlfile_pugi.xml";
UserDataBase* UserDataBase::_instance = nullptr;

namespace {

constexpr char kRoot[] = "root";
constexpr char kValue[] = "value";
constexpr char kPlayedRewardedVideoCount[] = "playRewardedVideoCount";

// Read at each use (a load or a save), so a store made after the writable directory moved (a test's
// fresh directory) keeps its file there.
std::string userDataFilePath() {
    return engine::FileSystem::shared().writableDirectory() + UserDataBase::PATH_TO_SAVE;
}

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// clear() leaves an empty file: a store without keys, not a damaged one.
bool readable(const pugi::xml_parse_result& result, const std::string& text) {
    if (result) return true;
    return result.status == pugi::status_no_document_element && text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

UserDataBase::UserDataBase() { loadFile(); }

UserDataBase::~UserDataBase() {
    if (_instance == this) _instance = nullptr;
}

UserDataBase* UserDataBase::shared() { return _instance; }

void UserDataBase::loadFile() {
    const std::string path = userDataFilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) return;  // the first launch
    std::string bytes;
    if (!engine::FileSystem::shared().readText(path, bytes)) {
        engine::logAt(engine::LogLevel::Error, "game", "user data: cannot read %s; the store starts empty",
                      path.c_str());
        // Nothing of it was read, so no copy of its bytes can be kept: the file itself goes.
        fileBlocked_ = !moveUnreadableAside(path);
        return;
    }
    const pugi::xml_parse_result result = parse(bytes);
    if (readable(result, bytes)) return;
    engine::logAt(engine::LogLevel::Error, "game",
                  "user data: %s does not parse (%s at offset %lld); using what was read before the error",
                  path.c_str(), result.description(), static_cast<long long>(result.offset));
    keepUnreadableCopy(path, bytes);
}

bool UserDataBase::loadText(const std::string& text) { return readable(parse(text), text); }

pugi::xml_parse_result UserDataBase::parse(const std::string& text) {
    const pugi::xml_parse_result result = doc_.load_buffer(text.data(), text.size(), pugi::parse_default,
                                                           pugi::encoding_auto);
    rebuildIndex();
    return result;
}

void UserDataBase::rebuildIndex() {
    index_.clear();
    root_ = doc_.child(kRoot);
    // The first element of a name is the key's, as a walk from the first child finds it.
    for (pugi::xml_node e = root_.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        const std::string_view name = e.name();
        if (!index_.find(name)) index_.add(name, Entry{e, e.attribute(kValue)});
    }
}

uint32_t UserDataBase::Index::hashOf(std::string_view key) {
    const uint64_t h = std::hash<std::string_view>{}(key);
    // Never 0, which marks an empty slot.
    return static_cast<uint32_t>(h ^ (h >> 32)) | 1u;
}

const UserDataBase::Entry* UserDataBase::Index::find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const uint32_t hash = hashOf(key);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.hash == 0) return nullptr;
        if (slot.hash == hash && slot.length == key.size() && std::memcmp(slot.key, key.data(), key.size()) == 0)
            return &slot.entry;
    }
}

UserDataBase::Entry* UserDataBase::Index::add(std::string_view key, const Entry& entry) {
    // At most 70 % full, so a probe ends soon.
    if ((used_ + 1) * 10 > slots_.size() * 7) grow();
    const uint32_t hash = hashOf(key);
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].hash != 0) i = (i + 1) & mask;
    slots_[i] = Slot{hash, static_cast<uint32_t>(key.size()), key.data(), entry};
    ++used_;
    return &slots_[i].entry;
}

void UserDataBase::Index::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.hash == 0) continue;
        size_t i = slot.hash & mask;
        while (slots_[i].hash != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void UserDataBase::Index::clear() {
    slots_.clear();
    used_ = 0;
}

bool UserDataBase::isValidKey(const std::string& key) {
    // Every read asks, so the rule is a table: 1 where a key may start, 2 where it may go on.
    static const std::array<unsigned char, 256> kinds = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const auto u = static_cast<unsigned char>(c);
            if (isLetter(u) || u == '_' || u >= 0x80) t[u] = 1 | 2;
            else if ((u >= '0' && u <= '9') || u == '.' || u == '-') t[u] = 2;
        }
        return t;
    }();
    if (key.empty() || !(kinds[static_cast<unsigned char>(key[0])] & 1)) return false;
    for (size_t i = 1; i < key.size(); ++i)
        if (!(kinds[static_cast<unsigned char>(key[i])] & 2)) return false;
    return true;
}

void UserDataBase::write_string(const std::string& key, const std::string& value) {
    if (!isValidKey(key)) {
        // One bad element name would make the whole file unreadable at the next start.
        log_once("user data: key '%s' is not an XML name; not stored", key.c_str());
        return;
    }
    if (!root_) root_ = doc_.append_child(kRoot);
    Entry* entry = index_.find(key);
    if (!entry) {
        pugi::xml_node element = root_.append_child(key.c_str());
        entry = index_.add(std::string_view(element.name(), key.size()), Entry{element, element.append_attribute(kValue)});
    }
    if (!entry->value) entry->value = entry->element.append_attribute(kValue);
    entry->value.set_value(value.c_str());
}

const char* UserDataBase::find(const std::string& key) const {
    if (!isValidKey(key)) return nullptr;
    const Entry* entry = index_.find(key);
    return entry && entry->value ? entry->value.value() : nullptr;
}

std::string UserDataBase::get_string(const std::string& key, const std::string& defaultValue) const {
    const char* stored = find(key);
    return stored ? std::string(stored) : defaultValue;
}

std::string UserDataBase::fileText() const {
    std::ostringstream out;
    doc_.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_auto);
    return out.str();
}

bool UserDataBase::save() {
    if (fileBlocked_) {
        engine::logAt(engine::LogLevel::Error, "game", "user data: not saved; %s could not be read and is not written over",
                      userDataFilePath().c_str());
        return false;
    }
    return writeFileAtomically(userDataFilePath(), fileText());
}

bool UserDataBase::clear() {
    doc_.reset();
    rebuildIndex();
    return save();
}

pugi::xml_node UserDataBase::getXmlRoot() const { return root_; }

int UserDataBase::getPlayedRewardedVideoCount() const { return get<int>(kPlayedRewardedVideoCount, 0); }

void UserDataBase::incremenPlayedRewardedVideoCount() {
    const int count = getPlayedRewardedVideoCount();
    write<int>(kPlayedRewardedVideoCount, count < INT_MAX ? count + 1 : INT_MAX);
}

int UserDataBase::getElapsedTimeTimeFromFirstLaunch() {
    const int64_t now = nowSeconds();
    // Seconds since the epoch pass the 32-bit range in 2038; the text stays plain decimal.
    const std::string stored = get_string("first_launch_time", "0");
    int64_t first = std::strtoll(stored.c_str(), nullptr, 10);
    if (first == 0) {
        first = now;
        write_string("first_launch_time", std::to_string(now));
    }
    // A clock set back before the stamp reads as no time passed; a stamp so far back (a damaged
    // store's "-9223372036854775808") that the difference passes the int range as the largest int,
    // without the subtraction overflowing.
    if (first >= now) return 0;
    if (first < now - INT_MAX) return INT_MAX;
    return static_cast<int>(now - first);
}

}  // namespace game
