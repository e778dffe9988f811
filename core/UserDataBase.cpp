#include "core/UserDataBase.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Taken once: the store keeps one file for the life of the process.
const std::string& userDataFilePath() {
    static const std::string path = engine::FileSystem::shared().writableDirectory() + UserDataBase::PATH_TO_SAVE;
    return path;
}

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The whole file; false when it exists but cannot be read.
bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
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
    if (!std::filesystem::exists(path, ec)) return;  // the first launch
    std::string bytes;
    if (!readWhole(path, bytes)) {
        engine::logAt(engine::LogLevel::Error, "game", "user data: cannot read %s; the store starts empty",
                      path.c_str());
        return;
    }
    pugi::xml_parse_result result = load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (result) return;
    // clear() leaves an empty file: a store without keys, not a damaged one.
    const bool blank = bytes.find_first_not_of(" \t\r\n") == std::string::npos;
    if (blank && result.status == pugi::status_no_document_element) return;
    engine::logAt(engine::LogLevel::Error, "game",
                  "user data: %s does not parse (%s at offset %lld); using what was read before the error",
                  path.c_str(), result.description(), static_cast<long long>(result.offset));
    keepUnreadableCopy(path, bytes);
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
    pugi::xml_node root = child(kRoot);
    if (!root) root = append_child(kRoot);
    pugi::xml_node entry = root.child(key.c_str());
    if (!entry) entry = root.append_child(key.c_str());
    pugi::xml_attribute attr = entry.attribute(kValue);
    if (!attr) attr = entry.append_attribute(kValue);
    attr.set_value(value.c_str());
}

std::string UserDataBase::get_string(const std::string& key, const std::string& defaultValue) const {
    if (!isValidKey(key)) return defaultValue;
    pugi::xml_attribute attr = child(kRoot).child(key.c_str()).attribute(kValue);
    return attr ? std::string(attr.value()) : defaultValue;
}

bool UserDataBase::save() {
    std::ostringstream out;
    this->pugi::xml_document::save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_auto);
    return writeFileAtomically(userDataFilePath(), out.str());
}

bool UserDataBase::clear() {
    reset();
    return save();
}

pugi::xml_node UserDataBase::getXmlRoot() const { return child(kRoot); }

int UserDataBase::getPlayedRewardedVideoCount() const { return get<int>("playRewardedVideoCount", 0); }

void UserDataBase::incremenPlayedRewardedVideoCount() {
    write<int>("playRewardedVideoCount", getPlayedRewardedVideoCount() + 1);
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
