/*
 * Reads a text font description line by line into glyphs, kerning pairs, page image paths and
 * metrics. createFromFile() finds and reads the file, then hands its text to createFromText(),
 * which fills a new font through parse(). Each line is split into fields by tokenize() and checked
 * by a LineCheck. A bad line is skipped and logged rather than failing the font; only a missing
 * usable line height does that.
 */
#include "engine/text/BitmapFont.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"

namespace engine {

namespace {

// Both views point into the text being parsed, so a Field must not outlive it.
struct Field {
    std::string_view key;
    std::string_view value;
};

// '\r' counts as space, so lines ending in "\r\n" parse the same. '\n' is absent because parse()
// has already split on it.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// "tag key=value key="quoted value" ...". Words without '=' carry nothing the font needs and are
// dropped; an unterminated quote runs to the end of the line.
void tokenize(std::string_view line, std::string_view& tag, std::vector<Field>& fields) {
    // parse() passes the same vector for every line; fields of the previous one must not linger.
    fields.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isSpace(line[i])) ++i;
    size_t start = i;
    while (i < n && !isSpace(line[i])) ++i;
    tag = line.substr(start, i - start);
    while (i < n) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n) break;
        start = i;
        while (i < n && !isSpace(line[i]) && line[i] != '=') ++i;
        std::string_view key = line.substr(start, i - start);
        // A bare word ended at a space or at the end of the line, so the outer loop carries on
        // from there.
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string_view value;
        // Quotes let a value hold spaces: file="my font.png" id=0 gives "my font.png" and then
        // "0". There is no escape for a quote inside.
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close < n ? close + 1 : n;
        } else {
            start = i;
            while (i < n && !isSpace(line[i])) ++i;
            value = line.substr(start, i - start);
        }
        fields.push_back({key, value});
    }
}

// When a key occurs twice on a line, the first one counts.
const Field* find(const std::vector<Field>& fields, std::string_view key) {
    for (const Field& f : fields) {
        if (f.key == key) return &f;
    }
    return nullptr;
}

// Why a line was dropped; empty while it is fine.
class LineCheck {
public:
    explicit LineCheck(const std::vector<Field>& fields) : fields_(fields) {}

    // A required whole number; a missing or malformed one fails the line.
    int required(std::string_view key) {
        int v = 0;
        // Once a line has failed, later reads return 0 and leave the first reason in place.
        // Callers can thus read all their fields in a row and look at error() once before storing
        // anything.
        if (!error_.empty()) return 0;
        const Field* f = find(fields_, key);
        if (!f) {
            error_ = "missing " + std::string(key);
        } else if (!parse(f->value, v)) {
            // The value is cut to 32 characters so that a damaged file cannot flood the log.
            error_ = "bad " + std::string(key) + " \"" + std::string(f->value.substr(0, 32)) + "\"";
        }
        return v;
    }
    // An optional whole number: `fallback` when absent, a failure when present but malformed.
    int optional(std::string_view key, int fallback) {
        if (!error_.empty() || !find(fields_, key)) return fallback;
        return required(key);
    }
    void fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }
    const std::string& error() const { return error_; }

private:
    static bool parse(std::string_view s, int& out) {
        // from_chars accepts a leading '-' but not a '+'.
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole value must be used up: "12px" stops at 'p' and fails, as does a number too
        // large for int.
        return ec == std::errc() && end == s.data() + s.size() && !s.empty();
    }

    // Held by reference, so the fields must stay unchanged while the check is in use.
    const std::vector<Field>& fields_;
    std::string error_;
};

// The first few skipped lines are logged one by one; the rest are counted in one closing line.
constexpr int kLoggedSkips = 10;

}  // namespace

std::shared_ptr<const BitmapFont> BitmapFont::createFromFile(const std::string& file) {
    FileSystem& fs = FileSystem::shared();
    const std::string path = fs.fullPath(file);
    // A path that is still relative after the lookup means that the file was not found.
    if (!FileSystem::isAbsolute(path)) {
        log("cannot load bitmap font: %s (file not found)", file.c_str());
        return nullptr;
    }
    const std::string text = fs.readText(path);
    if (text.empty()) {
        log("cannot load bitmap font: %s (empty or unreadable)", file.c_str());
        return nullptr;
    }
    const size_t slash = path.rfind('/');
    // Page images are looked for beside the font: "/data/fonts/a.fnt" gives the directory
    // "/data/fonts/", slash included, since page names are simply appended.
    return createFromText(text, path, slash == std::string::npos ? "" : path.substr(0, slash + 1));
}

std::shared_ptr<const BitmapFont> BitmapFont::createFromText(const std::string& text, const std::string& source,
                                                             const std::string& pageDir) {
    std::shared_ptr<BitmapFont> font(new BitmapFont);
    font->path_ = source;
    font->pageDir_ = pageDir;
    if (!font->parse(text)) return nullptr;
    return font;
}

bool BitmapFont::parse(const std::string& text) {
    std::string_view all(text);
    std::vector<Field> fields;
    int infoSize = 0;
    bool haveCommon = false;
    int skipped = 0;
    size_t lineNo = 0;
    // A last line without '\n' is still read, because its end is taken as the end of the text.
    for (size_t pos = 0; pos < all.size();) {
        size_t eol = all.find('\n', pos);
        if (eol == std::string_view::npos) eol = all.size();
        std::string_view line = all.substr(pos, eol - pos);
        pos = eol + 1;
        // Counted before any check, blank lines included, so the logged number matches the line in
        // the file, starting from 1.
        ++lineNo;

        std::string_view tag;
        tokenize(line, tag, fields);
        LineCheck check(fields);
        if (tag == "info") {
            int size = check.optional("size", 0);
            // A malformed size is reported below but leaves the value from an earlier line alone.
            if (check.error().empty()) infoSize = size;
        } else if (tag == "common") {
            int lineHeight = check.required("lineHeight");
            int base = check.optional("base", 0);
            if (check.error().empty() && lineHeight <= 0) check.fail("lineHeight not positive");
            // Members change only after the whole line has passed, so a bad line leaves no
            // half-read metrics.
            if (check.error().empty()) {
                lineHeight_ = static_cast<float>(lineHeight);
                base_ = static_cast<float>(base);
                haveCommon = true;
            }
        } else if (tag == "page") {
            int id = check.required("id");
            const Field* file = find(fields, "file");
            if (check.error().empty() && id < 0) check.fail("negative id");
            if (!file || file->value.empty()) check.fail("missing file");
            if (check.error().empty()) {
                std::string name(file->value);
                // A later line with the same id replaces the earlier page.
                pages_[id] = FileSystem::isAbsolute(name) ? name : pageDir_ + name;
            }
        } else if (tag == "char") {
            Glyph g;
            int id = check.required("id");
            g.x = check.required("x");
            g.y = check.required("y");
            g.width = check.required("width");
            g.height = check.required("height");
            g.xoffset = check.required("xoffset");
            g.yoffset = check.required("yoffset");
            g.xadvance = check.required("xadvance");
            g.page = check.optional("page", 0);
            // 0x10FFFF is the highest Unicode code point. A glyph with id=-1 is therefore skipped
            // and logged like a malformed line.
            if (check.error().empty() && (id < 0 || id > 0x10FFFF)) check.fail("id out of range");
            if (check.error().empty()) glyphs_[static_cast<char32_t>(id)] = g;
        } else if (tag == "kerning") {
            int first = check.required("first");
            int second = check.required("second");
            int amount = check.required("amount");
            if (check.error().empty() && (first < 0 || first > 0x10FFFF || second < 0 || second > 0x10FFFF)) {
                check.fail("character out of range");
            }
            // The pair is packed into one key, first character in the upper 32 bits. For 'A' (65)
            // and 'V' (86) that is 0x0000004100000056. The widening must come before the shift,
            // which would be undefined on a 32-bit int.
            if (check.error().empty()) kerning_[(uint64_t(first) << 32) | uint32_t(second)] = amount;
        }
        // Other lines ("chars count", "kernings count", blank ones) carry nothing the font needs.

        if (!check.error().empty()) {
            if (++skipped <= kLoggedSkips) {
                log("bitmap font %s: line %zu skipped (%s)", path_.c_str(), lineNo, check.error().c_str());
            }
        }
    }
    // With 13 bad lines, 10 are logged singly and this line reports the other 3.
    if (skipped > kLoggedSkips) {
        log("bitmap font %s: %d more malformed lines skipped", path_.c_str(), skipped - kLoggedSkips);
    }
    if (!haveCommon) {
        log("cannot load bitmap font: %s (no usable \"common lineHeight\")", path_.c_str());
        return false;
    }
    // The size may be negative in the file and its magnitude counts: -32 gives 32. When it is 0 or
    // absent, the line height stands in, which is known to be positive here.
    nativeSize_ = infoSize != 0 ? std::fabs(static_cast<float>(infoSize)) : lineHeight_;
    return true;
}

}  // namespace engine
