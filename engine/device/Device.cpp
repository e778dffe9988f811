/*
 * Presents the host device to the game without showing any interface: message boxes and opened
 * URLs are kept as records, and version and model come from build settings. The language is taken
 * from LANG at construction and can be replaced by locale text or by enum value. language_ and
 * code_ describe the same choice and are set together. An exit request goes to the installed
 * handler, or ends the process when there is none.
 */
#include "engine/device/Device.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Thread.h"

// Build settings; the build may override them with compile definitions.
#ifndef TDG_APP_VERSION
#define TDG_APP_VERSION "1.0.0"
#endif
#ifndef TDG_APP_VERSION_CODE
// Must be an integer, as appVersionCode() returns it as int.
#define TDG_APP_VERSION_CODE 1
#endif
#ifndef TDG_DEVICE_MODEL
#define TDG_DEVICE_MODEL "headless"
#endif

namespace engine {

namespace {

struct LanguageCode {
    Language language;
    const char* code;
};

// The first entry of a language is its canonical code.
constexpr LanguageCode kCodes[] = {
    {Language::English, "en"},   {Language::Chinese, "zh"},   {Language::French, "fr"},
    {Language::Italian, "it"},   {Language::German, "de"},    {Language::Spanish, "es"},
    {Language::Dutch, "nl"},     {Language::Russian, "ru"},   {Language::Korean, "ko"},
    {Language::Japanese, "ja"},  {Language::Hungarian, "hu"}, {Language::Portuguese, "pt"},
    {Language::Arabic, "ar"},    {Language::Norwegian, "no"}, {Language::Norwegian, "nb"},
    {Language::Norwegian, "nn"}, {Language::Polish, "pl"},    {Language::Turkish, "tr"},
    {Language::Ukrainian, "uk"},
};

// Takes the first match, so Norwegian gives "no" although "nb" and "nn" also map to it. A language
// outside the table gives an empty string.
std::string canonicalCode(Language language) {
    for (const auto& c : kCodes)
        if (c.language == language) return c.code;
    return {};
}

}  // namespace

Device& Device::shared() {
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static Device* device = new Device;
    return *device;
}

Device::Device() { setLanguageFromEnvironment(); }

void Device::setLanguageFromEnvironment() {
    const char* lang = std::getenv("LANG");
    // An unset LANG becomes empty text, which selects English.
    setLanguageCode(lang ? lang : "");
}

void Device::messageBox(const std::string& text, const std::string& title) {
    ENGINE_ASSERT_THREAD();
    log("MessageBox [%s]: %s", title.c_str(), text.c_str());
    messageBoxes_.push_back(MessageBoxRecord{title, text});
}

// Only records the address and reports success; nothing is launched.
bool Device::openUrl(const std::string& url) {
    ENGINE_ASSERT_THREAD();
    openedUrls_.push_back(url);
    return true;
}

void Device::setLanguageCode(const std::string& locale) {
    // The language part ends where the territory, code set or modifier begins.
    std::string primary;
    for (char ch : locale) {
        if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
        // Lower-cased to match the table. The unsigned char cast matters because tolower is
        // undefined for negative values other than EOF.
        primary.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    // "C.UTF-8" and "POSIX" name no language, so they count as English.
    if (primary.empty() || primary == "c" || primary == "posix") {
        setLanguage(Language::English);
        return;
    }
    for (const auto& c : kCodes) {
        if (primary == c.code) {
            // Stores the canonical code, not the one given: "nb_NO" ends up as Norwegian with code
            // "no".
            setLanguage(c.language);
            return;
        }
    }
    // An unlisted language keeps its own code: "sv_SE" gives Other with "sv". Going through
    // setLanguage would lose that code.
    language_ = Language::Other;
    code_ = primary;
}

void Device::setLanguage(Language language) {
    language_ = language;
    code_ = canonicalCode(language);
}

std::string Device::appVersion() const { return TDG_APP_VERSION; }
int Device::appVersionCode() const { return TDG_APP_VERSION_CODE; }
std::string Device::deviceModel() const { return TDG_DEVICE_MODEL; }

void Device::requestExit(int code) {
    log("exit requested with status %d", code);
    // With a handler installed this returns to the caller once the handler does, so code after the
    // call can still run.
    if (exitHandler_) {
        exitHandler_(code);
        return;
    }
    std::exit(code);
}

void Device::clearRecords() {
    messageBoxes_.clear();
    openedUrls_.clear();
}

// Also drops the exit handler and rereads LANG, undoing any language set by hand.
void Device::reset() {
    clearRecords();
    exitHandler_ = nullptr;
    setLanguageFromEnvironment();
}

}  // namespace engine
