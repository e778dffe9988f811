/*
 * Loads all language packs, picks one and resolves text keys against it. Construction runs load,
 * which fills packs and ends in set; set and setNext both finish in select, which stores the id
 * and tells the listeners. Lookups go through currentPack, so they work even when no language is
 * listed. While an instance lives it also serves as the property localiser, and its destructor
 * gives that role back to the previous holder.
 */
#include "core/Language.h"

#include <utility>

#include <pugixml.hpp>

#include "core/CoreHooks.h"
#include "core/TextLocaliser.h"
#include "core/UserDataBase.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"

namespace game {

namespace {

constexpr char kLangFile[] = "lang/lang.xml";
constexpr char kLanguageIdKey[] = "language_id";
constexpr char kMarker = '#';

// The process-wide instance while it lives; other instances (a test's own) never count.
const Language* liveShared = nullptr;

// The ids the game has packs for, by device language; others take the file's default.
std::string deviceLanguageId() {
    // The ids must equal the attribute names in the language file. A device language named here
    // but not listed there ends at "en" through set, not at the file's default.
    switch (engine::Device::shared().language()) {
        case engine::Language::English: return "en";
        case engine::Language::Chinese: return "zh";
        case engine::Language::German: return "de";
        case engine::Language::Russian: return "ru";
        case engine::Language::Korean: return "kr";
        case engine::Language::Japanese: return "ja";
        case engine::Language::Arabic: return "ar";
        case engine::Language::Polish: return "pl";
        default: return std::string();
    }
}

const Language::Pack& emptyPack() {
    // Never destroyed, so a reference to it stays good even during static destruction.
    static const Language::Pack* pack = new Language::Pack;
    return *pack;
}

}  // namespace

Language::Language() : current(packs.end()) {
    load();
    // Installed after load, so the listeners' first event still finds the previous localiser. The
    // lambda holds this, which is why the destructor must replace it; overlapping instances have
    // to end in reverse order, as each puts back the one it found.
    previousLocaliser = setPropertyLocaliser([this](const std::string& key) { return string(key); });
}

void Language::onCreate() { liveShared = this; }

Language::~Language() {
    setPropertyLocaliser(std::move(previousLocaliser));
    if (liveShared == this) liveShared = nullptr;
}

bool Language::isLive() { return liveShared != nullptr; }

void Language::load() {
    const CoreHooks::Document doc = loadXmlDocument(kLangFile);
    // pugixml's null nodes and attributes can be read without harm: with no "languages" element
    // the loop does not run, the attributes below read as empty and no language is selected.
    pugi::xml_node languages = doc->first_child().child("languages");
    if (!languages) engine::log("Language: %s lists no languages; every key reads as itself", kLangFile);

    for (pugi::xml_node entry = languages.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element) continue;
        pugi::xml_attribute first = entry.first_attribute();
        if (!first) {
            engine::log("Language: <%s> in %s names no language; skipped", entry.name(), kLangFile);
            continue;
        }
        std::shared_ptr<Pack> pack = loadPack(first.value());
        pack->onlySystemFont = entry.attribute("onlysystemfont").as_bool();
        pack->systemFont = entry.attribute("systemfont").value();
        // When an id is listed twice, the later entry replaces the earlier one.
        packs[first.name()] = std::move(pack);
    }
    current = packs.end();

    const std::string forced = languages.attribute("forced").value();
    const std::string fallback = languages.attribute("default").value();
    // The store belongs to the user-data facade; before it exists nothing was saved.
    UserDataBase* store = UserDataBase::shared();
    const std::string saved = store ? store->get<std::string>(kLanguageIdKey, std::string()) : std::string();

    // Whichever branch wins, select writes its id to the store if there is one. A language first
    // taken from the device therefore counts as saved once the store is kept, and later changes of
    // the device language no longer matter.
    if (!forced.empty()) set(forced);
    else if (!saved.empty()) set(saved);
    else if (const std::string device = deviceLanguageId(); !device.empty()) set(device);
    else set(fallback);
}

std::shared_ptr<Language::Pack> Language::loadPack(const std::string& path) {
    auto pack = std::make_shared<Pack>();
    for (const auto& [key, value] : engine::FileSystem::shared().readValueMap(path)) pack->texts[key] = value.asString();
    if (pack->texts.empty()) engine::log("Language: pack '%s' holds no texts", path.c_str());
    return pack;
}

void Language::set(const std::string& id) {
    if (packs.empty()) {
        select(packs.end());
        return;
    }
    // With only "de" and "ru" listed, set("fr") calls set("en"), which calls set("de"). The
    // smallest id is always listed, so the recursion ends there at the latest.
    auto it = packs.find(id);
    if (it != packs.end()) {
        current = it;
    } else if (id == "en") {
        set(packs.begin()->first);
    } else {
        set("en");
    }
    // After a fallback this runs once more in every outer call: the store is written and the
    // listeners are raised again with the same id.
    select(current);
}

void Language::setNext() {
    if (packs.empty()) {
        select(packs.end());
        return;
    }
    // With de, en and ru listed, ru is followed by de. A single language selects itself again and
    // still raises the event.
    Packs::const_iterator next = current == packs.end() ? packs.begin() : std::next(current);
    select(next == packs.end() ? packs.begin() : next);
}

void Language::select(Packs::const_iterator it) {
    current = it;
    if (current != packs.end()) {
        // Written before the event is raised, so a listener that reads the store already finds the
        // new id.
        if (UserDataBase* store = UserDataBase::shared()) store->write<std::string>(kLanguageIdKey, current->first);
    }
    languageChanged.pushevent();
}

std::string Language::string(const std::string& key) const {
    const auto& texts = currentPack().texts;
    if (key.find(kMarker) == std::string::npos) {
        auto found = texts.find(key);
        return found != texts.end() ? found->second : key;
    }
    std::string result;
    std::string rest = key;
    for (;;) {
        const size_t open = rest.find(kMarker);
        if (open == std::string::npos) break;
        const size_t close = rest.find(kMarker, open + 1);
        // A marker without a partner ends the loop and stays in the text: with a = "X", the key
        // "#a#5#" gives "X5#".
        if (close == std::string::npos) break;
        result += rest.substr(0, open);
        // The name between two markers holds no marker itself, so this call is a plain lookup and
        // goes no deeper. The text it returns is not searched for markers again.
        result += string(rest.substr(open + 1, close - open - 1));
        rest = rest.substr(close + 1);
    }
    // A pack entry for the whole key wins over the text put together from its parts.
    auto found = texts.find(key);
    if (found != texts.end()) return found->second;
    return result + rest;
}

const std::string& Language::string(const std::string& key, std::string& storage) const {
    if (key.find(kMarker) == std::string::npos) {
        const auto& texts = currentPack().texts;
        auto found = texts.find(key);
        // The result may refer to key itself, so the caller must keep key alive as long as the
        // reference is used; a temporary would be gone after the statement.
        return found != texts.end() ? found->second : key;
    }
    storage = string(key);
    return storage;
}

bool Language::useOnlySystemFont() const { return currentPack().onlySystemFont; }

std::string Language::getUsingSystemFontDefault() const { return currentPack().systemFont; }

std::string Language::getCurrentId() const { return current == packs.end() ? std::string() : current->first; }

const Language::Pack& Language::currentPack() const {
    // packs.end() must not be dereferenced; the lookups and font queries rely on this one check.
    return current == packs.end() ? emptyPack() : *current->second;
}

}  // namespace game
