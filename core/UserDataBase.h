#pragma once
// The player's persistent store: a flat set of named text values in one XML file in the writable
// directory, "xmlfile_pugi.xml". The file is a "root" element with one child element per key, whose
// element name is the key and whose "value" attribute is the value. Typed reads and writes go through
// strTo/toStr.
//
// The store keeps the document as read and a hashed index from each key to its element beside it,
// so a read or a write costs the same whatever the number of keys, and the file is written exactly
// as the document stands. Where the file names a key twice, the first element is the key's.
//
// Writes change memory only; save() and clear() write the file, atomically, so a failed write keeps
// the previous file. Keys must be XML names, since each becomes an element name; other keys are
// refused. Engine thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/Convert.h"

namespace game {

class UserDataBase {
public:
    // Loads the store file. A file that does not parse is logged and kept as "xmlfile_pugi.xml.bad"
    // before anything can overwrite it; the store then holds what was read before the error. A file
    // that cannot be read at all (a directory in its place, no permission, an I/O error) is logged
    // and moved aside as "xmlfile_pugi.xml.bad", and the store starts empty; when it cannot be moved
    // either, the store never writes over it (save() fails, logged).
    UserDataBase();
    virtual ~UserDataBase();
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
        const char* stored = find(key);
        return strTo<T>(stored ? std::string(stored) : toStr<T>(defaultValue));
    }

    // Writes the whole store to its file: one line, no declaration. false (and the old file kept)
    // when the write failed.
    bool save();
    // Forgets every key and writes the empty store at once.
    bool clear();

    // Replaces every key with those of the text, read as the file is; false when the text does not
    // parse, and the store then holds what was read before the error. An empty or blank text is an
    // empty store. Touches no file: for the fuzz targets and tests that give the file's contents.
    bool loadText(const std::string& text);
    // What save() writes.
    std::string fileText() const;

    // "root", or an empty handle when there is none: for walking the keys in file order. Keys are
    // changed through write_string only, which keeps the index.
    pugi::xml_node getXmlRoot() const;

    int getPlayedRewardedVideoCount() const;
    // Not saved. Stays at the int range's top once there.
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
    // The document from the text (what it holds before an error), and the index over it.
    pugi::xml_parse_result parse(const std::string& text);
    void rebuildIndex();
    // The key's stored value, null when it has none.
    const char* find(const std::string& key) const;

    // A key's element and its "value" attribute (empty until the first write, for an element the
    // file gave without one): a read goes straight to the value.
    struct Entry {
        pugi::xml_node element;
        pugi::xml_attribute value;
    };
    // Key to entry, open addressing with linear probing in one array: a lookup reads one slot (the
    // hash, the key's place and the entry) and the key's text, which is the element's own name in
    // the document, beside its attribute and value.
    class Index {
    public:
        const Entry* find(std::string_view key) const;
        Entry* find(std::string_view key) { return const_cast<Entry*>(std::as_const(*this).find(key)); }
        // The key's text must be the element's name, which lives as long as the element.
        Entry* add(std::string_view key, const Entry& entry);
        void clear();

    private:
        // 32 bytes: two slots to a cache line.
        struct Slot {
            uint32_t hash = 0;  // 0: empty
            uint32_t length = 0;
            const char* key = nullptr;
            Entry entry;
        };
        static uint32_t hashOf(std::string_view key);
        void grow();

        std::vector<Slot> slots_;
        size_t used_ = 0;
    };

    pugi::xml_document doc_;
    pugi::xml_node root_;
    Index index_;
    // The file could be neither read nor moved aside: it is never written over.
    bool fileBlocked_ = false;
};

}  // namespace game
