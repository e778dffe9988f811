#pragma once
// Every text pack of the game in memory, the choice of language, and text keys turned into display
// text.
//
// "lang/lang.xml" lists the languages under its element "languages": each child's FIRST attribute
// is the language id (its name) and the pack file (its value), so attribute order matters; the
// attributes "onlysystemfont" and "systemfont" give the pack's font rules. "languages" also names
// the "default" language and a "forced" one. A pack is a property-list dictionary of key -> text.
//
// The choice, made once in the constructor: the forced language, else the one saved in the store
// under "language_id", else the device's language, else the default. A selected id that is not
// listed falls back to "en", then to the smallest listed id. Every selection is written to the store
// (in memory; someone else saves it) and raises languageChanged.
//
// Engine thread only.

#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>

#include "core/ObServer.h"
#include "core/Singlton.h"

namespace game {

class Language : public Singlton<Language> {
public:
    struct Pack {
        std::unordered_map<std::string, std::string> texts;
        // The system font for this language; empty by default.
        std::string systemFont;
        // Widgets ignore their own font files and use the system font.
        bool onlySystemFont = false;
    };

    // Reads "lang/lang.xml" and all its packs, then selects the language. Tests make instances of
    // their own; the game reaches the one of Singlton<Language>::shared().
    Language();
    virtual ~Language();
    // The process-wide instance marks itself live.
    void onCreate() override;
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // Raised after every selection.
    ObServer<void, std::function<void()>> languageChanged;

    void load();
    // Never null: a missing or unreadable file gives an empty pack.
    static std::shared_ptr<Pack> loadPack(const std::string& path);

    void set(const std::string& id);
    // The next language in id order, wrapping from the last to the first.
    void setNext();

    // "#name#" parts of a key that is not itself in the pack are replaced by the texts of their
    // names; a key found nowhere reads as itself.
    std::string string(const std::string& key) const;
    // The same without a copy: the current language's own text, the key itself, or the result
    // put in `storage`. The reference holds until the language or its texts change.
    const std::string& string(const std::string& key, std::string& storage) const;

    bool useOnlySystemFont() const;
    std::string getUsingSystemFontDefault() const;
    // The selected language's id (the game folder of its resources); empty when none is listed.
    std::string getCurrentId() const;

    // True while the process-wide instance lives: false before it is first made and once it is gone,
    // so that labels destroyed at process exit do not reach it. Other instances do not count.
    static bool isLive();

private:
    using Packs = std::map<std::string, std::shared_ptr<Pack>>;

    const Pack& currentPack() const;
    void select(Packs::const_iterator it);

    Packs packs;
    // packs.end() while nothing is listed; the current pack is then an empty one.
    Packs::const_iterator current;
    // The property setter's localiser from before this instance, put back by the destructor.
    std::function<std::string(const std::string&)> previousLocaliser;
};

}  // namespace game
