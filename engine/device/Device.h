#pragma once
// What the game asks of the phone it runs on: message boxes, links, the language, build facts and
// ending the process. Headless: nothing is shown or launched, everything is recorded. Engine thread only.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class Language {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Norwegian,
    Polish,
    Turkish,
    Ukrainian,
    Other,
};

class Device {
public:
    struct MessageBoxRecord {
        std::string title;
        std::string text;
    };
    using ExitHandler = std::function<void(int code)>;

    static Device& shared();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Never blocks: logs "MessageBox [title]: text" and records it.
    void messageBox(const std::string& text, const std::string& title);
    // Records the link; nothing is launched.
    bool openUrl(const std::string& url);

    Language language() const { return language_; }
    // ISO 639-1; for Other, the code it was chosen from (empty when set directly).
    const std::string& languageCode() const { return code_; }
    // From a locale text such as "de", "pt_BR" or "nb_NO.UTF-8"; an empty text, "C" or "POSIX"
    // means English. The host's --language lands here.
    void setLanguageCode(const std::string& locale);
    void setLanguage(Language language);

    std::string appVersion() const;
    int appVersionCode() const;
    std::string deviceModel() const;
    std::string platformName() const { return "linux"; }

    // Ends the process with that status, unless a test installed a handler.
    void requestExit(int code);
    void setExitHandler(ExitHandler fn) { exitHandler_ = std::move(fn); }

    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    void clearRecords();

    // For tests: no records, no exit handler, the language from LANG again.
    void reset();

private:
    Device();
    void setLanguageFromEnvironment();

    Language language_ = Language::English;
    std::string code_ = "en";
    ExitHandler exitHandler_;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::vector<std::string> openedUrls_;
};

}  // namespace engine
