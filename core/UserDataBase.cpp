#include "core/UserDataBase.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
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

// Taken once: the store keeps one file for the life of the process.
const std::string& userDataFilePath() {
    static const std::string path = engine::FileSystem::shared().writableDirectory() + UserDataBase::PATH_TO_SAVE;
    return path;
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
    const std::string& path = userDataFilePath();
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
    for (pugi::xml_node e = root_.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element) index_.emplace(e.name(), e);
}

bool UserDataBase::isValidKey(const std::string& key) {
    if (key.empty()) return false;
    const auto first = static_cast<unsigned char>(key[0]);
    if (!(isLetter(first) || first == '_' || first >= 0x80)) return false;
    return std::all_of(key.begin() + 1, key.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c >= 0x80;
    });
}

void UserDataBase::write_string(const std::string& key, const std::string& value) {
    if (!isValidKey(key)) {
        // One bad element name would make the whole file unreadable at the next start.
        log_once("user data: key '%s' is not an XML name; not stored", key.c_str());
        return;
    }
    if (!root_) root_ = doc_.append_child(kRoot);
    auto [it, added] = index_.try_emplace(key);
    if (added) it->second = root_.append_child(key.c_str());
    pugi::xml_attribute attr = it->second.attribute(kValue);
    if (!attr) attr = it->second.append_attribute(kValue);
    attr.set_value(value.c_str());
}

const char* UserDataBase::find(const std::string& key) const {
    if (!isValidKey(key)) return nullptr;
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    const pugi::xml_attribute attr = it->second.attribute(kValue);
    return attr ? attr.value() : nullptr;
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
    // A clock set back before the stamp reads as no time passed.
    return static_cast<int>(std::clamp<int64_t>(now - first, 0, INT_MAX));
}

}  // namespace game
