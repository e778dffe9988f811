#pragma once
// The player's persistent store: a flat set of named text values in one XML file in the writable
// directory, "xmlfile_pugi.xml". The document is the store: a "root" element with one child element
// per key, whose element name is the key and whose "value" attribute is the value. Typed reads and
// writes go through strTo/toStr.
//
// Writes change memory only; save() and clear() write the file, atomically, so a failed write keeps
// the previous file. Keys must be XML names, since each becomes an element name; other keys are
// refused. Engine thread only.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "core/Convert.h"

namespace game {

class UserDataBase : public pugi::xml_document {
public:
    // Loads the store file. A file that does not parse is logged and kept as "xmlfile_pugi.xml.bad"
    // before anything can overwrite it; the store then holds what was read before the error.
    UserDataBase();
    ~UserDataBase();
    UserDataBase(const UserDataBase&) = delete;
    UserDataBase& operator=(const UserDataBase&) = delete;

    // The store the game's facade set up; null before that. The store makes no instance of its own.
    static UserDataBase* shared();

    // Creates "root", the key's element and its attribute as needed. A key that is not an XML name
    // is refused (logged once) and nothing is written.
    void write_string(const std::string& key, const std::string& value);
    // The stored value (also when it is empty), else the default.
    std::string get_string(const std::string& key, const std::string& defaultValue = std::string()) const;

    template <class T>
    void write(const std::string& key, const T& value) {
        write_string(key, toStr<T>(value));
    }
    template <class T>
    T get(const std::string& key, const T& defaultValue = T()) const {
        return strTo<T>(get_string(key, toStr<T>(defaultValue)));
    }

    // Writes the whole store to its file: one line, no declaration. false (and the old file kept)
    // when the write failed.
    bool save();
    // Forgets every key and writes the empty store at once.
    bool clear();

    // "root", or an empty handle when there is none.
    pugi::xml_node getXmlRoot() const;

    int getPlayedRewardedVideoCount() const;
    // Not saved.
    void incremenPlayedRewardedVideoCount();
    // Seconds since the first call of this function on this store (0 on that call, which stamps
    // "first_launch_time" without saving). Never negative, at most the int range.
    int getElapsedTimeTimeFromFirstLaunch();

    // "first character a letter, '_' or a byte >= 0x80; the rest also digits, '.' and '-'".
    static bool isValidKey(const std::string& key);

    // The store file's name in the writable directory.
    static std::string PATH_TO_SAVE;

protected:
    // Set by the game's facade when it makes the one store.
    static UserDataBase* _instance;

private:
    void loadFile();
};

}  // namespace game
