/*
 * Turns action text such as "Repeat[MoveBy[1,2,3],4]" into engine actions by recursive descent.
 * parseActionText cleans the text and hands it to build, which looks the keyword up in a table and
 * passes the split arguments to its builder; builders with inner actions come back to build one
 * level deeper. Text that cannot be read yields null, which lists skip and wrappers pass on. Frame
 * animations share one cache, keyed by duration and description, and static initialisers register
 * the reader and the hooks that empty that cache.
 */
#include "framework/ActionLanguage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "core/Convert.h"
#include "core/ImageManager.h"
#include "core/IntrusivePtr.h"
#include "core/LogOnce.h"
#include "core/Singlton.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/nodes/ProgressActions.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/TextureCache.h"
#include "framework/ActionGameCamera.h"
#include "framework/ActionPlaySound.h"
#include "framework/ActionSetProperty.h"
#include "framework/ActionSpineAnimate.h"
#include "framework/ActionText.h"
#include "framework/Macros.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

// --- arguments ---

struct Args {
    std::vector<std::string> pieces;
    // Level of the call these arguments belong to. Inner calls are built at one more, and build
    // checks that against kMaxActionNesting.
    int depth = 0;

    // An overflowing number ("1e999") would reach the engine's actions as infinity, and their
    // time fractions as NaN.
    float f(size_t i) const {
        const float v = parseFloatSum(pieces, i);
        if (std::isfinite(v)) return v;
        log_once("action text: '%s' is not a finite number; 0 is used", s(i).c_str());
        return 0;
    }
    // A rate easing raises the time to the rate (or its inverse); a rate of 0 or less sends the
    // time to infinity at its ends, so it is taken as 1, the even pace.
    float rate(size_t i) const {
        const float r = f(i);
        if (r > 0) return r;
        log_once("action text: easing rate '%s' is not above 0; 1 is used", s(i).c_str());
        return 1;
    }
    int n(size_t i) const { return parseIntSum(pieces, i); }
    // An index past the end gives an empty string, so a builder may ask for arguments that the
    // text left out.
    std::string s(size_t i) const { return i < pieces.size() ? pieces[i] : std::string(); }
    // Takes up two arguments, x at i and y at i + 1, so the next one stands at i + 2: JumpTo has
    // its point at 1 and reads on at 3.
    engine::Vec2 point(size_t i) const { return engine::Vec2(f(i), f(i + 1)); }
    engine::Action* action(size_t i) const;
};

// Declared ahead because Args::action and build call each other.
engine::Action* build(const std::string& text, int depth);

engine::Action* Args::action(size_t i) const { return i < pieces.size() ? build(pieces[i], depth + 1) : nullptr; }

// The inner action of a repeat or an easing. One without duration would finish every iteration at
// once (a RepeatForever of it would run it every frame for ever), so the wrapper yields nothing.
engine::FiniteAction* wrapped(const Args& a, const char* keyword) {
    engine::Action* inner = a.action(0);
    // Passed on without a message from here: null is the normal result for text that builds
    // nothing.
    if (!inner) return nullptr;
    auto* finite = dynamic_cast<engine::FiniteAction*>(inner);
    // Written as a negated comparison so that a NaN duration is refused along with zero and
    // negative ones.
    if (!finite || !(finite->duration() > 0)) {
        log_once("action text: %s needs an inner action that takes time; '%s' yields nothing", keyword,
                 a.s(0).c_str());
        return nullptr;
    }
    return finite;
}

// The pieces that yield finite actions, in order.
std::vector<engine::Action*> finiteList(const Args& a) {
    std::vector<engine::Action*> list;
    for (size_t i = 0; i < a.pieces.size(); ++i) {
        engine::Action* action = a.action(i);
        // The cast of a null action is null too, so a piece that builds nothing is left out and
        // the rest of the list still runs.
        if (dynamic_cast<engine::FiniteAction*>(action)) list.push_back(action);
    }
    return list;
}

// --- frame animations ---

struct FrameList {
    std::vector<std::string> names;  // the frames to show
    // Also counts names whose frame was not found, so it can exceed names.size(). The delay and
    // the length limit both go by it.
    size_t written = 0;              // how many the description named
};

std::map<std::string, IntrusivePtr<engine::Animation>>& animationCache() {
    // Allocated on first use and never deleted: initialisers and reset hooks can use it in any
    // order, and no destructor runs at exit.
    static auto* cache = new std::map<std::string, IntrusivePtr<engine::Animation>>;
    return *cache;
}
// The animations hold frames of the sheets: the reset of the singletons lets them go.
[[maybe_unused]] const bool kJoinsTheReset = (addSingletonReset([] { animationCache().clear(); }), true);

// Position just past the key when the text has it at its first or second character, else npos.
size_t keyAtStart(const std::string& text, const std::string& key) {
    // Allows for an opening bracket before the key: in "[folder:ui/" the key is found at 1 and the
    // result is 8. A missing key gives npos, which is far above 1 and so falls to the second case.
    const size_t at = text.find(key);
    return at <= 1 ? at + key.size() : std::string::npos;
}

std::string withoutClosingBracket(std::string text) {
    // Takes off one bracket at most, the partner of the opening one that keyAtStart steps over.
    if (!text.empty() && text.back() == ']') text.pop_back();
    return text;
}

void addKnownFrame(FrameList& list, const std::string& name) {
    // Counted before the lookup: four names with one unknown leave written at 4 and names at 3.
    ++list.written;
    if (ImageManager::shared()->spriteFrame(name)) list.names.push_back(name);
}

bool full(const FrameList& list) {
    // Goes by the names written, not the frames found, so a long range of missing frames stops at
    // the limit too.
    if (list.written < kMaxAnimationFrames) return false;
    log_once("action text: a frame list is cut after %zu frames", kMaxAnimationFrames);
    return true;
}

// "indexes:walk.png,1:8,10": frames folder + walk + index + .png.
void indexedFrames(FrameList& list, const std::string& folder, const std::string& text) {
    std::vector<std::string> items;
    split(items, text, ',');
    if (items.empty()) return;
    const std::string& pattern = items.front();
    // The last dot, so that "a.b.png" splits into "a.b" and ".png".
    const size_t dot = pattern.rfind('.');
    if (dot == std::string::npos) {
        log_once("action text: frame pattern '%s' has no extension; no frames", pattern.c_str());
        return;
    }
    const std::string base = folder + pattern.substr(0, dot);
    const std::string ext = pattern.substr(dot);

    struct Range {
        long long from, to;
    };
    std::vector<Range> ranges;
    // Widest index as the text writes it, over all items. In "walk.png,1:8,10" the "10" makes it
    // 2, so the frames are walk01.png to walk08.png and then walk10.png.
    size_t width = 0;
    for (size_t i = 1; i < items.size(); ++i) {
        const std::string& item = items[i];
        const size_t colon = item.find(':');
        if (colon == std::string::npos) {
            width = std::max(width, item.size());
            // A single number becomes a range with equal ends, so one loop below serves both
            // forms.
            const long long v = strToInt(item);
            ranges.push_back({v, v});
        } else {
            const std::string a = item.substr(0, colon), b = item.substr(colon + 1);
            width = std::max({width, a.size(), b.size()});
            ranges.push_back({strToInt(a), strToInt(b)});
        }
    }
    // Wider than any int; a longer text is a typo, not a request for a wall of zeros.
    const int pad = static_cast<int>(std::min<size_t>(width, 12));
    // Room enough: the padding is at most 12 characters, and a long long with its sign takes at
    // most 20.
    char buffer[32];
    for (const Range& r : ranges) {
        // A range may run backwards: "8:5" gives 8, 7, 6, 5.
        const long long step = r.to >= r.from ? 1 : -1;
        for (long long i = r.from;; i += step) {
            if (full(list)) return;
            std::snprintf(buffer, sizeof buffer, "%0*lld", pad, i);
            addKnownFrame(list, base + buffer + ext);
            // Tested after the frame is added, so both ends are included and a range with equal
            // ends gives one frame.
            if (i == r.to) break;
        }
    }
}

FrameList framesOf(const std::string& description) {
    FrameList list;
    std::string rest = description;
    std::string folder;
    // The folder ends at the first comma and the rest is read as the frame list:
    // "[folder:ui/,frames:a.png,b.png]" leaves "frames:a.png,b.png]" and yields ui/a.png and
    // ui/b.png. Without a comma nothing is left and the list stays empty.
    if (size_t at = keyAtStart(rest, "folder:"); at != std::string::npos) {
        const size_t comma = rest.find(',', at);
        folder = rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    if (size_t at = keyAtStart(rest, "frames:"); at != std::string::npos) {
        std::vector<std::string> names;
        split(names, withoutClosingBracket(rest.substr(at)), ',');
        for (const std::string& name : names) {
            if (full(list)) break;
            addKnownFrame(list, folder + name);
        }
    } else if (size_t at = rest.find("indexes:"); at != std::string::npos) {
        // 8 is the length of "indexes:". Unlike the other two keys, this one is accepted anywhere
        // in the rest of the text.
        indexedFrames(list, folder, withoutClosingBracket(rest.substr(at + 8)));
    }
    return list;
}

// Every name counts in the delay, shown or not.
engine::Animation* animationOf(const std::vector<std::string>& names, size_t counted, float duration) {
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(names.size());
    for (const std::string& name : names) {
        if (engine::SpriteFrame* frame = ImageManager::shared()->spriteFrame(name)) {
            frames.push_back(frame);
        } else if (engine::Texture* texture = engine::TextureCache::shared().load(name)) {
            frames.push_back(engine::SpriteFrame::create(texture, engine::Rect(engine::Vec2::Zero, texture->contentSize())));
        }
    }
    // With a duration of 2 and four names counted, each frame gets 0.5; if one is missing, the
    // other three keep that pace and the run lasts 1.5. An empty list gives 0 instead of a
    // division by zero.
    const float delay = counted > 0 ? duration / static_cast<float>(counted) : 0.0f;
    return engine::Animation::create(frames, delay);
}

engine::Action* animate(float duration, const std::string& description) {
    // The duration is part of the key because the stored animation already has its delay worked
    // out; the same frames at another pace need their own entry.
    const std::string key = toStr<float>(duration) + description;
    auto& cache = animationCache();
    // Each hit gets a clone, so changes made to it do not reach the stored animation.
    if (auto it = cache.find(key); it != cache.end()) return engine::Animate::create(it->second->clone());
    const FrameList list = framesOf(description);
    engine::Animation* animation = animationOf(list.names, list.written, duration);
    // An empty frame list is stored as well, so the same text is not searched again until the
    // cache is cleared.
    cache.emplace(key, animation);
    return engine::Animate::create(animation);
}

// --- keywords ---

using Builder = engine::Action* (*)(const Args&);

// The first argument names the property and the others are joined with 'x' into one value: "size",
// "10", "20" sets size to "10x20".
engine::Action* setProperty(const Args& a) {
    std::string value;
    for (size_t i = 1; i < a.pieces.size(); ++i) {
        if (i > 1) value += 'x';
        value += a.pieces[i];
    }
    return engine::create<ActionSetProperty>(a.s(0), value);
}

// Out-of-range opacities stop at the ends: 300 becomes 255 and -5 becomes 0.
uint8_t opacity(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
// Colour channels keep their low eight bits, so they wrap where opacity clamps: 300 becomes 44 and
// -1 becomes 255.
uint8_t channel(int v) { return static_cast<uint8_t>(v & 0xff); }
// Signed, because TintBy can lower a channel as well as raise it.
int16_t delta(int v) { return static_cast<int16_t>(v); }

// Maps each keyword to a function that reads its arguments by position, so the order of the
// indexes below is the order callers write them in. The keyword must match exactly, case included.
// To add an action, add an entry; build needs no change.
const std::unordered_map<std::string, Builder>& builders() {
    static const auto* table = new std::unordered_map<std::string, Builder>{
        {"Sequence", [](const Args& a) -> engine::Action* { return engine::Sequence::create(finiteList(a)); }},
        {"Spawn", [](const Args& a) -> engine::Action* { return engine::Spawn::create(finiteList(a)); }},
        {"DelayTime", [](const Args& a) -> engine::Action* { return engine::DelayTime::create(a.f(0)); }},
        {"ScaleTo", [](const Args& a) -> engine::Action* { return engine::ScaleTo::create(a.f(0), a.f(1), a.f(2)); }},
        {"ScaleBy", [](const Args& a) -> engine::Action* { return engine::ScaleBy::create(a.f(0), a.f(1), a.f(2)); }},
        {"SkewTo", [](const Args& a) -> engine::Action* { return engine::SkewTo::create(a.f(0), a.f(1), a.f(2)); }},
        {"SkewBy", [](const Args& a) -> engine::Action* { return engine::SkewBy::create(a.f(0), a.f(1), a.f(2)); }},
        {"MoveTo", [](const Args& a) -> engine::Action* { return engine::MoveTo::create(a.f(0), a.point(1)); }},
        {"MoveBy", [](const Args& a) -> engine::Action* { return engine::MoveBy::create(a.f(0), a.point(1)); }},
        {"RotateTo", [](const Args& a) -> engine::Action* { return engine::RotateTo::create(a.f(0), a.f(1)); }},
        {"RotateBy", [](const Args& a) -> engine::Action* { return engine::RotateBy::create(a.f(0), a.f(1)); }},
        {"JumpTo",
         [](const Args& a) -> engine::Action* { return engine::JumpTo::create(a.f(0), a.point(1), a.f(3), a.n(4)); }},
        {"JumpBy",
         [](const Args& a) -> engine::Action* { return engine::JumpBy::create(a.f(0), a.point(1), a.f(3), a.n(4)); }},
        {"Blink", [](const Args& a) -> engine::Action* { return engine::Blink::create(a.f(0), a.n(1)); }},
        {"FadeTo", [](const Args& a) -> engine::Action* { return engine::FadeTo::create(a.f(0), opacity(a.n(1))); }},
        {"FadeIn", [](const Args& a) -> engine::Action* { return engine::FadeIn::create(a.f(0)); }},
        {"FadeOut", [](const Args& a) -> engine::Action* { return engine::FadeOut::create(a.f(0)); }},
        {"TintTo",
         [](const Args& a) -> engine::Action* {
             return engine::TintTo::create(a.f(0), channel(a.n(1)), channel(a.n(2)), channel(a.n(3)));
         }},
        {"TintBy",
         [](const Args& a) -> engine::Action* {
             return engine::TintBy::create(a.f(0), delta(a.n(1)), delta(a.n(2)), delta(a.n(3)));
         }},
        {"RepeatForever",
         [](const Args& a) -> engine::Action* {
             engine::FiniteAction* inner = wrapped(a, "RepeatForever");
             // A refused inner action makes the whole wrapper null, so an enclosing Sequence or
             // Spawn leaves it out.
             return inner ? engine::RepeatForever::create(inner) : nullptr;
         }},
        {"Repeat",
         [](const Args& a) -> engine::Action* {
             engine::FiniteAction* inner = wrapped(a, "Repeat");
             // A negative count is raised to 0 before the cast; as an unsigned, -1 would become
             // 4294967295 repeats.
             return inner ? engine::Repeat::create(inner, static_cast<unsigned>(std::max(0, a.n(1)))) : nullptr;
         }},
        {"EaseIn",
         [](const Args& a) -> engine::Action* {
             engine::FiniteAction* inner = wrapped(a, "EaseIn");
             // The rate goes through rate() and not f(), so a missing or zero number cannot reach
             // the easing.
             return inner ? engine::EaseIn::create(inner, a.rate(1)) : nullptr;
         }},
        {"EaseOut",
         [](const Args& a) -> engine::Action* {
             engine::FiniteAction* inner = wrapped(a, "EaseOut");
             return inner ? engine::EaseOut::create(inner, a.rate(1)) : nullptr;
         }},
        {"EaseInOut",
         [](const Args& a) -> engine::Action* {
             engine::FiniteAction* inner = wrapped(a, "EaseInOut");
             return inner ? engine::EaseInOut::create(inner, a.rate(1)) : nullptr;
         }},
#define TDG_PLAIN_EASE(keyword, Class)                                  \
    {keyword, [](const Args& a) -> engine::Action* {                   \
         engine::FiniteAction* inner = wrapped(a, keyword);             \
         return inner ? engine::Class::create(inner) : nullptr;         \
     }}
        TDG_PLAIN_EASE("BounceIn", EaseBounceIn),
        TDG_PLAIN_EASE("BounceOut", EaseBounceOut),
        TDG_PLAIN_EASE("BounceInOut", EaseBounceInOut),
        TDG_PLAIN_EASE("BackIn", EaseBackIn),
        TDG_PLAIN_EASE("BackOut", EaseBackOut),
        TDG_PLAIN_EASE("BackInOut", EaseBackInOut),
        TDG_PLAIN_EASE("SineIn", EaseSineIn),
        TDG_PLAIN_EASE("SineOut", EaseSineOut),
        TDG_PLAIN_EASE("SineInOut", EaseSineInOut),
#undef TDG_PLAIN_EASE
        {"Bezier",
         [](const Args& a) -> engine::Action* {
             engine::FiniteAction* inner = wrapped(a, "Bezier");
             return inner ? engine::EaseBezier::create(inner, a.f(1), a.f(2), a.f(3), a.f(4)) : nullptr;
         }},
        {"Animate", [](const Args& a) -> engine::Action* { return animate(a.f(0), a.s(1)); }},
        {"RemoveSelf", [](const Args&) -> engine::Action* { return engine::RemoveSelf::create(true); }},
        {"Text",
         [](const Args& a) -> engine::Action* {
             return engine::create<ActionText>(a.f(0), a.f(1), true, a.s(2), a.s(3));
         }},
        {"Show", [](const Args&) -> engine::Action* { return engine::Show::create(); }},
        {"Hide", [](const Args&) -> engine::Action* { return engine::Hide::create(); }},
        {"SetProperty", setProperty},
        {"GameCamera",
         [](const Args& a) -> engine::Action* {
             // Duration and target scale come first, then the point's x and y as the third and
             // fourth arguments.
             return engine::create<ActionGameCamera>(a.f(0), a.f(1), a.point(2));
         }},
        {"SpineAnimate",
         [](const Args& a) -> engine::Action* { return engine::create<ActionSpineAnimate>(a.s(0), a.s(1)); }},
        {"ProgressTo", [](const Args& a) -> engine::Action* { return engine::ProgressTo::create(a.f(0), a.f(1)); }},
        {"ProgressFromTo",
         [](const Args& a) -> engine::Action* { return engine::ProgressFromTo::create(a.f(0), a.f(1), a.f(2)); }},
        {"PlaySound", [](const Args& a) -> engine::Action* { return engine::create<ActionPlaySound>(a.s(0)); }},
    };
    return *table;
}

// One call of a cleaned text: the keyword before the first '[', the arguments up to the ']' that
// closes it (the end of the text when none does); anything after that is ignored.
engine::Action* build(const std::string& text, int depth) {
    // Checked before anything is read, so the text's nesting cannot drive the recursion without
    // bound. The outermost call is at depth 0, and depth kMaxActionNesting itself is still built.
    if (depth > kMaxActionNesting) {
        log_once("action text: nested deeper than %d; the inner part yields nothing", kMaxActionNesting);
        return nullptr;
    }
    const size_t open = text.find('[');
    // The bracket is required even where there are no arguments: "RemoveSelf[]" builds an action,
    // "RemoveSelf" alone gives null.
    if (open == std::string::npos) return nullptr;
    auto it = builders().find(text.substr(0, open));
    // An unknown keyword gives null without a log line here.
    if (it == builders().end()) return nullptr;

    // Starts at 1 for the bracket already found. In "Repeat[MoveBy[1,2,3],4]" it rises to 2 at the
    // inner call, falls back to 1 after the 3, and reaches 0 at the last bracket.
    int brackets = 1;
    size_t close = open + 1;
    for (; close < text.size(); ++close) {
        if (text[close] == '[') ++brackets;
        else if (text[close] == ']' && --brackets == 0) break;
    }
    Args args;
    // When no bracket closes the call, close equals the text's size and the arguments run to the
    // end. An inner call has to come out of the split as one piece, since action() builds it from
    // a single piece.
    args.pieces = splitValueList(text.substr(open + 1, close - open - 1));
    args.depth = depth;
    return it->second(args);
}

// Removes whitespace everywhere, inside arguments too, so a string given to Text or a file name
// reaches its builder without spaces.
std::string withoutWhitespace(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') out += c;
    return out;
}

// The language is the loader's action reader; its cache must not keep sheets alive once the image
// manager unloads them.
[[maybe_unused]] const bool kInstalled = [] {
    xmlLoader::setActionReader(parseActionText);
    ImageManager::addUnloadListener(clearAnimationCache);
    return true;
}();

}  // namespace

IntrusivePtr<engine::Action> parseActionText(const std::string& text) {
    // Whitespace goes first, so Macros::parse sees the text without it; whitespace in what that
    // call returns is not removed here.
    return IntrusivePtr<engine::Action>(build(Macros::parse(withoutWhitespace(text)), 0));
}

engine::Animation* createAnimation(const std::vector<std::string>& frames, float duration) {
    // Counts every given name, so names that cannot be loaded still take their share of the
    // duration.
    return animationOf(frames, frames.size(), duration);
}

// Prefix and suffix are joined on as they stand, so a folder's slash and the extension's dot must
// be part of them.
engine::Animation* createAnimation(const std::string& prefix, const std::vector<std::string>& names,
                                   const std::string& suffix, float duration) {
    std::vector<std::string> frames;
    frames.reserve(names.size());
    for (const std::string& name : names) frames.push_back(prefix + name + suffix);
    return createAnimation(frames, duration);
}

engine::Animation* createAnimation(const std::string& prefix, int first, int last, const std::string& suffix,
                                   float duration) {
    std::vector<std::string> names;
    // With last below first the frames count down; equal ends give a single frame.
    const long long step = last >= first ? 1 : -1;
    for (long long i = first;; i += step) {
        // Checked before each name is added, so the list never grows past the limit. The duration
        // is then shared among the frames that were kept.
        if (names.size() == kMaxAnimationFrames) {
            log_once("createAnimation: %s%d..%d%s is cut after %zu frames", prefix.c_str(), first, last,
                     suffix.c_str(), kMaxAnimationFrames);
            break;
        }
        // Padded to the width of the longer end: 8 to 11 gives 08, 09, 10, 11.
        names.push_back(padFrameIndex(first, last, static_cast<int>(i)));
        if (i == last) break;
    }
    return createAnimation(prefix, names, suffix, duration);
}

std::string padFrameIndex(int first, int last, int index) {
    const size_t width = std::max(std::to_string(first).size(), std::to_string(last).size());
    std::string text = std::to_string(index);
    // Only shorter numbers are padded; the guard also keeps the unsigned subtraction from wrapping
    // when the index is wider than both ends.
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// Drops the cache's own references only; the next animate call with the same text looks its frames
// up again.
void clearAnimationCache() { animationCache().clear(); }

IntrusivePtr<engine::Action> xmlLoader::load_action_from_file(const std::string& path) {
    Document doc = loadDoc(path);
    // A document that did not load gives a null action, the same result as text that builds
    // nothing.
    if (!doc) return nullptr;
    // The action text is the "value" attribute of the document's first child; the child's own name
    // is not checked.
    return load_action(std::string(doc->first_child().attribute("value").value()));
}

}  // namespace game
