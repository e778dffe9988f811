// Properties by name and id: the property-name table and the setter.
//
// Each row of the setter names the node kinds it changes, tried in the order written; the first kind
// the node is wins. A node of none of them is left unchanged and the property still counts as
// handled, except where a row says otherwise ("not handled": the node's own NodeExt hook by name
// gets it). Kinds that live above this folder are recognised by their PropertyHooks interface.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Convert.h"
#include "core/CustomShadersCache.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "engine/base/Log.h"
#include "engine/menu/MenuItem.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "framework/ImageSetters.h"
#include "framework/NodeExt.h"
#include "framework/ParamCollection.h"
#include "framework/PropertyHooks.h"
#include "framework/PropertyIds.h"
#include "framework/PropertyTarget.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

using P = PropertyId;


// The names and ids of every booked property. Looked up for every attribute of every node file, by
// the attribute's own characters (no copy of the name): an open-addressed table of the names, rebuilt
// at each booking (bookings happen at start-up), probed with a hash computed in the same pass that
// finds the name's end.
struct PropertyBook {
    // Forward and reverse maps describe the same bookings. book() refuses a name or an id that is
    // already present, so each name has one id and each id one name.
    std::unordered_map<std::string, int> ids;
    std::unordered_map<int, std::string> names;

    // A slot with a null name is empty and ends a probe. Id 0 is refused by book(), so find() can
    // return 0 to mean "not booked".
    struct Slot {
        const char* name = nullptr;  // the key's characters in `ids`, which never move
        uint32_t hash = 0;
        uint32_t length = 0;
        int id = 0;
    };
    std::vector<Slot> slots;
    // One less than the slot count, which is a power of two, so `h & mask` gives a slot index
    // without a division.
    uint32_t mask = 0;
    // Counts accepted bookings only; a refused one leaves it unchanged. Callers read it through
    // propertyBookings().
    uint64_t bookings = 0;

    // One FNV-1a round. The cast to unsigned char matters: where char is signed, a byte above 127
    // would otherwise be sign-extended and change the upper bits, giving a different hash than
    // where char is unsigned. The multiplication wraps, which is defined for unsigned values.
    static uint32_t step(uint32_t h, char c) { return (h ^ static_cast<unsigned char>(c)) * 16777619u; }
    // Names are a few characters long: compared inline.
    static bool same(const char* a, const char* b, size_t n) {
        // Reads n characters from both sides, so the caller must have compared the lengths first,
        // as find() does.
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    // Shared with propertyNameHash(). A hash that starts from another seed would not match the
    // hashes stored in the slots.
    static constexpr uint32_t kSeed = 2166136261u;

    // The table is at least four times the number of names: 16 names fit 64 slots, while 17 need
    // 68 and so get 128. At most a quarter is filled, so there is an empty slot to stop every
    // probe loop. Keep that margin if the sizing changes; a full table would make the loops
    // endless.
    void rebuild() {
        uint32_t size = 64;
        while (size < ids.size() * 4) size *= 2;
        // Clears every slot as well as resizing, so the names are placed afresh and nothing from
        // the former layout stays behind.
        slots.assign(size, Slot{});
        mask = size - 1;
        for (const auto& [name, id] : ids) {
            uint32_t h = kSeed;
            for (char c : name) h = step(h, c);
            // Linear probing: a taken slot sends the name to the next one, and the mask wraps from
            // the last slot to the first. No comparison of names is needed here, since the keys of
            // a map are unique.
            uint32_t i = h & mask;
            while (slots[i].name) i = (i + 1) & mask;
            slots[i] = Slot{name.c_str(), h, static_cast<uint32_t>(name.size()), id};
        }
    }

    // The hash must have been made with kSeed and step() over exactly these characters. Hash and
    // length are compared before the characters, so most mismatches cost two integer comparisons.
    // Returns 0 when the name is not booked.
    int find(const char* name, size_t length, uint32_t h) const {
        // Before the first booking there are no slots and the mask is 0, so the loop below would
        // read slot 0 of an empty vector.
        if (slots.empty()) return 0;
        // The first empty slot proves the name absent: names are placed by the same probe order
        // and are never removed, so no gap can open in front of a booked one.
        for (uint32_t i = h & mask; slots[i].name; i = (i + 1) & mask) {
            const Slot& s = slots[i];
            if (s.hash == h && s.length == length && same(s.name, name, length)) return s.id;
        }
        return 0;
    }
    // For a name that may lack a terminating NUL; its length comes from the view.
    int find(std::string_view name) const {
        uint32_t h = kSeed;
        for (char c : name) h = step(h, c);
        return find(name.data(), name.size(), h);
    }
    // A name that ends at its NUL: the hash and the length in one pass.
    int find(const char* name, size_t& length) const {
        // An empty name leaves the seed as its hash and a length of 0. It finds nothing, because
        // book() refuses empty names.
        uint32_t h = kSeed;
        const char* p = name;
        for (; *p; ++p) h = step(h, *p);
        length = static_cast<size_t>(p - name);
        return find(name, length, h);
    }

    // All checks come before the first change, so a refused booking leaves both maps, the slots
    // and the counter as they were. The result tells the caller whether the name was added.
    bool book(std::string_view name, int id) {
        // Ids start at 1 because find() uses 0 for "not booked". The log prints with a precision
        // because a string_view need not end in a NUL.
        if (name.empty() || id <= 0) {
            engine::log("xmlLoader: property '%.*s' cannot be booked with id %d (a name, and an id from 1); refused",
                        static_cast<int>(name.size()), name.data(), id);
            return false;
        }
        // Booking the same name again is refused even with the same id, so a repeated registration
        // returns false and logs.
        if (auto it = ids.find(std::string(name)); it != ids.end()) {
            engine::log("xmlLoader: property '%.*s' is booked already with id %d; its booking with id %d is refused",
                        static_cast<int>(name.size()), name.data(), it->second, id);
            return false;
        }
        // Two names for one id would leave propertyTypeToStr() without a single answer, so aliases
        // are not possible.
        if (auto it = names.find(id); it != names.end()) {
            engine::log("xmlLoader: property id %d is booked already for '%s'; the booking of '%.*s' is refused", id,
                        it->second.c_str(), static_cast<int>(name.size()), name.data());
            return false;
        }
        ids.emplace(std::string(name), id);
        names.emplace(id, std::string(name));
        // Has to follow the insertion into `ids`, since the slots point at the characters of that
        // map's keys, not at the caller's name.
        rebuild();
        ++bookings;
        return true;
    }
};

// The framework's own names, booked when the table is first used.
PropertyBook& propertyBook() {
    // Runs once, at the first use from anywhere. Outside bookings also come through here, so the
    // names below are in place before them and a clashing outside booking is the one refused. The
    // book is never deleted, so it can still be used while static objects are destroyed.
    static auto* book = [] {
        auto* b = new PropertyBook;
        // The spelling is what node files must use, and it is case-sensitive: "imageN" is booked,
        // "imagen" is not. A name listed here still needs a row in applyRow() or setNodeProperty()
        // to have an effect of its own.
        const std::pair<const char*, int> own[] = {
            {"type", P::Type}, {"pos", P::Pos}, {"x", P::X}, {"y", P::Y}, {"scale", P::Scale},
            {"rotation", P::Rotation}, {"strech", P::Strech}, {"size", P::Size}, {"visible", P::Visible},
            {"z", P::Z}, {"globalzorder", P::GlobalZOrder}, {"center", P::Center}, {"tag", P::Tag},
            {"cascadecolor", P::CascadeColor}, {"cascadeopacity", P::CascadeOpacity}, {"name", P::Name},
            {"image", P::Image}, {"blending", P::Blending}, {"textureparameter", P::TextureParameter},
            {"texturerect", P::TextureRect}, {"opacity", P::Opacity}, {"color", P::Color},
            {"animation", P::Animation}, {"imageN", P::ImageN}, {"imageS", P::ImageS}, {"imageD", P::ImageD},
            {"text", P::Text}, {"font", P::Font}, {"fontttf", P::FontTtf}, {"fontsize", P::FontSize},
            {"textwidth", P::TextWidth}, {"textalign", P::TextAlign}, {"linespace", P::LineSpace},
            {"enableshadow", P::EnableShadow}, {"disableshadow", P::DisableShadow},
            {"enableoutline", P::EnableOutline}, {"enableglow", P::EnableGlow}, {"callback", P::Callback},
            {"enabled", P::Enabled}, {"scale_effect", P::ScaleEffect}, {"sound", P::Sound}, {"path", P::Path},
            {"template", P::Template}, {"cols", P::Cols}, {"alignstartpos", P::AlignStartPos},
            {"gridsize", P::GridSize}, {"scissorrect", P::ScissorRect}, {"scissorenabled", P::ScissorEnabled},
            {"scrollenabled", P::ScrollEnabled}, {"allowscrollbyx", P::AllowScrollByX},
            {"allowscrollbyy", P::AllowScrollByY}, {"mousescrollenabled", P::MouseScrollEnabled},
            {"mousescrollspeed", P::MouseScrollSpeed}, {"progresstype", P::ProgressType},
            {"percent", P::Percent}, {"midpoint", P::Midpoint}, {"barchangerate", P::BarChangeRate},
            {"useblur", P::UseBlur}, {"progressimage", P::ProgressImage}, {"shaderprogram", P::ShaderProgram},
            {"clip", P::Clip}, {"layout", P::Layout}, {"do_layout", P::DoLayout}, {"direction", P::Direction},
            {"inner_pos", P::InnerPos}, {"inner_size", P::InnerSize}, {"inertiascroll", P::InertiaScroll},
            {"bounce", P::Bounce}, {"scrollbarwidth", P::ScrollBarWidth}, {"scrollbarcolor", P::ScrollBarColor},
            {"scrollbarcolor4", P::ScrollBarColor4}, {"scrollbarautohide", P::ScrollBarAutoHide},
            {"swallow_touches", P::SwallowTouches}, {"stencil_mask", P::StencilMask},
            {"alpha_threshold", P::AlphaThreshold}, {"place_holder", P::PlaceHolder},
            {"place_holder_color", P::PlaceHolderColor}, {"font_color", P::FontColor},
            {"cursor_enabled", P::CursorEnabled},
        };
        // The result is not looked at: a duplicate in the list above would show up only in the
        // log, with the earlier entry kept.
        for (const auto& [name, id] : own) b->book(name, id);
        return b;
    }();
    return *book;
}

// The label that effects apply to: a label itself, or the one a text widget draws with.
engine::Label* effectLabel(PropertyTarget& tg) {
    // A null result means the node has no such label, and the effect rows then do nothing.
    if (auto* label = tg.label()) return label;
    if (auto* text = tg.widgetText()) return text->virtualRenderer();
    return nullptr;
}

// Truncation toward zero that a value from a file cannot push out of the int range.
int truncToInt(float value) {
    // NaN compares false with both limits, so without this test it would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    // INT_MAX is not exact as a float: it rounds up to 2147483648, one too many for an int. The
    // comparison therefore has to include equality; the next float below, 2147483520, fits.
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    // INT_MIN is a power of two and exact as a float, so it can be compared directly.
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    // Only values that fit get here: 49.9 gives 49 and -1.5 gives -1.
    return static_cast<int>(value);
}

// Looks the text up first and expands macros second, so a macro inside the localised text is
// expanded too. applyProperty() works on the raw value earlier and cannot see that text.
std::string localised(const std::string& key) {
    std::string text = localisePropertyText(key);
    std::string expanded;
    // A text without a macro is handed on as it is, not copied.
    if (&Macros::parse(text, expanded) == &text) return text;
    return expanded;
}

// Exact, lower-case words only. Whatever is neither "left" nor "center", an empty value included,
// means right.
engine::TextHAlign textAlign(const std::string& v) {
    if (v == "left") return engine::TextHAlign::Left;
    if (v == "center") return engine::TextHAlign::Center;
    return engine::TextHAlign::Right;
}

// Only the first letter decides, so "v" and "vertical" mean the same. An empty value is turned
// into a NUL before the switch, because front() on an empty string is undefined; it ends up as
// Absolute.
engine::ui::Layout::Type layoutType(const std::string& v) {
    switch (v.empty() ? '\0' : v.front()) {
        case 'v': return engine::ui::Layout::Type::Vertical;
        case 'h': return engine::ui::Layout::Type::Horizontal;
        case 'r': return engine::ui::Layout::Type::Relative;
        default: return engine::ui::Layout::Type::Absolute;
    }
}

// A button image by frame name or file, with the insets of a listed image.
void setButtonImage(engine::ui::Button* button, const std::string& name,
                    void (engine::ui::Button::*load)(const std::string&, engine::ui::TextureSource)) {
    // The member pointer lets one function serve the normal, pressed and disabled images. The
    // lambdas borrow the arguments by reference, so they are valid only while this call runs. A
    // frame is loaded under the given name, a file under the path that setImage() passes in.
    setImage(
        name, [&](engine::SpriteFrame*) { (button->*load)(name, engine::ui::TextureSource::Frame); },
        [&](const std::string& file) { (button->*load)(file, engine::ui::TextureSource::File); },
        [&](const engine::Rect& rect) { xmlLoader::check9Scale(button, name, rect); });
}

// --- rows by group; each returns whether the property counts as handled ---

bool setNodeProperty(PropertyTarget& tg, int id, const std::string& v) {
    // These rows need no more than the basic node, so no kind is tested first. Only stretching and
    // the two cascade rows look for something extra.
    engine::Node* node = tg.node();
    switch (id) {
        case P::Type:  // type: the loader has used it already
            return true;
        case P::Pos: node->setPosition(strToPoint(v)); return true;
        case P::X: node->setPositionX(strToFloat(v)); return true;
        case P::Y: node->setPositionY(strToFloat(v)); return true;
        case P::Scale:
            // An 'x' anywhere makes the value a pair, one factor per axis: "2x0.5" doubles the
            // width and halves the height. Without it, "2" scales both axes alike.
            if (v.find('x') != std::string::npos) {
                engine::Vec2 s = strToPoint(v);
                node->setScale(s.x, s.y);
            } else {
                node->setScale(strToFloat(v));
            }
            return true;
        case P::Rotation: node->setRotation(strToFloat(v)); return true;
        case P::Strech: {
            Strech strech = strToStrech(v);
            // The node is stretched at once. A node with a stretch receiver is also handed the
            // parsed value itself.
            strechNode(node, strech);
            if (auto* receiver = tg.stretchReceiver()) receiver->setStretch(strech);
            return true;
        }
        case P::Size: node->setContentSize(strToSize(v)); return true;
        case P::Visible: node->setVisible(strToBool(v)); return true;
        case P::Z: node->setLocalZOrder(strToInt(v)); return true;
        // The value passes through an int, so only whole numbers can be set although the node
        // takes a float.
        case P::GlobalZOrder: node->setGlobalZOrder(static_cast<float>(strToInt(v))); return true;
        case P::Center: node->setAnchorPoint(strToPoint(v)); return true;
        case P::Tag: node->setTag(strToInt(v)); return true;
        case P::CascadeColor:
            node->setCascadeColorEnabled(strToBool(v));
            // The content of a scroll view sits in its inner container. Both get the flag, so that
            // the cascade is not cut off between the view and its content.
            if (auto* view = tg.scrollView()) view->innerContainer()->setCascadeColorEnabled(strToBool(v));
            return true;
        case P::CascadeOpacity:
            node->setCascadeOpacityEnabled(strToBool(v));
            if (auto* view = tg.scrollView())
                view->innerContainer()->setCascadeOpacityEnabled(strToBool(v));
            return true;
        case P::Name: node->setName(v); return true;
        // "opacity" keeps the low 8 bits: 256 reads as 0.
        case P::Opacity: node->setOpacity(static_cast<uint8_t>(strToInt(v) & 0xff)); return true;
        case P::Color: node->setColor(strToColor3B(v)); return true;
        case P::Animation:
            // load_action() returns null when no action reader is installed. The property still
            // counts as handled then, and the node just runs nothing.
            if (IntrusivePtr<engine::Action> action = xmlLoader::load_action(v)) node->runAction(action.get());
            return true;
        // "default" and "grayscale" are reserved words for library programs, so a custom shader
        // cannot be reached under either name. If no program comes back, the node keeps the one it
        // has and the failure is logged.
        case P::ShaderProgram: {
            IntrusivePtr<engine::ShaderProgram> program;
            if (v == "default") program = engine::ShaderLibrary::standard();
            else if (v == "grayscale") program = engine::ShaderLibrary::grayscale();
            else program = CustomShadersCache::shared()->program(v);
            if (program) node->setShaderProgram(program.get());
            else engine::log("cannot create GL shader program by name or path: [%s]", v.c_str());
            return true;
        }
        default:
            // Reached for ids without a row as well. applyAttribute() then offers the property to
            // the node's own hook by name.
            return false;
    }
}

bool setImageProperty(PropertyTarget& tg, int id, const std::string& v) {
    switch (id) {
        case P::Image:
            if (auto* sprite = tg.sprite()) {
                setTexture(sprite, v);
            } else if (auto* timer = tg.progressTimer()) {
                // The timer keeps its current sprite when the image yields none.
                if (IntrusivePtr<engine::Sprite> sprite = ImageManager::sprite(v)) timer->setSprite(sprite.get());
            } else if (auto* slider = tg.slider()) {
                slider->setBarTexture(v);
            } else if (auto* view = tg.imageView()) {
                // Only the frame and file callbacks are passed, so unlike the buttons an image
                // view gets no insets here.
                setImage(
                    v, [&](engine::SpriteFrame*) { view->loadTexture(v, engine::ui::TextureSource::Frame); },
                    [&](const std::string& file) { view->loadTexture(file, engine::ui::TextureSource::File); });
            }
            return true;
        case P::Blending:
            if (auto* sprite = tg.sprite()) {
                sprite->setBlendFunc(strToBlendFunc(v));
            } else if (auto* timer = tg.progressTimer()) {
                // A progress timer is blended through its sprite. While it has none the value is
                // dropped, so on such a node "image" has to be applied before "blending".
                if (timer->sprite()) timer->sprite()->setBlendFunc(strToBlendFunc(v));
            }
            return true;
        case P::TextureParameter:
            // "repeat" is the only value with an effect, and the sprite must already have a
            // texture; otherwise the row changes nothing.
            if (auto* sprite = tg.sprite(); sprite && v == "repeat" && sprite->texture()) {
                engine::TexParams params;
                params.minFilter = engine::MinFilter::Nearest;
                params.magFilter = engine::MagFilter::Nearest;
                params.wrapS = engine::Wrap::Repeat;
                params.wrapT = engine::Wrap::Repeat;
                // The parameters are set on the texture, not on the sprite, so other sprites that
                // draw with the same texture change with it.
                sprite->texture()->setTexParameters(params);
            }
            return true;
        case P::TextureRect:
            if (auto* sprite = tg.sprite()) sprite->setTextureRect(strToRect(v));
            return true;
        case P::StencilMask:
            if (auto* clip = tg.clippingNode()) {
                // A mask image that cannot be turned into a sprite leaves the former stencil in
                // place.
                if (IntrusivePtr<engine::Sprite> stencil = ImageManager::sprite(v)) clip->setStencil(stencil.get());
            }
            return true;
        case P::AlphaThreshold:
            if (auto* clip = tg.clippingNode()) clip->setAlphaThreshold(strToFloat(v));
            return true;
        default:
            return false;
    }
}

bool setTextProperty(PropertyTarget& tg, int id, const std::string& v) {
    switch (id) {
        case P::Text: {
            // Localised before the kind is known, so every kind of node shows the same final text.
            const std::string t = localised(v);
            if (tg.item()) tg.item()->setText(t);
            else if (tg.gameTextLabel()) tg.gameTextLabel()->setString(t);
            else if (tg.button()) tg.button()->setTitleText(t);
            else if (tg.widgetText()) tg.widgetText()->setString(t);
            return true;
        }
        case P::Font:
            // A label needs both its engine side and its text interface here; with only one of
            // them the later kinds are tried. The order of kinds differs from row to row, so a
            // node that is several of them at once may be served differently by "font" and
            // "fontttf".
            if (tg.gameTextLabel() && tg.text()) {
                // The suffix is looked for anywhere in the name and in lower case, ".ttf" before
                // ".fnt". A name with neither, such as "Arial" or "Title.TTF", is taken as a
                // system font.
                if (v.find(".ttf") != std::string::npos) tg.text()->setTTFFontName(v);
                else if (v.find(".fnt") != std::string::npos) tg.gameTextLabel()->setBMFontFilePath(v, engine::Vec2::Zero, 0);
                else tg.text()->setSystemFontName(v);
            } else if (tg.item()) {
                tg.item()->setFont(v);
            } else if (tg.editBox()) {
                tg.editBox()->setFontName(v);
            } else if (tg.button()) {
                tg.button()->setTitleFontName(v);
            } else if (tg.textField()) {
                tg.textField()->setFontName(v);
            } else if (tg.widgetText()) {
                tg.widgetText()->setFontName(v);
            }
            return true;
        case P::FontTtf:
            // The name is passed on as a TrueType font without looking at its suffix.
            if (tg.gameTextLabel() && tg.text()) tg.text()->setTTFFontName(v);
            else if (tg.button()) tg.button()->setTitleFontName(v);
            else if (tg.item()) tg.item()->setTtfFontName(v);
            else if (tg.textField()) tg.textField()->setFontName(v);
            else if (tg.editBox()) tg.editBox()->setFontName(v);
            else if (tg.widgetText()) tg.widgetText()->setFontName(v);
            return true;
        case P::FontSize: {
            // Only the label's setter takes an unsigned size, so only there is the value raised to
            // 0: "-5" becomes 0 for a label, while the other kinds receive -5.
            const int size = strToInt(v);
            // A negative size from a file would wrap to an enormous unsigned one.
            if (tg.gameTextLabel() && tg.text()) tg.text()->setFontSize(static_cast<unsigned>(std::max(size, 0)));
            else if (tg.item()) tg.item()->setSystemFontSize(size);
            else if (tg.button()) tg.button()->setTitleFontSize(static_cast<float>(size));
            else if (tg.textField()) tg.textField()->setFontSize(static_cast<float>(size));
            else if (tg.editBox()) tg.editBox()->setFontSize(static_cast<float>(size));
            else if (tg.widgetText()) tg.widgetText()->setFontSize(static_cast<float>(size));
            return true;
        }
        case P::TextWidth: {
            const float width = strToFloat(v);
            if (tg.gameTextLabel() && tg.text()) {
                tg.text()->setWidth(width);
            } else if (tg.button()) {
                // The setter takes width and height together, so the current height is read back
                // to change only the width. A button without a title label is left alone.
                if (engine::Label* title = tg.button()->titleLabel()) title->setDimensions(width, title->dimensions().height);
            } else if (tg.widgetText()) {
                // The area height is carried over from the label the widget draws with; without
                // such a label it is set to 0.
                engine::Label* label = tg.widgetText()->virtualRenderer();
                tg.widgetText()->setTextAreaSize(engine::Size(width, label ? label->dimensions().height : 0));
            }
            return true;
        }
        case P::TextAlign:
            // Both alignments are set in one call, so the label's vertical one is read back and
            // passed through unchanged.
            if (tg.gameTextLabel()) tg.gameTextLabel()->setAlignment(textAlign(v), tg.gameTextLabel()->verticalAlignment());
            else if (tg.widgetText()) tg.widgetText()->setTextHorizontalAlignment(textAlign(v));
            return true;
        case P::LineSpace:
            if (tg.gameTextLabel()) {
                tg.gameTextLabel()->setLineSpacing(strToFloat(v));
            } else if (tg.button()) {
                if (engine::Label* title = tg.button()->titleLabel()) title->setLineSpacing(strToFloat(v));
            }
            return true;
        case P::EnableShadow:
            if (engine::Label* label = effectLabel(tg)) {
                // The value holds named parameters, and each one left out falls back to its
                // default. Naming only a colour gives a shadow with the offset "2x-2" and a blur
                // radius of 0.
                ParamCollection params(v);
                label->enableShadow(strToColor4B(params.get("color", "000000FF")),
                                    strToSize(params.get("offset", "2x-2")), strToInt(params.get("blurradius", "0")));
            }
            return true;
        case P::DisableShadow:
            if (tg.gameTextLabel()) tg.gameTextLabel()->disableEffect(engine::Label::Effect::Shadow);
            return true;
        case P::EnableOutline:
            if (engine::Label* label = effectLabel(tg)) {
                // Named parameters again; without "width" the outline is 1 wide.
                ParamCollection params(v);
                label->enableOutline(strToColor4B(params.get("color", "000000FF")), strToInt(params.get("width", "1")));
            }
            return true;
        case P::EnableGlow:
            // The whole value is the colour here, not a list of named parameters as for shadow and
            // outline.
            if (tg.gameTextLabel()) tg.gameTextLabel()->enableGlow(strToColor4B(v));
            return true;
        default:
            return false;
    }
}

// Callbacks: the innermost object being loaded that knows the description answers. Only a
// non-empty callable is installed, once; when nobody answers, the node keeps what it had.
bool setCallbackProperty(PropertyTarget& tg, const std::string& v) {
    // Nodes that cannot hold a callback leave before the lookup, so no object is asked on their
    // behalf.
    if (!tg.item() && !tg.slider() && !tg.button()) return true;
    const auto& stack = xmlLoader::directories();
    // The stack is walked from its back, so the entry added last is asked first and an outer one
    // answers only if those inside it do not.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        NodeExt::MenuCallback callback = (*it)->get_callback_by_description(v);
        // An empty callable means "not mine", and the search goes on outward.
        if (!callback) continue;
        if (tg.item()) tg.item()->setCallback(callback);
        else if (tg.slider()) tg.slider()->setCallback(callback);
        else tg.button()->addClickEventListener(callback);
        return true;
    }
    // Handled even without an answer, so an unknown description is neither offered to the hook by
    // name nor logged here.
    return true;
}

bool setControlProperty(PropertyTarget& tg, int id, const std::string& v) {
    switch (id) {
        // For an edit box this sets the box up again with its current content size and the new
        // background, so a "size" applied earlier is the one used. The explicit engine::Size
        // passes a separate copy of that size.
        case P::ImageN:
            if (tg.item()) tg.item()->setImageNormal(v);
            else if (tg.slider()) tg.slider()->setSlidBallTextureNormal(v);
            else if (tg.editBox()) tg.editBox()->initWithSizeAndBackground(engine::Size(tg.editBox()->contentSize()), v);
            else if (tg.button()) setButtonImage(tg.button(), v, &engine::ui::Button::loadTextureNormal);
            return true;
        case P::ImageS:
            // Edit boxes have no selected or disabled image here; on them both properties count as
            // handled and change nothing.
            if (tg.item()) tg.item()->setImageSelected(v);
            else if (tg.slider()) tg.slider()->setSlidBallTexturePressed(v);
            else if (tg.button()) setButtonImage(tg.button(), v, &engine::ui::Button::loadTexturePressed);
            return true;
        case P::ImageD:
            if (tg.item()) tg.item()->setImageDisabled(v);
            else if (tg.slider()) tg.slider()->setSlidBallTextureDisabled(v);
            else if (tg.button()) setButtonImage(tg.button(), v, &engine::ui::Button::loadTextureDisabled);
            return true;
        case P::Callback:
            return setCallbackProperty(tg, v);
        case P::Enabled:
            if (engine::MenuItem* menuItem = tg.gameMenuItem()) {
                menuItem->setEnabled(strToBool(v));
            } else if (engine::ui::Slider* gs = tg.gameSlider()) {
                gs->setEnabled(strToBool(v));
            } else if (tg.button()) {
                tg.button()->setEnabled(strToBool(v));
            } else {
                // Other kinds are not handled, so a node class can give "enabled" its own meaning
                // through its hook by name.
                return false;
            }
            return true;
        case P::ScaleEffect: {
            const bool on = strToBool(v);
            if (tg.item()) {
                tg.item()->setScaleEffect(on);
            } else if (tg.button()) {
                // Zoom scale and pressed action are switched together. Turning the effect off also
                // puts the zoom scale back to 0, so nothing of it stays on the button.
                tg.button()->setZoomScale(on ? -0.1f : 0.f);
                tg.button()->setPressedActionEnabled(on);
            }
            return true;
        }
        case P::Sound:
            if (tg.item()) tg.item()->setSound(v);
            return true;
        case P::Percent:
            // A timer takes the fraction, while a slider takes whole percents: "49.9" sets 49.9 on
            // the one and 49 on the other. On any other node the property is not handled and goes
            // to the hook by name.
            if (auto* timer = tg.progressTimer()) timer->setPercentage(strToFloat(v));
            else if (engine::ui::Slider* gs = tg.gameSlider()) gs->setPercent(truncToInt(strToFloat(v)));
            else return false;
            return true;
        case P::ProgressImage:
            if (tg.slider()) tg.slider()->setProgressBarTexture(v);
            return true;
        case P::SwallowTouches:
            if (tg.button()) tg.button()->setSwallowTouches(strToBool(v));
            else if (auto* view = tg.scrollView()) view->setSwallowTouches(strToBool(v));
            return true;
        default:
            return false;
    }
}

bool setProgressProperty(PropertyTarget& tg, int id, const std::string& v) {
    auto* timer = tg.progressTimer();
    // False rather than true, so a node that is no progress timer can still take these names in
    // its own hook.
    if (!timer) return false;
    switch (id) {
        case P::ProgressType:
            // Any word other than "radial", an empty value included, selects the bar.
            timer->setType(v == "radial" ? engine::ProgressTimer::Type::Radial : engine::ProgressTimer::Type::Bar);
            return true;
        case P::Midpoint: timer->setMidpoint(strToPoint(v)); return true;
        case P::BarChangeRate: timer->setBarChangeRate(strToPoint(v)); return true;
        default: return false;
    }
}

bool setScrollMenuProperty(PropertyTarget& tg, int id, const std::string& v) {
    auto* menu = tg.scrollMenu();
    // Unlike the progress rows, these count as handled on other nodes, so "cols" on a plain node
    // is ignored without reaching the hook by name.
    if (!menu) return true;
    switch (id) {
        case P::Cols: menu->setAlignedColums(strToInt(v)); break;
        case P::AlignStartPos: menu->setAlignedStartPosition(strToPoint(v)); break;
        case P::GridSize: menu->setGrisSize(strToSize(v)); break;
        case P::ScissorRect: {
            const engine::Rect rect = strToRect(v);
            menu->setScissorRect(rect);
            // The scissor area follows only the size of the rectangle, not its origin. A menu
            // without an area just keeps the rectangle.
            if (engine::Node* area = menu->getScissorArea()) area->setContentSize(rect.size);
            break;
        }
        case P::ScissorEnabled: menu->setScissorEnabled(strToBool(v)); break;
        case P::ScrollEnabled: menu->setScrollEnabled(strToBool(v)); break;
        case P::AllowScrollByX: menu->setAllowScrollByX(strToBool(v)); break;
        case P::AllowScrollByY: menu->setAllowScrollByY(strToBool(v)); break;
        case P::MouseScrollEnabled: menu->setMouseScrollEnabled(strToBool(v)); break;
        case P::MouseScrollSpeed: menu->setMouseScrollSpeed(strToFloat(v)); break;
        default: break;
    }
    return true;
}

// Lays the layout out; "auto_size" then fits the stacking dimension to the last widget child.
void doLayout(engine::ui::Layout* layout, const std::string& v) {
    // Has to come first: the boundaries read below are those the children have after being laid
    // out.
    layout->doLayout();
    // back() on an empty list is undefined, so a layout without children stops here and keeps its
    // size.
    if (v != "auto_size" || layout->children().empty()) return;
    // "Last" means last in the child list, whatever its place on screen. If that child is not a
    // widget it has no boundaries to read, and the size stays as it is.
    auto* last = dynamic_cast<engine::ui::Widget*>(layout->children().back());
    if (!last) return;
    engine::Size size = layout->contentSize();
    // Only the stacking dimension changes. In a row, a last child whose right edge is at 300 gives
    // a width of 300. In a column the children run downward from 0, so a bottom edge at -120 gives
    // a height of 120. The other layout types have no stacking dimension and return.
    if (layout->layoutType() == engine::ui::Layout::Type::Horizontal) size.width = last->rightBoundary();
    else if (layout->layoutType() == engine::ui::Layout::Type::Vertical) size.height = -last->bottomBoundary();
    else return;
    layout->setContentSize(size);
}

bool setLayoutProperty(PropertyTarget& tg, int id, const std::string& v) {
    // Taken out first because it depends on the blur interface; the rows below look for a layout
    // or a scroll view.
    if (id == P::UseBlur) {
        if (auto* blur = tg.blur()) blur->setIsUseBlur(strToBool(v));
        return true;
    }
    auto* layout = tg.layout();
    auto* view = tg.scrollView();
    switch (id) {
        case P::Clip:
            // The value is not read: naming the property is enough to turn clipping on, in scissor
            // mode.
            if (layout) {
                layout->setClippingEnabled(true);
                layout->setClippingType(engine::ui::Layout::ClippingType::Scissor);
            }
            return true;
        case P::Layout:
            // The scroll view is tested first because its content lies in the inner container, and
            // that is what has to be arranged. Only a plain layout gets the type itself.
            if (view) view->innerContainer()->setLayoutType(layoutType(v));
            else if (layout) layout->setLayoutType(layoutType(v));
            return true;
        case P::DoLayout:
            // Arranges the children present at this moment; ones added later are not covered by
            // this call.
            if (layout) doLayout(layout, v);
            return true;
        default:
            break;
    }
    // The remaining rows concern scroll views only. Other nodes stay unchanged and the property
    // counts as handled.
    if (!view) return true;
    switch (id) {
        case P::Direction:
            // An empty value keeps the present direction and avoids front() on an empty string.
            // Otherwise the first letter decides: 'v' is vertical, 'b' is both, anything else is
            // horizontal.
            if (v.empty()) break;
            switch (v.front()) {
                case 'v': view->setDirection(engine::ui::ScrollView::Direction::Vertical); break;
                case 'b': view->setDirection(engine::ui::ScrollView::Direction::Both); break;
                default: view->setDirection(engine::ui::ScrollView::Direction::Horizontal); break;
            }
            break;
        case P::InnerPos: view->setInnerContainerPosition(strToPoint(v)); break;
        case P::InnerSize: view->setInnerContainerSize(strToSize(v)); break;
        case P::InertiaScroll: view->setInertiaScrollEnabled(strToBool(v)); break;
        case P::Bounce: view->setBounceEnabled(strToBool(v)); break;
        case P::ScrollBarWidth: view->setScrollBarWidth(strToFloat(v)); break;
        case P::ScrollBarColor: view->setScrollBarColor(strToColor3B(v)); break;
        case P::ScrollBarColor4: {
            // The bar has separate setters for colour and opacity, so the fourth component of the
            // value goes to the opacity.
            const engine::Color4B c = strToColor4B(v);
            view->setScrollBarColor(engine::Color3B(c.r, c.g, c.b));
            view->setScrollBarOpacity(c.a);
            break;
        }
        case P::ScrollBarAutoHide: view->setScrollBarAutoHideEnabled(strToBool(v)); break;
        default: break;
    }
    return true;
}

bool setTextEntryProperty(PropertyTarget& tg, int id, const std::string& v) {
    switch (id) {
        case P::PlaceHolder: {
            const std::string t = localised(v);
            if (tg.textField()) tg.textField()->setPlaceHolder(t);
            else if (tg.editBox()) tg.editBox()->setPlaceHolder(t);
            return true;
        }
        case P::PlaceHolderColor: {
            const engine::Color3B c = strToColor3B(v);
            // The value carries three components, but a text field wants four, so it gets an
            // opaque colour with alpha 255. The edit box takes the three as they are.
            if (tg.textField()) tg.textField()->setPlaceHolderColor(engine::Color4B(c.r, c.g, c.b, 255));
            else if (tg.editBox()) tg.editBox()->setPlaceholderFontColor(c);
            return true;
        }
        case P::FontColor:
            if (tg.editBox()) tg.editBox()->setFontColor(strToColor3B(v));
            return true;
        case P::CursorEnabled:
            if (tg.textField()) tg.textField()->setCursorEnabled(strToBool(v));
            return true;
        default:
            return false;
    }
}

// Sends an id to the group that holds its row. A new property needs its case both here and in the
// group's function: without the case here it falls through to setNodeProperty(), which returns
// false for ids it does not know.
bool applyRow(PropertyTarget& tg, int id, const std::string& v) {
    switch (id) {
        case P::Image: case P::Blending: case P::TextureParameter: case P::TextureRect: case P::StencilMask:
        case P::AlphaThreshold:
            return setImageProperty(tg, id, v);
        case P::Text: case P::Font: case P::FontTtf: case P::FontSize: case P::TextWidth: case P::TextAlign:
        case P::LineSpace: case P::EnableShadow: case P::DisableShadow: case P::EnableOutline:
        case P::EnableGlow:
            return setTextProperty(tg, id, v);
        case P::ImageN: case P::ImageS: case P::ImageD: case P::Callback: case P::Enabled:
        case P::ScaleEffect: case P::Sound: case P::Percent: case P::ProgressImage: case P::SwallowTouches:
            return setControlProperty(tg, id, v);
        case P::ProgressType: case P::Midpoint: case P::BarChangeRate:
            return setProgressProperty(tg, id, v);
        case P::Cols: case P::AlignStartPos: case P::GridSize: case P::ScissorRect: case P::ScissorEnabled:
        case P::ScrollEnabled: case P::AllowScrollByX: case P::AllowScrollByY: case P::MouseScrollEnabled:
        case P::MouseScrollSpeed:
            return setScrollMenuProperty(tg, id, v);
        case P::UseBlur: case P::Clip: case P::Layout: case P::DoLayout: case P::Direction: case P::InnerPos:
        case P::InnerSize: case P::InertiaScroll: case P::Bounce: case P::ScrollBarWidth:
        case P::ScrollBarColor:
        case P::ScrollBarColor4: case P::ScrollBarAutoHide:
            return setLayoutProperty(tg, id, v);
        case P::PlaceHolder: case P::PlaceHolderColor: case P::FontColor: case P::CursorEnabled:
            return setTextEntryProperty(tg, id, v);
        default:
            // The any-node rows; the ids without a row (48, 57, 59, 64 path, 65 template, 76, 82, 98,
            // 99, 105) are not handled.
            return setNodeProperty(tg, id, v);
    }
}

}  // namespace

bool xmlLoader::bookProperty(std::string_view name, int id) { return propertyBook().book(name, id); }

bool xmlLoader::bookProperties(std::initializer_list<std::pair<std::string_view, int>> properties) {
    // The call stands to the left of `&&`, so it runs even after a refusal. If the second of three
    // is refused, the first and third are still booked and the result is false.
    bool all = true;
    for (const auto& [name, id] : properties) all = bookProperty(name, id) && all;
    return all;
}

// Returns 0 for a name that is not booked.
int xmlLoader::strToPropertyType(std::string_view name) { return propertyBook().find(name); }

// An id that is not booked gives an empty string, which cannot be mistaken for a name because
// empty names are refused.
std::string xmlLoader::propertyTypeToStr(int id) {
    const auto& names = propertyBook().names;
    auto it = names.find(id);
    return it == names.end() ? std::string() : it->second;
}

void xmlLoader::applyAttribute(PropertyTarget& target, const char* name, const std::string& value) {
    // The lookup fills in the length while hashing, so the name can be passed on as a view without
    // being measured again.
    size_t length = 0;
    const int id = propertyBook().find(name, length);
    applyAttribute(target, id, std::string_view(name, length), value);
}

// Must stay in step with PropertyBook::find(), using the same seed and the same round. The hash
// does not depend on what is booked, so a caller can keep it with the length and look up the id
// later through propertyId().
uint32_t xmlLoader::propertyNameHash(const char* name, uint32_t& length) {
    uint32_t h = PropertyBook::kSeed;
    const char* p = name;
    for (; *p; ++p) h = PropertyBook::step(h, *p);
    length = static_cast<uint32_t>(p - name);
    return h;
}

// Expects the length and hash that propertyNameHash() gave for these characters. With any other
// hash the result is 0 even if the name is booked.
int xmlLoader::propertyId(const char* name, uint32_t length, uint32_t hash) {
    return propertyBook().find(name, length, hash);
}

// Lets a caller that keeps ids notice new bookings. A booked id never changes, since nothing is
// removed, but a name that gave 0 may have an id once this number has grown.
uint64_t xmlLoader::propertyBookings() { return propertyBook().bookings; }

void xmlLoader::applyAttribute(PropertyTarget& target, int id, std::string_view name, const std::string& value,
                               bool mayHoldMacro) {
    // The order of the attempts is the node's hook by id, the loader's own row, then the hook by
    // name. The first one that handles the property ends the search.
    if (applyProperty(target, id, value, mayHoldMacro)) return;
    NodeExt* ext = target.ext();
    // The hook by name receives the value as it was passed in; macros are expanded only inside
    // applyProperty().
    if (ext && ext->setProperty(std::string(name), value)) return;
    // Only a name without an id is reported. A booked property that nobody handled, such as
    // "enabled" on a plain node, passes without a message.
    if (id == P::Unknown) {
        log_once("xmlLoader: unknown property '%.*s' on a %s%s; skipped", static_cast<int>(name.size()), name.data(),
                 target.node()->kindName(), where().c_str());
    }
}

bool xmlLoader::applyProperty(PropertyTarget& target, int id, const std::string& value, bool mayHoldMacro) {
    // Declared outside the expression because `v` may refer to it; it has to live until the row
    // has run.
    std::string expanded;
    // A caller passes false for mayHoldMacro when it knows the value has no macro, which skips the
    // scan. The value is then used exactly as given.
    const std::string& v = mayHoldMacro ? macros::parse(value, expanded) : value;
    // The node's own hook comes before the rows, so a node class can replace the standard
    // behaviour of any property by returning true for its id.
    if (NodeExt* ext = target.ext(); ext && ext->setProperty(id, v)) return true;
    // Ids outside this range have no row here. They are booked from elsewhere or are unknown, and
    // only the node's hooks can handle them.
    if (id < P::FirstOwn || id > P::LastOwn) return false;
    return applyRow(target, id, v);
}

void xmlLoader::setProperty(engine::Node* node, const std::string& name, const std::string& value) {
    if (!node) return;
    // Held: a row may run game code (a callback lookup, an action) that lets the node go.
    IntrusivePtr<engine::Node> keep(node);
    // Created after `keep` and so destroyed before it: the target never outlives the node it
    // refers to.
    PropertyTarget target(node);
    applyAttribute(target, strToPropertyType(name), name, value);
}

bool xmlLoader::setProperty(engine::Node* node, int id, const std::string& value) {
    // A null node is reported as not handled.
    if (!node) return false;
    IntrusivePtr<engine::Node> keep(node);
    PropertyTarget target(node);
    // With only an id there is no name to offer, so the hook by name is not tried and nothing is
    // logged; the caller learns the outcome from the result.
    return applyProperty(target, id, value);
}

}  // namespace game
