// The property table: each attribute on each node kind it names, set by name and by id, and what
// the setter does with properties a kind does not take. The game's label, menu item, slider, scroll
// menu and blur window are stand-ins here that implement the setter's hooks and note what reached
// them; the engine kinds are the real ones.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Convert.h"
#include "core/ImageManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/files/FileSystem.h"
#include "engine/menu/ImageMenuItem.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/text/TextInputLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "framework/Macros.h"
#include "framework/NodeExt.h"
#include "framework/PropertyHooks.h"
#include "framework/PropertyIds.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

template <class T>
T* made(T* object) {
    object->init();
    object->autorelease();
    return object;
}

// --- stand-ins for the game's classes above the framework ---

class StandInText : public engine::Label, public TextProperties, public StretchReceiver {
public:
    // Each hook appends "name:value;" to calls, so a row compares which hooks ran, how often and
    // in what order, along with the value. setString and setBMFontFilePath also pass on to Label;
    // the font name, size, width and stretch hooks leave the label as it was. Rows for alignment,
    // line spacing and effects read the real Label state instead.
    static StandInText* create() { return made(new StandInText); }
    std::string calls;
    void setTTFFontName(const std::string& name) override { calls += "ttf:" + name + ";"; }
    void setSystemFontName(const std::string& name) override { calls += "system:" + name + ";"; }
    // The size arrives unsigned. The row with fontsize "-5" expects "size:0;" here, so a negative
    // value has to be raised to 0 before this call; converted as it is, it would become a huge
    // number.
    void setFontSize(unsigned size) override { calls += "size:" + std::to_string(size) + ";"; }
    void setWidth(float width) override { calls += "width:" + floatToStr(width) + ";"; }
    void setStretch(const Strech& strech) override { calls += "stretch:" + sizeToStr(strech.size) + ";"; }
    void setString(const std::string& text) override {
        calls += "string:" + text + ";";
        Label::setString(text);
    }
    bool setBMFontFilePath(const std::string& file, const engine::Vec2& offset, float size) override {
        calls += "bm:" + file + ";";
        return Label::setBMFontFilePath(file, offset, size);
    }
};

class StandInMenuItem : public engine::ImageMenuItem, public MenuItemProperties {
public:
    // Does not go through made(), because this item is set up by the four-argument
    // ImageMenuItem::init, here with nothing but nulls. Naming the class in the call picks that
    // init.
    static StandInMenuItem* create() {
        auto* item = new StandInMenuItem;
        item->ImageMenuItem::init(nullptr, nullptr, nullptr, nullptr);
        item->autorelease();
        return item;
    }
    std::string calls;
    // Installations are counted apart from calls, because the callback tests must tell one
    // installation from one per owner that knows the description.
    int callbacksSet = 0;
    void setImageNormal(const std::string& n) override { calls += "imageN:" + n + ";"; }
    void setImageSelected(const std::string& n) override { calls += "imageS:" + n + ";"; }
    void setImageDisabled(const std::string& n) override { calls += "imageD:" + n + ";"; }
    void setText(const std::string& t) override { calls += "text:" + t + ";"; }
    void setFont(const std::string& f) override { calls += "font:" + f + ";"; }
    void setTtfFontName(const std::string& f) override { calls += "ttf:" + f + ";"; }
    void setSystemFontSize(int s) override { calls += "size:" + std::to_string(s) + ";"; }
    void setCallback(const PropertyCallback& cb) override {
        ++callbacksSet;
        // The callback also goes to the real item, so that activate() in the tests runs what the
        // property installed.
        MenuItem::setCallback(cb);
    }
    void setScaleEffect(bool on) override { calls += std::string("scale_effect:") + (on ? "on" : "off") + ";"; }
    void setSound(const std::string& s) override { calls += "sound:" + s + ";"; }
};

// The texture hooks note the name and load nothing. The percent and enabled rows bypass them and
// read the real slider underneath.
class StandInSlider : public engine::ui::Slider, public SliderProperties {
public:
    static StandInSlider* create() { return made(new StandInSlider); }
    std::string calls;
    int callbacksSet = 0;
    void setBarTexture(const std::string& n) override { calls += "bar:" + n + ";"; }
    void setProgressBarTexture(const std::string& n) override { calls += "progress:" + n + ";"; }
    void setSlidBallTextureNormal(const std::string& n) override { calls += "ballN:" + n + ";"; }
    void setSlidBallTexturePressed(const std::string& n) override { calls += "ballS:" + n + ";"; }
    void setSlidBallTextureDisabled(const std::string& n) override { calls += "ballD:" + n + ";"; }
    // Counts like the menu item does. With two owners that know the same description, the count
    // has to stay at one.
    void setCallback(const PropertyCallback& cb) override {
        ++callbacksSet;
        setPercentChangedCallback(cb);
    }
};

class StandInScrollMenu : public engine::Layer, public ScrollMenuProperties {
public:
    static StandInScrollMenu* create() { return made(new StandInScrollMenu); }
    // The area exists from construction on with size 0x0, because the property setter fetches it
    // through getScissorArea() to size it.
    StandInScrollMenu() : area_(engine::Node::create()) {}
    std::string calls;
    void setAlignedColums(int c) override { calls += "cols:" + std::to_string(c) + ";"; }
    void setAlignedStartPosition(const engine::Vec2& p) override { calls += "start:" + pointToStr(p) + ";"; }
    void setGrisSize(const engine::Size& s) override { calls += "grid:" + sizeToStr(s) + ";"; }
    // Notes the size the area has at the moment of the call. The scissorrect row expects 0x0 in
    // this note and 300x200 once the property is set, which fixes the order: the hook gets the
    // rectangle first, and the area is resized after it.
    void setScissorRect(const engine::Rect& r) override {
        calls += "scissor:" + rectToStr(r) + ";area:" + sizeToStr(area_->contentSize()) + ";";
    }
    // Lends the pointer; area_ keeps the reference for as long as the menu lives.
    engine::Node* getScissorArea() override { return area_.get(); }
    void setScissorEnabled(bool on) override { calls += flag("scissorenabled", on); }
    void setScrollEnabled(bool on) override { calls += flag("scroll", on); }
    void setAllowScrollByX(bool on) override { calls += flag("x", on); }
    void setAllowScrollByY(bool on) override { calls += flag("y", on); }
    void setMouseScrollEnabled(bool on) override { calls += flag("mouse", on); }
    void setMouseScrollSpeed(float s) override { calls += "speed:" + floatToStr(s) + ";"; }

private:
    // Gives the switches the same "name:value;" form as the other notes, for example flag("x",
    // false) gives "x:no;".
    static std::string flag(const char* name, bool on) { return std::string(name) + ":" + boolToStr(on) + ";"; }
    IntrusivePtr<engine::Node> area_;
};

class StandInBlurWindow : public engine::Layer, public BlurProperties {
public:
    static StandInBlurWindow* create() { return made(new StandInBlurWindow); }
    std::string calls;
    void setIsUseBlur(bool on) override { calls += "blur:" + boolToStr(on) + ";"; }
};

// --- the kinds of the table ---

enum class Kind {
    Node, FileSprite, Sprite, Timer, Clip, Label, Text, MenuItem, Slider, ScrollMenu, Blur,
    Button, ImageView, WidgetText, TextField, EditBox, Layout, ScrollView,
};

// Makes a new node on each call, so nothing carries over from one row to the next. The caller has
// to take hold of the result with an IntrusivePtr. The switch has no default, which lets a
// compiler that warns about unhandled enumerators point at a kind added without a case; the return
// after it is for values outside the enum.
engine::Node* make(Kind kind) {
    switch (kind) {
        case Kind::Node: return engine::Node::create();
        case Kind::FileSprite: return engine::Sprite::create("images/panel.png");
        case Kind::Sprite: return engine::Sprite::create();
        // The timer needs a sprite of its own from the start: the row with a missing image checks
        // that this sprite is still there afterwards, and the blending row reads the blend
        // function from it.
        case Kind::Timer: return engine::ProgressTimer::create(engine::Sprite::create());
        case Kind::Clip: return engine::ClippingNode::create();
        case Kind::Label: return engine::Label::create();
        case Kind::Text: return StandInText::create();
        case Kind::MenuItem: return StandInMenuItem::create();
        case Kind::Slider: return StandInSlider::create();
        case Kind::ScrollMenu: return StandInScrollMenu::create();
        case Kind::Blur: return StandInBlurWindow::create();
        case Kind::Button: return engine::ui::Button::create();
        case Kind::ImageView: return engine::ui::ImageView::create();
        case Kind::WidgetText: return engine::ui::Text::create();
        case Kind::TextField: return engine::ui::TextField::create();
        case Kind::EditBox: return engine::ui::EditBox::create(engine::Size(50, 20), "");
        case Kind::Layout: return engine::ui::Layout::create();
        case Kind::ScrollView: return engine::ui::ScrollView::create();
    }
    return nullptr;
}

// --- what a row looks at, as text ---

using Probe = std::function<std::string(engine::Node*)>;

// Casts the node to the type a probe reads and records a failure when it is something else. It
// returns a value, so it cannot use an ASSERT macro, and it hands the null on. Probes use the
// result directly, so the kind in a row and the type its probe asks for have to match.
template <class T>
T* is(engine::Node* n) {
    auto* t = dynamic_cast<T*>(n);
    EXPECT_TRUE(t) << "the node is not of the row's kind";
    return t;
}

std::string calls(engine::Node* n) {
    if (auto* t = dynamic_cast<StandInText*>(n)) return t->calls;
    if (auto* m = dynamic_cast<StandInMenuItem*>(n)) return m->calls;
    if (auto* s = dynamic_cast<StandInSlider*>(n)) return s->calls;
    if (auto* s = dynamic_cast<StandInScrollMenu*>(n)) return s->calls;
    if (auto* b = dynamic_cast<StandInBlurWindow*>(n)) return b->calls;
    return "(not a stand-in)";
}

// Channels print as decimal numbers while rows set them in hex: FF8000 must read "255,128,0".
std::string rgb(const engine::Color3B& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}
// Prints the colour through rgb and adds alpha as the fourth number, so 00FF0080 reads
// "0,255,0,128".
std::string rgba(const engine::Color4B& c) { return rgb(engine::Color3B(c.r, c.g, c.b)) + "," + std::to_string(c.a); }
std::string align(engine::TextHAlign h) {
    // Anything that is neither left nor centre prints as "right". The "Left" row relies on that
    // reading: the capital letter does not match, and the setter ends up at right alignment.
    return h == engine::TextHAlign::Left ? "left" : h == engine::TextHAlign::Center ? "center" : "right";
}
// A sprite whose image came from a file of its own has no frame and prints "(none)", just like a
// missing sprite. The rows that set images/panel.png on a button expect that text.
std::string frameName(engine::Sprite* s) { return s && s->spriteFrame() ? s->spriteFrame()->name() : "(none)"; }
std::string shadow(engine::Label* l) {
    // The effect is optional, so a label without a shadow prints "(none)". With one, colour,
    // offset and blur come out together, and a row that sets one of them also checks the defaults
    // of the others: "blurradius:3" still expects black and 2.00x-2.00.
    const auto& s = l->effects().shadow;
    return s ? rgba(s->color) + " " + sizeToStr(s->offset) + " " + std::to_string(s->blur) : "(none)";
}
std::string outline(engine::Label* l) {
    // Works like shadow: a row that gives just "width:3" expects opaque black, and one that gives
    // just a colour expects width 1.
    const auto& o = l->effects().outline;
    return o ? rgba(o->color) + " " + std::to_string(o->width) : "(none)";
}
std::string font(engine::Label* l) {
    // Null is allowed here because internalLabel returns it when there are too few labels; the row
    // then fails on the text instead of crashing.
    if (!l) return "(no label)";
    return l->systemFontName() + " " + floatToStr(l->systemFontSize());
}
// The labels an edit box or a text field draws with, in child order.
engine::Label* internalLabel(engine::Node* n, size_t index) {
    size_t seen = 0;
    // The counter moves on for labels alone, since seen++ is reached after the cast succeeded.
    // Other internal children, such as the background sprite of an edit box, do not shift the
    // index. In an edit box index 0 is the typed text and index 1 the placeholder; a text field is
    // read at index 0.
    for (engine::Node* child : n->internalChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child); l && seen++ == index) return l;
    return nullptr;
}

// Numbers go through the converters with two decimals, so a row that sets "10x20" expects
// "10.00x20.00". Comparing text also spares each row a float tolerance.
const Probe position = [](engine::Node* n) { return pointToStr(n->position()); };
const Probe scale = [](engine::Node* n) { return floatToStr(n->scaleX()) + "x" + floatToStr(n->scaleY()); };
const Probe size = [](engine::Node* n) { return sizeToStr(n->contentSize()); };
// A node without a program prints "(none)", which is what a plain node shows after a program that
// could not be made.
const Probe shader = [](engine::Node* n) { return n->shaderProgram() ? n->shaderProgram()->name() : "(none)"; };
const Probe labelShadow = [](engine::Node* n) { return shadow(is<engine::Label>(n)); };
// A text widget draws through an inner label, and the effects are kept there, not on the widget.
// The other probes for this kind go through virtualRenderer() for the same reason.
const Probe widgetShadow = [](engine::Node* n) { return shadow(is<engine::ui::Text>(n)->virtualRenderer()); };
// Shows text and font together, split by a bar. Setting the font alone gives "|Tahoma 14.00": the
// title label now exists, with empty text and its size unchanged. "(no title)" means that no label
// was created, which the first textwidth row for a button expects.
const Probe title = [](engine::Node* n) {
    engine::Label* label = is<engine::ui::Button>(n)->titleLabel();
    return label ? label->string() + "|" + font(label) : "(no title)";
};
// One state's image of a button: its frame, its nine-slice centre, and whether nine-slice is on.
Probe buttonImage(int state) {
    // The state is captured by value, because the probe runs long after buttonImage has returned.
    return [state](engine::Node* n) {
        auto* b = is<engine::ui::Button>(n);
        // State 0 is normal, 1 pressed and any other number disabled, matching imageN, imageS and
        // imageD.
        engine::Sprite* r = state == 0 ? b->normalRenderer() : state == 1 ? b->pressedRenderer() : b->disabledRenderer();
        if (!r) return std::string("(no renderer)");
        // The centre is given in fractions of the image, not in pixels. For the 100x40 image, x 10
        // becomes 0.10, y 15 becomes 0.375 and prints as 0.38, width 70 becomes 0.70 and height 20
        // becomes 0.50. An image without listed insets keeps the full 0,0 to 1,1 centre and gets
        // no "scale9".
        return frameName(r) + " " + rectToStr(r->centerRectNormalized()) + (b->isScale9Enabled() ? " scale9" : "");
    };
}
// Prints all the scroll settings in one line, so a row for one property also fails if the setter
// disturbs another. The order is direction, container position, container size, inertia, bounce,
// bar width, bar colour with opacity, and auto-hide.
const Probe scrollView = [](engine::Node* n) {
    auto* v = is<engine::ui::ScrollView>(n);
    // The direction comes first and has one digit (1 vertical, 2 horizontal, 3 both). Rows depend
    // on that when they put a new digit in front of kViewDefaults.substr(1), so a field added
    // before it would break them.
    return std::to_string(static_cast<int>(v->direction())) + " " + pointToStr(v->innerContainerPosition()) + " " +
           sizeToStr(v->innerContainerSize()) + " " + boolToStr(v->isInertiaScrollEnabled()) + " " +
           boolToStr(v->isBounceEnabled()) + " " + floatToStr(v->scrollBarWidth()) + " " + rgb(v->scrollBarColor()) +
           "," + std::to_string(v->scrollBarOpacity()) + " " + boolToStr(v->isScrollBarAutoHideEnabled());
};

// Sizes and child positions of a laid-out node.
const Probe laidOut = [](engine::Node* n) {
    // Children are listed in the order they were added, so the first position belongs to the 30x10
    // widget and the second to the 40x20 one.
    std::string text = sizeToStr(n->contentSize());
    for (engine::Node* child : n->children()) text += " " + pointToStr(child->position());
    return text;
};
// Makes the fresh layout one of the type and size over a 30x10 and a 40x20 widget (centre
// anchors), with a plain node after them where asked.
std::function<void(engine::Node*)> stack(engine::ui::Layout::Type type, engine::Size size, bool plainNodeLast = false) {
    // Captures by copy, because the row runs this later, when the arguments of stack are gone.
    return [=](engine::Node* n) {
        auto* layout = is<engine::ui::Layout>(n);
        layout->setLayoutType(type);
        layout->setContentSize(size);
        // In a row of height 50 the centres land at 15x45 (30/2, 50 - 10/2) and 50x40 (30 + 40/2,
        // 50 - 20/2), and the last right edge is 30 + 40 = 70. In a stack that starts at height 0
        // they land at y -5 and -10 - 20/2 = -20; the last bottom is -30, so the fitted height is
        // 30. Changing these sizes changes the expected texts of the do_layout rows.
        for (const engine::Size& s : {engine::Size(30, 10), engine::Size(40, 20)}) {
            engine::ui::Widget* widget = engine::ui::Widget::create();
            widget->setContentSize(s);
            layout->addChild(widget);
        }
        // Has to be added last: the fit looks at the last child, and this one is no widget.
        if (plainNodeLast) layout->addChild(engine::Node::create());
    };
}

// One check of the table: on a new node of the kind, setting property to value must make probe
// return expected. A row may leave out prepare, which then stays empty and is skipped by the test
// loop.
struct Row {
    const char* property;
    Kind kind;
    const char* value;
    Probe probe;
    std::string expected;
    // Run on the fresh node before the property, where the row needs an earlier state.
    std::function<void(engine::Node*)> prepare = nullptr;
};

// The defaults the scroll-view probe reads: direction vertical (1), container at 0x0 of the
// view's 0x0, inertia on, no bounce, bar 4 wide, white, opaque, hiding.
const std::string kViewDefaults = "1 0.00x0.00 0.00x0.00 yes no 4.00 255,255,255,255 yes";

// Builds the table when the test asks for it. Rows are independent, so their order does not
// matter. Some rows expect nothing to change: an unknown animation starts no action, a missing
// image leaves the timer its sprite, textwidth creates no title on a button without one, and
// disableshadow leaves the shadow of a plain Label alone. A property that acts on several kinds
// has a row for each kind that is to be covered.
std::vector<Row> rows() {
    using K = Kind;
    // Some rows fix the edges of conversion. An opacity of 256 comes out as 0. A percent of 37.9
    // stays 37.90 on a timer, but a slider holds whole numbers and cuts it to 37, and 1e30 ends at
    // the slider's limit of 100 instead of overflowing. A scale of "2" counts for both axes, while
    // "2x3" sets them apart. The strech row fits the 100x40 panel into 50x50 with the smaller of
    // 50/100 and 50/40, hence 0.50 on both axes.
    return {
        // any node
        {"pos", K::Node, "10x20", position, "10.00x20.00"},
        {"x", K::Node, "5", position, "5.00x0.00"},
        {"y", K::Node, "7", position, "0.00x7.00"},
        {"scale", K::Node, "2", scale, "2.00x2.00"},
        {"scale", K::Node, "2x3", scale, "2.00x3.00"},
        {"rotation", K::Node, "45", [](engine::Node* n) { return floatToStr(n->rotation()); }, "45.00"},
        {"strech", K::FileSprite, "50x50:min", scale, "0.50x0.50"},
        {"strech", K::Text, "50x50:min", calls, "stretch:50.00x50.00;"},
        {"size", K::Node, "30x40", size, "30.00x40.00"},
        {"visible", K::Node, "no", [](engine::Node* n) { return boolToStr(n->isVisible()); }, "no"},
        {"z", K::Node, "3", [](engine::Node* n) { return intToStr(n->localZOrder()); }, "3"},
        {"globalzorder", K::Node, "4", [](engine::Node* n) { return floatToStr(n->globalZOrder()); }, "4.00"},
        {"center", K::Node, "0x1", [](engine::Node* n) { return pointToStr(n->anchorPoint()); }, "0.00x1.00"},
        {"tag", K::Node, "7", [](engine::Node* n) { return intToStr(n->tag()); }, "7"},
        {"cascadecolor", K::Node, "yes", [](engine::Node* n) { return boolToStr(n->isCascadeColorEnabled()); }, "yes"},
        {"cascadecolor", K::ScrollView, "yes",
         [](engine::Node* n) { return boolToStr(is<engine::ui::ScrollView>(n)->innerContainer()->isCascadeColorEnabled()); },
         "yes"},
        {"cascadeopacity", K::ScrollView, "yes",
         [](engine::Node* n) {
             // The property has to reach the view and its inner container, so both flags are read.
             // The cascadecolor row for this kind reads the container alone.
             return boolToStr(n->isCascadeOpacityEnabled()) + "," +
                    boolToStr(is<engine::ui::ScrollView>(n)->innerContainer()->isCascadeOpacityEnabled());
         },
         "yes,yes"},
        {"name", K::Node, "hello", [](engine::Node* n) { return n->name(); }, "hello"},
        {"opacity", K::Node, "128", [](engine::Node* n) { return intToStr(n->opacity()); }, "128"},
        {"opacity", K::Node, "256", [](engine::Node* n) { return intToStr(n->opacity()); }, "0"},
        {"color", K::Node, "FF8000", [](engine::Node* n) { return rgb(n->color()); }, "255,128,0"},
        {"animation", K::Node, "wait", [](engine::Node* n) { return std::to_string(n->runningActionCount()); }, "1"},
        {"animation", K::Node, "nonsense", [](engine::Node* n) { return std::to_string(n->runningActionCount()); }, "0"},
        {"shaderprogram", K::Node, "default", shader, engine::ShaderLibrary::kStandardName},
        {"shaderprogram", K::Sprite, "grayscale", shader, engine::ShaderLibrary::kGrayscaleName},
        {"shaderprogram", K::Node, "shaders/glow", shader, "shaders/glow.fsh"},
        {"shaderprogram", K::Node, "shaders/none", shader, "(none)"},

        // sprites and images
        {"image", K::Sprite, "hud::f.png", [](engine::Node* n) { return frameName(is<engine::Sprite>(n)); }, "hud::f.png"},
        {"image", K::Sprite, "images/panel.png", size, "100.00x40.00"},
        {"image", K::Timer, "hud::f.png",
         [](engine::Node* n) { return frameName(is<engine::ProgressTimer>(n)->sprite()); }, "hud::f.png"},
        {"image", K::Timer, "images/missing.png",
         [](engine::Node* n) { return is<engine::ProgressTimer>(n)->sprite() ? "kept" : "lost"; }, "kept"},
        {"image", K::Slider, "hud::f.png", calls, "bar:hud::f.png;"},
        {"image", K::ImageView, "hud::f.png", size, "20.00x10.00"},
        {"image", K::ImageView, "images/panel.png", size, "100.00x40.00"},
        {"blending", K::Sprite, "additive",
         [](engine::Node* n) { return blendFuncToStr(is<engine::Sprite>(n)->blendFunc()); }, "additive"},
        {"blending", K::Timer, "additive",
         [](engine::Node* n) { return blendFuncToStr(is<engine::ProgressTimer>(n)->sprite()->blendFunc()); }, "additive"},
        {"textureparameter", K::FileSprite, "repeat",
         [](engine::Node* n) {
             // These parameters belong to the texture, not to the sprite. The single word "repeat"
             // sets four of them, and the probe answers "nearest, repeat" when both filters and
             // both wrap directions have changed.
             const engine::TexParams& p = is<engine::Sprite>(n)->texture()->texParameters();
             return std::string(p.minFilter == engine::MinFilter::Nearest && p.magFilter == engine::MagFilter::Nearest &&
                                        p.wrapS == engine::Wrap::Repeat && p.wrapT == engine::Wrap::Repeat
                                    ? "nearest, repeat"
                                    : "other");
         },
         "nearest, repeat"},
        {"texturerect", K::FileSprite, "1x2,30x20",
         [](engine::Node* n) { return rectToStr(is<engine::Sprite>(n)->textureRect()); }, "1.00x2.00,30.00x20.00"},
        {"stencil_mask", K::Clip, "hud::f.png",
         [](engine::Node* n) { return frameName(dynamic_cast<engine::Sprite*>(is<engine::ClippingNode>(n)->stencil())); },
         "hud::f.png"},
        {"alpha_threshold", K::Clip, "0.5",
         [](engine::Node* n) { return floatToStr(is<engine::ClippingNode>(n)->alphaThreshold()); }, "0.50"},

        // texts
        {"text", K::Text, "greeting", calls, "string:Hello World;"},
        {"text", K::MenuItem, "greeting", calls, "text:Hello World;"},
        {"text", K::Button, "greeting", title, "Hello World|Arial 14.00"},
        {"text", K::WidgetText, "plain", [](engine::Node* n) { return is<engine::ui::Text>(n)->string(); }, "plain"},
        {"font", K::Text, "fonts/any.ttf", calls, "ttf:fonts/any.ttf;"},
        {"font", K::Text, "fonts/sample.fnt", calls, "bm:fonts/sample.fnt;"},
        {"font", K::Text, "Tahoma", calls, "system:Tahoma;"},
        {"font", K::MenuItem, "fonts/sample.fnt", calls, "font:fonts/sample.fnt;"},
        {"font", K::Button, "Tahoma", title, "|Tahoma 14.00"},
        {"font", K::WidgetText, "Tahoma", [](engine::Node* n) { return font(is<engine::ui::Text>(n)->virtualRenderer()); },
         "Tahoma 12.00"},
        {"font", K::TextField, "Tahoma", [](engine::Node* n) { return font(internalLabel(n, 0)); }, "Tahoma 12.00"},
        {"font", K::EditBox, "Tahoma", [](engine::Node* n) { return font(internalLabel(n, 0)); }, "Tahoma 20.00"},
        {"fontttf", K::Text, "fonts/any.ttf", calls, "ttf:fonts/any.ttf;"},
        {"fontttf", K::MenuItem, "fonts/any.ttf", calls, "ttf:fonts/any.ttf;"},
        {"fontttf", K::Button, "Verdana", title, "|Verdana 14.00"},
        {"fontsize", K::Text, "30", calls, "size:30;"},
        {"fontsize", K::Text, "-5", calls, "size:0;"},
        {"fontsize", K::MenuItem, "30", calls, "size:30;"},
        {"fontsize", K::Button, "30", title, "|Arial 30.00"},
        {"fontsize", K::TextField, "30", [](engine::Node* n) { return font(internalLabel(n, 0)); }, "Arial 30.00"},
        {"fontsize", K::EditBox, "30", [](engine::Node* n) { return font(internalLabel(n, 1)); }, "Arial 30.00"},
        {"fontsize", K::WidgetText, "30", [](engine::Node* n) { return font(is<engine::ui::Text>(n)->virtualRenderer()); },
         "Arial 30.00"},
        {"textwidth", K::Text, "120", calls, "width:120.00;"},
        {"textwidth", K::WidgetText, "120",
         [](engine::Node* n) { return sizeToStr(is<engine::ui::Text>(n)->virtualRenderer()->dimensions()); },
         "120.00x0.00"},
        {"textwidth", K::Button, "120", title, "(no title)"},
        {"textwidth", K::Button, "120",
         [](engine::Node* n) { return sizeToStr(is<engine::ui::Button>(n)->titleLabel()->dimensions()); }, "120.00x0.00",
         [](engine::Node* n) { is<engine::ui::Button>(n)->setTitleText("t"); }},
        {"linespace", K::Button, "4",
         [](engine::Node* n) { return floatToStr(is<engine::ui::Button>(n)->titleLabel()->lineSpacing()); }, "4.00",
         [](engine::Node* n) { is<engine::ui::Button>(n)->setTitleText("t"); }},
        {"textalign", K::Text, "center", [](engine::Node* n) { return align(is<engine::Label>(n)->horizontalAlignment()); },
         "center"},
        {"textalign", K::Text, "Left", [](engine::Node* n) { return align(is<engine::Label>(n)->horizontalAlignment()); },
         "right"},
        {"textalign", K::Label, "center", [](engine::Node* n) { return align(is<engine::Label>(n)->horizontalAlignment()); },
         "left"},
        {"textalign", K::WidgetText, "left",
         [](engine::Node* n) { return align(is<engine::ui::Text>(n)->virtualRenderer()->horizontalAlignment()); }, "left"},
        {"linespace", K::Text, "3", [](engine::Node* n) { return floatToStr(is<engine::Label>(n)->lineSpacing()); }, "3.00"},
        {"enableshadow", K::Label, "", labelShadow, "0,0,0,255 2.00x-2.00 0"},
        {"enableshadow", K::Text, "color:FF0000FF,offset:1x-1,blurradius:2", labelShadow, "255,0,0,255 1.00x-1.00 2"},
        {"enableshadow", K::WidgetText, "blurradius:3", widgetShadow, "0,0,0,255 2.00x-2.00 3"},
        {"enableoutline", K::Label, "width:3", [](engine::Node* n) { return outline(is<engine::Label>(n)); },
         "0,0,0,255 3"},
        {"enableoutline", K::WidgetText, "color:00FF0080",
         [](engine::Node* n) { return outline(is<engine::ui::Text>(n)->virtualRenderer()); }, "0,255,0,128 1"},
        {"disableshadow", K::Text, "", labelShadow, "(none)",
         [](engine::Node* n) { is<engine::Label>(n)->enableShadow(); }},
        {"disableshadow", K::Label, "", labelShadow, "0,0,0,255 2.00x-2.00 0",
         [](engine::Node* n) { is<engine::Label>(n)->enableShadow(); }},
        {"enableglow", K::Text, "00FF00FF",
         [](engine::Node* n) {
             // Glow is optional like the other effects; without it the probe says "(none)" and the
             // row fails on readable text.
             const auto& g = is<engine::Label>(n)->effects().glow;
             return g ? rgba(g->color) : "(none)";
         },
         "0,255,0,255"},

        // menu items, buttons and sliders
        {"imageN", K::MenuItem, "hud::f.png", calls, "imageN:hud::f.png;"},
        {"imageS", K::MenuItem, "hud::f.png", calls, "imageS:hud::f.png;"},
        {"imageD", K::MenuItem, "hud::f.png", calls, "imageD:hud::f.png;"},
        {"imageN", K::Slider, "hud::f.png", calls, "ballN:hud::f.png;"},
        {"imageS", K::Slider, "hud::f.png", calls, "ballS:hud::f.png;"},
        {"imageD", K::Slider, "hud::f.png", calls, "ballD:hud::f.png;"},
        // Listed images get their insets: (10, 15, 70, 20) of 100x40, and (0, 3, 20, 7) of 20x10.
        {"imageN", K::Button, "hud::button.png", buttonImage(0), "hud::button.png 0.10x0.38,0.70x0.50 scale9"},
        {"imageS", K::Button, "hud::f.png", buttonImage(1), "hud::f.png 0.00x0.30,1.00x0.70 scale9"},
        {"imageD", K::Button, "hud::f.png", buttonImage(2), "hud::f.png 0.00x0.30,1.00x0.70 scale9"},
        {"imageN", K::Button, "images/panel.png", [](engine::Node* n) { return size(n) + " " + buttonImage(0)(n); },
         "100.00x40.00 (none) 0.10x0.38,0.70x0.50 scale9"},
        {"imageN", K::Button, "images/square.png", buttonImage(0), "(none) 0.00x0.00,1.00x1.00"},
        {"imageN", K::EditBox, "images/panel.png",
         [](engine::Node* n) {
             // The background is expected as the first internal child of the edit box. The size is
             // printed too, because the box must keep the 50x20 it was made with although the
             // image is 100x40.
             auto* background = dynamic_cast<engine::Sprite*>(n->internalChildren().front());
             // Each test protects the next one from a null pointer. The path is compared by its
             // end, since the lookup may have put a search directory in front of the name.
             const bool panel = background && background->texture() &&
                                background->texture()->path().ends_with("images/panel.png");
             return size(n) + (panel ? " panel" : " no background");
         },
         "50.00x20.00 panel"},
        {"enabled", K::MenuItem, "no", [](engine::Node* n) { return boolToStr(is<engine::MenuItem>(n)->isEnabled()); }, "no"},
        {"enabled", K::Slider, "no", [](engine::Node* n) { return boolToStr(is<engine::ui::Widget>(n)->isEnabled()); }, "no"},
        {"enabled", K::Button, "no", [](engine::Node* n) { return boolToStr(is<engine::ui::Widget>(n)->isEnabled()); }, "no"},
        {"scale_effect", K::MenuItem, "no", calls, "scale_effect:off;"},
        {"sound", K::MenuItem, "click", calls, "sound:click;"},
        {"percent", K::Timer, "37.9",
         [](engine::Node* n) { return floatToStr(is<engine::ProgressTimer>(n)->percentage()); }, "37.90"},
        {"percent", K::Slider, "37.9", [](engine::Node* n) { return intToStr(is<engine::ui::Slider>(n)->percent()); }, "37"},
        {"percent", K::Slider, "1e30", [](engine::Node* n) { return intToStr(is<engine::ui::Slider>(n)->percent()); }, "100"},
        {"progressimage", K::Slider, "hud::f.png", calls, "progress:hud::f.png;"},
        {"swallow_touches", K::Button, "no",
         [](engine::Node* n) { return boolToStr(is<engine::ui::Widget>(n)->isSwallowTouches()); }, "no"},
        {"swallow_touches", K::ScrollView, "no",
         [](engine::Node* n) { return boolToStr(is<engine::ui::Widget>(n)->isSwallowTouches()); }, "no"},

        // progress timers
        {"progresstype", K::Timer, "bar",
         [](engine::Node* n) { return intToStr(static_cast<int>(is<engine::ProgressTimer>(n)->type())); }, "1"},
        {"progresstype", K::Timer, "radial",
         [](engine::Node* n) { return intToStr(static_cast<int>(is<engine::ProgressTimer>(n)->type())); }, "0"},
        {"midpoint", K::Timer, "0x1", [](engine::Node* n) { return pointToStr(is<engine::ProgressTimer>(n)->midpoint()); },
         "0.00x1.00"},
        {"barchangerate", K::Timer, "1x0",
         [](engine::Node* n) { return pointToStr(is<engine::ProgressTimer>(n)->barChangeRate()); }, "1.00x0.00"},

        // scroll menus
        {"cols", K::ScrollMenu, "3", calls, "cols:3;"},
        {"alignstartpos", K::ScrollMenu, "10x20", calls, "start:10.00x20.00;"},
        {"gridsize", K::ScrollMenu, "100x-50", calls, "grid:100.00x-50.00;"},
        {"scissorrect", K::ScrollMenu, "0x0,300x200", [](engine::Node* n) {
             // Joins two moments: the note holds the area's size while the hook ran, and the text
             // added after it holds the size once the property is done.
             auto* m = dynamic_cast<StandInScrollMenu*>(n);
             return calls(n) + sizeToStr(m->getScissorArea()->contentSize());
         },
         "scissor:0.00x0.00,300.00x200.00;area:0.00x0.00;300.00x200.00"},
        {"scissorenabled", K::ScrollMenu, "yes", calls, "scissorenabled:yes;"},
        {"scrollenabled", K::ScrollMenu, "yes", calls, "scroll:yes;"},
        {"allowscrollbyx", K::ScrollMenu, "no", calls, "x:no;"},
        {"allowscrollbyy", K::ScrollMenu, "no", calls, "y:no;"},
        {"mousescrollenabled", K::ScrollMenu, "yes", calls, "mouse:yes;"},
        {"mousescrollspeed", K::ScrollMenu, "25", calls, "speed:25.00;"},

        // layouts, scroll views and blur
        {"useblur", K::Blur, "yes", calls, "blur:yes;"},
        {"clip", K::Layout, "",
         [](engine::Node* n) {
             // Prints the switch and the method together, because this one property sets both:
             // clipping goes on and its type becomes scissor.
             auto* l = is<engine::ui::Layout>(n);
             return boolToStr(l->isClippingEnabled()) + (l->clippingType() == engine::ui::Layout::ClippingType::Scissor
                                                             ? " scissor"
                                                             : " stencil");
         },
         "yes scissor"},
        {"layout", K::Layout, "vertical",
         [](engine::Node* n) { return intToStr(static_cast<int>(is<engine::ui::Layout>(n)->layoutType())); }, "1"},
        {"layout", K::Layout, "relative",
         [](engine::Node* n) { return intToStr(static_cast<int>(is<engine::ui::Layout>(n)->layoutType())); }, "3"},
        {"layout", K::Layout, "",
         [](engine::Node* n) { return intToStr(static_cast<int>(is<engine::ui::Layout>(n)->layoutType())); }, "0"},
        {"layout", K::ScrollView, "horizontal",
         [](engine::Node* n) {
             // On a scroll view the layout type goes to the inner container, so the view itself is
             // not asked. The numbers in the layout rows are the enum's values: 0 absolute, 1
             // vertical, 2 horizontal, 3 relative.
             return intToStr(static_cast<int>(is<engine::ui::ScrollView>(n)->innerContainer()->layoutType()));
         },
         "2"},
        // A horizontal row runs from x 0 with every top at the layout's top; "auto_size" then takes
        // the last widget's right edge as the width. A vertical stack hangs from the top edge (here
        // at 0), and "auto_size" takes minus the last widget's bottom as the height.
        {"do_layout", K::Layout, "now", laidOut, "100.00x50.00 15.00x45.00 50.00x40.00",
         stack(engine::ui::Layout::Type::Horizontal, engine::Size(100, 50))},
        {"do_layout", K::Layout, "auto_size", laidOut, "70.00x50.00 15.00x45.00 50.00x40.00",
         stack(engine::ui::Layout::Type::Horizontal, engine::Size(100, 50))},
        {"do_layout", K::Layout, "now", laidOut, "100.00x0.00 0.00x-5.00 0.00x-20.00",
         stack(engine::ui::Layout::Type::Vertical, engine::Size(100, 0))},
        {"do_layout", K::Layout, "auto_size", laidOut, "100.00x30.00 0.00x-5.00 0.00x-20.00",
         stack(engine::ui::Layout::Type::Vertical, engine::Size(100, 0))},
        // No fit after a last child that is not a widget, nor for a layout that does not stack.
        {"do_layout", K::Layout, "auto_size", laidOut, "100.00x0.00 0.00x-5.00 0.00x-20.00 0.00x0.00",
         stack(engine::ui::Layout::Type::Vertical, engine::Size(100, 0), true)},
        {"do_layout", K::Layout, "auto_size", laidOut, "100.00x50.00 0.00x0.00 0.00x0.00",
         stack(engine::ui::Layout::Type::Absolute, engine::Size(100, 50))},
        {"direction", K::ScrollView, "both", scrollView, "3" + kViewDefaults.substr(1)},
        {"direction", K::ScrollView, "x", scrollView, "2" + kViewDefaults.substr(1)},
        {"direction", K::ScrollView, "", scrollView, kViewDefaults},
        {"inner_pos", K::ScrollView, "-5x-6", scrollView, "1 -5.00x-6.00 0.00x0.00 yes no 4.00 255,255,255,255 yes"},
        // Growing the container keeps its top edge: it moves down by the growth.
        {"inner_size", K::ScrollView, "40x50", scrollView, "1 0.00x-50.00 40.00x50.00 yes no 4.00 255,255,255,255 yes"},
        {"inertiascroll", K::ScrollView, "no", scrollView, "1 0.00x0.00 0.00x0.00 no no 4.00 255,255,255,255 yes"},
        {"bounce", K::ScrollView, "yes", scrollView, "1 0.00x0.00 0.00x0.00 yes yes 4.00 255,255,255,255 yes"},
        {"scrollbarwidth", K::ScrollView, "6", scrollView, "1 0.00x0.00 0.00x0.00 yes no 6.00 255,255,255,255 yes"},
        {"scrollbarcolor", K::ScrollView, "102030", scrollView, "1 0.00x0.00 0.00x0.00 yes no 4.00 16,32,48,255 yes"},
        {"scrollbarcolor4", K::ScrollView, "10203040", scrollView, "1 0.00x0.00 0.00x0.00 yes no 4.00 16,32,48,64 yes"},
        {"scrollbarautohide", K::ScrollView, "no", scrollView, "1 0.00x0.00 0.00x0.00 yes no 4.00 255,255,255,255 no"},

        // text entry
        {"place_holder", K::TextField, "greeting", [](engine::Node* n) { return is<engine::ui::TextField>(n)->placeHolder(); },
         "Hello World"},
        {"place_holder", K::EditBox, "greeting", [](engine::Node* n) { return internalLabel(n, 1)->string(); },
         "Hello World"},
        {"place_holder_color", K::TextField, "FF0000",
         [](engine::Node* n) {
             // A text field shows its placeholder with the same label as the typed text, so the
             // colour is a separate field of that label. An edit box has a second label for it,
             // whose ordinary colour the next row reads.
             auto* field = dynamic_cast<engine::TextInputLabel*>(internalLabel(n, 0));
             return field ? rgba(field->placeholderColor()) : "(no field)";
         },
         "255,0,0,255"},
        {"place_holder_color", K::EditBox, "FF0000", [](engine::Node* n) { return rgb(internalLabel(n, 1)->color()); },
         "255,0,0"},
        {"font_color", K::EditBox, "00FF00", [](engine::Node* n) { return rgb(internalLabel(n, 0)->color()); }, "0,255,0"},
        {"cursor_enabled", K::TextField, "yes",
         [](engine::Node* n) { return boolToStr(is<engine::ui::TextField>(n)->isCursorEnabled()); }, "yes"},
    };
}

class PropertyTableTest : public testing_support::GameTest {
protected:
    // The base set-up runs first, and TearDown ends with the base in turn, so the shared engine
    // objects used here are touched while the base has them ready.
    void SetUp() override {
        EngineTest::SetUp();
        // Names in the rows, such as images/panel.png or shaders/glow, are resolved through these
        // search paths.
        engine::FileSystem::shared().setSearchPaths({"props", ""});
        // The second argument becomes the prefix of the frame names: f.png from this sheet is
        // "hud::f.png" in the rows. TearDown must unload under the same name.
        ImageManager::shared()->load_plist("sheets/hud_a.plist", "hud");
        Macros::set("who", "World");
        // Localiser and action reader are global, so the previous ones are kept and put back. The
        // text for "greeting" contains a macro, and rows expect "Hello World", which shows that
        // macros are expanded after the lookup as well. Other keys come back unchanged, so "plain"
        // stays "plain".
        previousLocaliser_ =
            setPropertyLocaliser([](const std::string& key) { return key == "greeting" ? "Hello ##who##" : key; });
        // Replaces the reading of actions with one known word. "wait" gives a one-second delay
        // that is still running when the probe counts actions; other text gives null, and the
        // count has to stay 0.
        previousReader_ = xmlLoader::setActionReader([](const std::string& text) -> IntrusivePtr<engine::Action> {
            if (text == "wait") return IntrusivePtr<engine::Action>(engine::DelayTime::create(1));
            return nullptr;
        });
    }
    void TearDown() override {
        // Put back before the base is torn down, so later tests do not run with this fixture's
        // hooks.
        setPropertyLocaliser(previousLocaliser_);
        xmlLoader::setActionReader(previousReader_);
        ImageManager::shared()->unload_plist("hud");
        EngineTest::TearDown();
    }

private:
    // What the two setters returned in SetUp, kept here only to be handed back in TearDown.
    PropertyLocaliser previousLocaliser_;
    xmlLoader::ActionReader previousReader_;
};

// Runs each row twice, through the overload that takes a name and the one that takes an id, since
// both must have the same effect.
TEST_F(PropertyTableTest, EachPropertySetsItsStateByNameAndById) {
    for (const Row& row : rows()) {
        // An unknown name gives 0. The check that follows stops the whole test, because setting by
        // id would mean nothing for such a row.
        const int id = xmlLoader::strToPropertyType(row.property);
        ASSERT_NE(id, 0) << row.property << " is in the table";
        for (bool byName : {true, false}) {
            SCOPED_TRACE(std::string(row.property) + "=\"" + row.value + "\" " + (byName ? "by name" : "by id"));
            // A new node for each pass; with a shared one the pass by id could succeed on what the
            // pass by name had left behind.
            IntrusivePtr<engine::Node> node(make(row.kind));
            ASSERT_TRUE(node);
            // Comes before the property, so that rows such as disableshadow have something to
            // remove.
            if (row.prepare) row.prepare(node.get());
            if (byName) xmlLoader::setProperty(node.get(), std::string(row.property), row.value);
            else xmlLoader::setProperty(node.get(), id, row.value);
            EXPECT_EQ(row.probe(node.get()), row.expected);
            // The animation row leaves an action running. It is stopped before the node is let go,
            // so that it does not reach into the next pass.
            node->stopAllActions();
        }
    }
}

TEST_F(PropertyTableTest, AShaderProgramThatCannotBeMadeIsLoggedAndTheNodeKeepsItsOwn) {
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Node> node(engine::Sprite::create());
    // A program other than the standard one is set first. Otherwise keeping the old program could
    // not be told from falling back to the default.
    xmlLoader::setProperty(node.get(), std::string("shaderprogram"), "grayscale");
    xmlLoader::setProperty(node.get(), std::string("shaderprogram"), "shaders/none");
    EXPECT_EQ(log.count("cannot create GL shader program by name or path: [shaders/none]"), 1);
    EXPECT_EQ(shader(node.get()), engine::ShaderLibrary::kGrayscaleName);
}

// --- what the table does not take ---

// A sprite class of the game: it takes "visible" itself and notes what reaches its hook by name.
class HookedSprite : public SpriteExt {
public:
    TDG_CREATE_FUNC(HookedSprite)
    std::string byName;
    // Id 28 is "visible". Returning true for it claims the property, so the table's own setter
    // does not run and "no" leaves the sprite visible. Other ids get the answer of SpriteExt.
    bool setProperty(int id, const std::string& value) override { return id == 28 || SpriteExt::setProperty(id, value); }
    bool setProperty(const std::string& name, const std::string& value) override {
        // Notes the call before answering, so a refused name is recorded as well. Returning false
        // for "unheard" is what leads to the log entry.
        byName += name + "=" + value + ";";
        return name != "unheard";
    }
};

// Follows a property through its stages: the class may claim it by id, then the table may apply
// it, then the hook by name may take it, and if that refuses, it is logged.
TEST_F(PropertyTableTest, WhatTheTableDoesNotTakeGoesToTheNodesHookByNameOrIsLogged) {
    engine::testkit::LogCapture log;
    IntrusivePtr<HookedSprite> sprite = HookedSprite::create();
    xmlLoader::setProperty(sprite.get(), std::string("visible"), "no");
    EXPECT_TRUE(sprite->isVisible()) << "the class took the property over";

    // Rows that do not apply to a sprite, an unknown name (its raw value, before macros), and a row
    // that applies to no kind of this node but still counts as handled.
    xmlLoader::setProperty(sprite.get(), std::string("progresstype"), "radial");
    xmlLoader::setProperty(sprite.get(), std::string("enabled"), "no");
    xmlLoader::setProperty(sprite.get(), std::string("glow_level"), "##who##");
    xmlLoader::setProperty(sprite.get(), std::string("text"), "greeting");
    // The full text also shows what is absent: "visible" was claimed by id, and "text" counted as
    // handled, so neither came to the hook by name. The macro arrives unexpanded, unlike in the
    // path by id.
    EXPECT_EQ(sprite->byName, "progresstype=radial;enabled=no;glow_level=##who##;");
    EXPECT_FALSE(log.contains("unknown property")) << "the hook took what the table does not know";

    xmlLoader::setProperty(sprite.get(), std::string("unheard"), "1");
    // The message names the node SpriteExt although its class here is HookedSprite, so the text to
    // look for uses the base name.
    EXPECT_EQ(log.count("unknown property 'unheard' on a SpriteExt"), 1);

    // A plain node has no hook of its own, which leaves two outcomes: a name the table does not
    // know is logged, and a known one that does not fit the node is dropped without a message.
    IntrusivePtr<engine::Node> node(engine::Node::create());
    xmlLoader::setProperty(node.get(), std::string("bogus"), "1");
    xmlLoader::setProperty(node.get(), std::string("percent"), "50");  // not handled: dropped silently
    EXPECT_EQ(log.count("unknown property 'bogus' on a Node"), 1);
    EXPECT_FALSE(log.contains("'percent'"));
    EXPECT_FALSE(xmlLoader::setProperty(node.get(), 48, "1")) << "an id without a row";
    // Id 21 is "pos" and the value is valid, so the null node alone accounts for the refusal.
    EXPECT_FALSE(xmlLoader::setProperty(nullptr, 21, "1x1"));
}

// A class that handles a name it booked.
class Booked : public NodeExt_ {
public:
    TDG_CREATE_FUNC(Booked)
    static constexpr int kStep = 900;
    std::string seen;
    // Takes its own id and refuses the rest, so seen can only be filled by the booked property.
    bool setProperty(int id, const std::string& value) override {
        if (id != kStep) return false;
        seen = value;
        return true;
    }
};

TEST_F(PropertyTableTest, BookedNamesReachTheClassByTheirId) {
    // The booking is global, and nothing here takes it back. Its name and id 900 must therefore
    // stay clear of the ones other tests book, such as 901 to 906 below.
    ASSERT_TRUE(xmlLoader::bookProperty("tutorial_step", Booked::kStep));
    EXPECT_EQ(xmlLoader::propertyTypeToStr(Booked::kStep), "tutorial_step");
    EXPECT_EQ(xmlLoader::propertyTypeToStr(48), "") << "an id without a booking";

    IntrusivePtr<Booked> node = Booked::create();
    // A booked name is turned into its id first, and the value is expanded on that path. An
    // unbooked name such as glow_level would reach a hook by name with "##who##" as it stands.
    xmlLoader::setProperty(node.get(), std::string("tutorial_step"), "##who##");
    EXPECT_EQ(node->seen, "World") << "by id, after macro expansion";
}

// Names and ids are each unique: a booking is refused if either is taken, if the id is 0 or if the
// name is empty. Id 0 cannot be given out because the lookup uses it to say that a name is
// unknown.
TEST_F(PropertyTableTest, ANameOrAnIdIsBookedOnce) {
    // The battle's names are booked at start-up, before any test runs.
    EXPECT_EQ(xmlLoader::strToPropertyType("autopos"), PropertyId::kFirstSubsystemId);
    struct Row {
        const char* what;
        const char* name;
        int id;
        // Part of the message is enough, because the log is searched for it as a substring.
        const char* line;
    };
    // Each row breaks one rule and keeps the others, so the message can only come from that rule.
    // The ids 901 to 903 are free, and so are the names pos2, tutorial2 and zero.
    const Row rows[] = {
        {"a framework name", "pos", 901, "property 'pos' is booked already with id 21; its booking with id 901"},
        {"a subsystem's name", "autopos", 902, "property 'autopos' is booked already with id 110"},
        {"a framework id", "pos2", PropertyId::Pos, "property id 21 is booked already for 'pos'; the booking of 'pos2'"},
        {"a subsystem's id", "tutorial2", 111, "property id 111 is booked already for 'parent'"},
        {"no id", "zero", 0, "property 'zero' cannot be booked with id 0"},
        {"no name", "", 903, "property '' cannot be booked with id 903"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both directions are read before the attempt. A refused booking must change neither the
        // id of the name nor the name of the id, including where the answer was "unknown" before.
        const int before = xmlLoader::strToPropertyType(row.name);
        const std::string owner = xmlLoader::propertyTypeToStr(row.id);
        // A new capture for each row, so the count of 1 covers this attempt alone.
        engine::testkit::LogCapture log;
        EXPECT_FALSE(xmlLoader::bookProperty(row.name, row.id));
        EXPECT_EQ(log.count(row.line), 1);
        EXPECT_EQ(xmlLoader::strToPropertyType(row.name), before) << "the earlier booking stays";
        EXPECT_EQ(xmlLoader::propertyTypeToStr(row.id), owner);
    }
    engine::testkit::LogCapture log;
    // The refused entry stands in the middle, so fresh_b shows that the list goes on after a
    // refusal. The result is false all the same, which means a false return does not tell that
    // nothing was booked.
    EXPECT_FALSE(xmlLoader::bookProperties({{"fresh_a", 904}, {"pos", 905}, {"fresh_b", 906}}))
        << "one refusal fails the list";
    EXPECT_EQ(xmlLoader::strToPropertyType("fresh_a"), 904) << "the others are booked";
    EXPECT_EQ(xmlLoader::strToPropertyType("fresh_b"), 906);
    EXPECT_EQ(log.count("booked already"), 1);
}

// --- callbacks ---

// An object being loaded that answers some descriptions with a callable counting its calls.
class Owner : public NodeExt_ {
public:
    TDG_CREATE_FUNC(Owner)
    std::map<std::string, int> calls;
    // Descriptions this owner answers; it is filled before the owner is put on the directory
    // stack.
    std::vector<std::string> known;
    // Null means "not mine" and sends the search on to the next owner outwards.
    MenuCallback get_callback_by_description(const std::string& description) override {
        if (std::find(known.begin(), known.end(), description) == known.end()) return nullptr;
        // The description is captured by copy, since the reference is gone when the callback runs.
        // The owner is captured as a plain pointer and must outlive the items that hold the
        // callable.
        return [this, description](engine::Object*) { ++calls[description]; };
    }
};

TEST_F(PropertyTableTest, ACallbackComesFromTheInnermostOwnerThatKnowsIt) {
    IntrusivePtr<Owner> screen = Owner::create();
    IntrusivePtr<Owner> window = Owner::create();
    screen->known = {"play", "shop"};
    window->known = {"shop"};
    // Owners are asked from the last booking to the first, so the window goes before the screen.
    // The bookings are scoped objects and are undone in reverse order at the end of the test.
    xmlLoader::DirectoryBooking outer(screen.get());
    xmlLoader::DirectoryBooking inner(window.get());

    IntrusivePtr<StandInMenuItem> play(StandInMenuItem::create());
    xmlLoader::setProperty(play.get(), std::string("callback"), "play");
    IntrusivePtr<StandInMenuItem> shop(StandInMenuItem::create());
    xmlLoader::setProperty(shop.get(), std::string("callback"), "shop");
    play->activate();
    shop->activate();
    EXPECT_EQ(screen->calls["play"], 1) << "the window does not know it, the screen answers";
    EXPECT_EQ(window->calls["shop"], 1) << "the window answers first";
    // The screen knows "shop" too, so a search that did not stop at the first answer would show up
    // here.
    EXPECT_EQ(screen->calls["shop"], 0);
    EXPECT_EQ(play->callbacksSet, 1);
    EXPECT_EQ(shop->callbacksSet, 1) << "installed once, not once per owner";

    // Both owners know it: the slider still gets exactly one listener, the window's.
    IntrusivePtr<StandInSlider> slider(StandInSlider::create());
    // Id 60 is the callback property, so this also covers the path by id.
    xmlLoader::setProperty(slider.get(), 60, "shop");
    EXPECT_EQ(slider->callbacksSet, 1);

    // Nobody knows it: the item keeps the callback it had.
    xmlLoader::setProperty(play.get(), std::string("callback"), "nobody");
    // The second press has to raise the screen's count from 1 to 2. An empty callable put in place
    // of the old one would leave it at 1.
    play->activate();
    EXPECT_EQ(screen->calls["play"], 2);
    EXPECT_EQ(play->callbacksSet, 1);
}

// Uses real buttons in a running scene: one without a listener, where a press must simply pass,
// and one whose listener must survive a description that nobody knows.
TEST_F(PropertyTableTest, AButtonWhoseDescriptionNobodyAnswersDoesNothingWhenPressed) {
    IntrusivePtr<Owner> screen = Owner::create();
    screen->known = {"play"};
    IntrusivePtr<engine::Scene> scene(engine::Scene::create());
    IntrusivePtr<engine::ui::Button> silent(engine::ui::Button::create());
    IntrusivePtr<engine::ui::Button> kept(engine::ui::Button::create());
    int keptClicks = 0;
    kept->addClickEventListener([&keptClicks](engine::Object*) { ++keptClicks; });
    // The buttons stand 400 apart and are 100 wide with this image, so a tap at x 200 or 600 can
    // hit just one of them. The image comes first because it gives the button the size that a tap
    // needs.
    for (auto [button, x] : {std::pair{silent.get(), 200.f}, std::pair{kept.get(), 600.f}}) {
        xmlLoader::setProperty(button, std::string("imageN"), "images/panel.png");
        button->setPosition(engine::Vec2(x, 300));
        button->setTouchEnabled(true);
        scene->addChild(button);
    }
    {
        // The booking ends with this block, so the directory stack is empty again when the taps
        // are sent.
        xmlLoader::DirectoryBooking booking(screen.get());
        xmlLoader::setProperty(silent.get(), std::string("callback"), "unknown");
        xmlLoader::setProperty(kept.get(), std::string("callback"), "unknown");
    }
    EXPECT_FALSE(silent->clickCallback()) << "no empty callable is installed";

    // The scene has to run before the taps, because touches go to the buttons through it.
    host.run(scene.get());
    host.tap(engine::Vec2(200, 300));
    host.tap(engine::Vec2(600, 300));
    // Just the second tap counts; the silent button has no listener to call.
    EXPECT_EQ(keptClicks, 1) << "the listener it had still answers";
    EXPECT_TRUE(screen->calls.empty());

    // With an empty directory stack nothing is looked up at all.
    xmlLoader::setProperty(kept.get(), std::string("callback"), "play");
    host.tap(engine::Vec2(600, 300));
    EXPECT_EQ(keptClicks, 2);
}

}  // namespace
}  // namespace game
