// Properties by name and id: the property-name table and the setter.
//
// Each row of the setter names the node kinds it changes, tried in the order written; the first kind
// the node is wins. A node of none of them is left unchanged and the property still counts as
// handled, except where a row says otherwise ("not handled": the node's own NodeExt hook by name
// gets it). Kinds that live above this folder are recognised by their PropertyHooks interface.

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <utility>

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
#include "framework/XmlLoader.h"

namespace game {

namespace {

// Looked up for every attribute of every node file, so hashed; propertyTypeToStr sorts when asked.
std::unordered_map<std::string, int>& propertyTable() {
    static auto* table = new std::unordered_map<std::string, int>{
        {"type", 20}, {"pos", 21}, {"x", 22}, {"y", 23}, {"scale", 24}, {"rotation", 25},
        {"strech", 26}, {"size", 27}, {"visible", 28}, {"z", 29}, {"globalzorder", 30},
        {"center", 31}, {"tag", 32}, {"cascadecolor", 33}, {"cascadeopacity", 34}, {"name", 35},
        {"image", 36}, {"blending", 37}, {"textureparameter", 38}, {"texturerect", 39},
        {"opacity", 40}, {"color", 41}, {"animation", 42}, {"imageN", 43}, {"imageS", 44},
        {"imageD", 45}, {"text", 46}, {"font", 47}, {"fontttf", 49}, {"fontsize", 50},
        {"textwidth", 51}, {"textalign", 52}, {"linespace", 53}, {"enableshadow", 54},
        {"disableshadow", 55}, {"enableoutline", 56}, {"enableglow", 58}, {"callback", 60},
        {"enabled", 61}, {"scale_effect", 62}, {"sound", 63}, {"path", 64}, {"template", 65},
        {"cols", 66}, {"alignstartpos", 67}, {"gridsize", 68}, {"scissorrect", 69},
        {"scissorenabled", 70}, {"scrollenabled", 71}, {"allowscrollbyx", 72},
        {"allowscrollbyy", 73}, {"mousescrollenabled", 74}, {"mousescrollspeed", 75},
        {"progresstype", 77}, {"percent", 78}, {"midpoint", 79}, {"barchangerate", 80},
        {"useblur", 81}, {"progressimage", 83}, {"shaderprogram", 84}, {"clip", 85},
        {"layout", 86}, {"do_layout", 87}, {"direction", 88}, {"inner_pos", 89},
        {"inner_size", 90}, {"inertiascroll", 91}, {"bounce", 92}, {"scrollbarwidth", 93},
        {"scrollbarcolor", 94}, {"scrollbarcolor4", 95}, {"scrollbarautohide", 96},
        {"swallow_touches", 97}, {"stencil_mask", 100}, {"alpha_threshold", 101},
        {"place_holder", 102}, {"place_holder_color", 103}, {"font_color", 104},
        {"cursor_enabled", 106},
    };
    return *table;
}

PropertyLocaliser& localiser() {
    static auto* l = new PropertyLocaliser;
    return *l;
}

template <class T>
T* as(engine::Node* node) {
    return dynamic_cast<T*>(node);
}

// The game's menu item and slider, with their engine side.
engine::MenuItem* gameMenuItem(engine::Node* node) {
    return dynamic_cast<MenuItemProperties*>(node) ? dynamic_cast<engine::MenuItem*>(node) : nullptr;
}
engine::ui::Slider* gameSlider(engine::Node* node) {
    return dynamic_cast<SliderProperties*>(node) ? dynamic_cast<engine::ui::Slider*>(node) : nullptr;
}
engine::Label* gameText(engine::Node* node) {
    return dynamic_cast<TextProperties*>(node) ? dynamic_cast<engine::Label*>(node) : nullptr;
}

// The label that effects apply to: a label itself, or the one a text widget draws with.
engine::Label* effectLabel(engine::Node* node) {
    if (auto* label = as<engine::Label>(node)) return label;
    if (auto* text = as<engine::ui::Text>(node)) return text->virtualRenderer();
    return nullptr;
}

// Truncation toward zero that a value from a file cannot push out of the int range.
int truncToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

std::string localised(const std::string& key) { return Macros::parse(localisePropertyText(key)); }

engine::TextHAlign textAlign(const std::string& v) {
    if (v == "left") return engine::TextHAlign::Left;
    if (v == "center") return engine::TextHAlign::Center;
    return engine::TextHAlign::Right;
}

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
    setImage(
        name, [&](engine::SpriteFrame*) { (button->*load)(name, engine::ui::TextureSource::Frame); },
        [&](const std::string& file) { (button->*load)(file, engine::ui::TextureSource::File); },
        [&](const engine::Rect& rect) { xmlLoader::check9Scale(button, name, rect); });
}

// --- rows by group; each returns whether the property counts as handled ---

bool setNodeProperty(engine::Node* node, int id, const std::string& v) {
    switch (id) {
        case 20:  // type: the loader has used it already
            return true;
        case 21: node->setPosition(strToPoint(v)); return true;
        case 22: node->setPositionX(strToFloat(v)); return true;
        case 23: node->setPositionY(strToFloat(v)); return true;
        case 24:
            if (v.find('x') != std::string::npos) {
                engine::Vec2 s = strToPoint(v);
                node->setScale(s.x, s.y);
            } else {
                node->setScale(strToFloat(v));
            }
            return true;
        case 25: node->setRotation(strToFloat(v)); return true;
        case 26: {
            Strech strech = strToStrech(v);
            strechNode(node, strech);
            if (auto* receiver = dynamic_cast<StretchReceiver*>(node)) receiver->setStretch(strech);
            return true;
        }
        case 27: node->setContentSize(strToSize(v)); return true;
        case 28: node->setVisible(strToBool(v)); return true;
        case 29: node->setLocalZOrder(strToInt(v)); return true;
        case 30: node->setGlobalZOrder(static_cast<float>(strToInt(v))); return true;
        case 31: node->setAnchorPoint(strToPoint(v)); return true;
        case 32: node->setTag(strToInt(v)); return true;
        case 33:
            node->setCascadeColorEnabled(strToBool(v));
            if (auto* view = as<engine::ui::ScrollView>(node)) view->innerContainer()->setCascadeColorEnabled(strToBool(v));
            return true;
        case 34:
            node->setCascadeOpacityEnabled(strToBool(v));
            if (auto* view = as<engine::ui::ScrollView>(node))
                view->innerContainer()->setCascadeOpacityEnabled(strToBool(v));
            return true;
        case 35: node->setName(v); return true;
        // "opacity" keeps the low 8 bits: 256 reads as 0.
        case 40: node->setOpacity(static_cast<uint8_t>(strToInt(v) & 0xff)); return true;
        case 41: node->setColor(strToColor3B(v)); return true;
        case 42:
            if (IntrusivePtr<engine::Action> action = xmlLoader::load_action(v)) node->runAction(action);
            return true;
        case 84: {
            IntrusivePtr<engine::ShaderProgram> program;
            if (v == "default") program = engine::ShaderLibrary::standard();
            else if (v == "grayscale") program = engine::ShaderLibrary::grayscale();
            else program = CustomShadersCache::shared()->program(v);
            if (program) node->setShaderProgram(program);
            else engine::log("cannot create GL shader program by name or path: [%s]", v.c_str());
            return true;
        }
        default:
            return false;
    }
}

bool setImageProperty(engine::Node* node, int id, const std::string& v) {
    switch (id) {
        case 36:
            if (auto* sprite = as<engine::Sprite>(node)) {
                setTexture(sprite, v);
            } else if (auto* timer = as<engine::ProgressTimer>(node)) {
                if (IntrusivePtr<engine::Sprite> sprite = ImageManager::sprite(v)) timer->setSprite(sprite);
            } else if (auto* slider = dynamic_cast<SliderProperties*>(node)) {
                slider->setBarTexture(v);
            } else if (auto* view = as<engine::ui::ImageView>(node)) {
                setImage(
                    v, [&](engine::SpriteFrame*) { view->loadTexture(v, engine::ui::TextureSource::Frame); },
                    [&](const std::string& file) { view->loadTexture(file, engine::ui::TextureSource::File); });
            }
            return true;
        case 37:
            if (auto* sprite = as<engine::Sprite>(node)) {
                sprite->setBlendFunc(strToBlendFunc(v));
            } else if (auto* timer = as<engine::ProgressTimer>(node)) {
                if (timer->sprite()) timer->sprite()->setBlendFunc(strToBlendFunc(v));
            }
            return true;
        case 38:
            if (auto* sprite = as<engine::Sprite>(node); sprite && v == "repeat" && sprite->texture()) {
                engine::TexParams params;
                params.minFilter = engine::MinFilter::Nearest;
                params.magFilter = engine::MagFilter::Nearest;
                params.wrapS = engine::Wrap::Repeat;
                params.wrapT = engine::Wrap::Repeat;
                sprite->texture()->setTexParameters(params);
            }
            return true;
        case 39:
            if (auto* sprite = as<engine::Sprite>(node)) sprite->setTextureRect(strToRect(v));
            return true;
        case 100:
            if (auto* clip = as<engine::ClippingNode>(node)) {
                if (IntrusivePtr<engine::Sprite> stencil = ImageManager::sprite(v)) clip->setStencil(stencil);
            }
            return true;
        case 101:
            if (auto* clip = as<engine::ClippingNode>(node)) clip->setAlphaThreshold(strToFloat(v));
            return true;
        default:
            return false;
    }
}

bool setTextProperty(engine::Node* node, int id, const std::string& v) {
    auto* text = dynamic_cast<TextProperties*>(node);
    engine::Label* textLabel = gameText(node);
    auto* item = dynamic_cast<MenuItemProperties*>(node);
    auto* editBox = as<engine::ui::EditBox>(node);
    auto* button = as<engine::ui::Button>(node);
    auto* field = as<engine::ui::TextField>(node);
    auto* widgetText = as<engine::ui::Text>(node);
    switch (id) {
        case 46: {
            const std::string t = localised(v);
            if (item) item->setText(t);
            else if (textLabel) textLabel->setString(t);
            else if (button) button->setTitleText(t);
            else if (widgetText) widgetText->setString(t);
            return true;
        }
        case 47:
            if (textLabel && text) {
                if (v.find(".ttf") != std::string::npos) text->setTTFFontName(v);
                else if (v.find(".fnt") != std::string::npos) textLabel->setBMFontFilePath(v, engine::Vec2::Zero, 0);
                else text->setSystemFontName(v);
            } else if (item) {
                item->setFont(v);
            } else if (editBox) {
                editBox->setFontName(v);
            } else if (button) {
                button->setTitleFontName(v);
            } else if (field) {
                field->setFontName(v);
            } else if (widgetText) {
                widgetText->setFontName(v);
            }
            return true;
        case 49:
            if (textLabel && text) text->setTTFFontName(v);
            else if (button) button->setTitleFontName(v);
            else if (item) item->setTtfFontName(v);
            else if (field) field->setFontName(v);
            else if (editBox) editBox->setFontName(v);
            else if (widgetText) widgetText->setFontName(v);
            return true;
        case 50: {
            const int size = strToInt(v);
            // A negative size from a file would wrap to an enormous unsigned one.
            if (textLabel && text) text->setFontSize(static_cast<unsigned>(std::max(size, 0)));
            else if (item) item->setSystemFontSize(size);
            else if (button) button->setTitleFontSize(static_cast<float>(size));
            else if (field) field->setFontSize(static_cast<float>(size));
            else if (editBox) editBox->setFontSize(static_cast<float>(size));
            else if (widgetText) widgetText->setFontSize(static_cast<float>(size));
            return true;
        }
        case 51: {
            const float width = strToFloat(v);
            if (textLabel && text) {
                text->setWidth(width);
            } else if (button) {
                if (engine::Label* title = button->titleLabel()) title->setDimensions(width, title->dimensions().height);
            } else if (widgetText) {
                engine::Label* label = widgetText->virtualRenderer();
                widgetText->setTextAreaSize(engine::Size(width, label ? label->dimensions().height : 0));
            }
            return true;
        }
        case 52:
            if (textLabel) textLabel->setAlignment(textAlign(v), textLabel->verticalAlignment());
            else if (widgetText) widgetText->setTextHorizontalAlignment(textAlign(v));
            return true;
        case 53:
            if (textLabel) {
                textLabel->setLineSpacing(strToFloat(v));
            } else if (button) {
                if (engine::Label* title = button->titleLabel()) title->setLineSpacing(strToFloat(v));
            }
            return true;
        case 54:
            if (engine::Label* label = effectLabel(node)) {
                ParamCollection params(v);
                label->enableShadow(strToColor4B(params.get("color", "000000FF")),
                                    strToSize(params.get("offset", "2x-2")), strToInt(params.get("blurradius", "0")));
            }
            return true;
        case 55:
            if (textLabel) textLabel->disableEffect(engine::Label::Effect::Shadow);
            return true;
        case 56:
            if (engine::Label* label = effectLabel(node)) {
                ParamCollection params(v);
                label->enableOutline(strToColor4B(params.get("color", "000000FF")), strToInt(params.get("width", "1")));
            }
            return true;
        case 58:
            if (textLabel) textLabel->enableGlow(strToColor4B(v));
            return true;
        default:
            return false;
    }
}

// Callbacks: the innermost object being loaded that knows the description answers. Only a
// non-empty callable is installed, once; when nobody answers, the node keeps what it had.
bool setCallbackProperty(engine::Node* node, const std::string& v) {
    auto* item = dynamic_cast<MenuItemProperties*>(node);
    auto* slider = dynamic_cast<SliderProperties*>(node);
    auto* button = as<engine::ui::Button>(node);
    if (!item && !slider && !button) return true;
    const auto& stack = xmlLoader::directories();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        NodeExt::MenuCallback callback = (*it)->get_callback_by_description(v);
        if (!callback) continue;
        if (item) item->setCallback(callback);
        else if (slider) slider->setCallback(callback);
        else button->addClickEventListener(callback);
        return true;
    }
    return true;
}

bool setControlProperty(engine::Node* node, int id, const std::string& v) {
    auto* item = dynamic_cast<MenuItemProperties*>(node);
    auto* slider = dynamic_cast<SliderProperties*>(node);
    auto* editBox = as<engine::ui::EditBox>(node);
    auto* button = as<engine::ui::Button>(node);
    switch (id) {
        case 43:
            if (item) item->setImageNormal(v);
            else if (slider) slider->setSlidBallTextureNormal(v);
            else if (editBox) editBox->initWithSizeAndBackground(engine::Size(editBox->contentSize()), v);
            else if (button) setButtonImage(button, v, &engine::ui::Button::loadTextureNormal);
            return true;
        case 44:
            if (item) item->setImageSelected(v);
            else if (slider) slider->setSlidBallTexturePressed(v);
            else if (button) setButtonImage(button, v, &engine::ui::Button::loadTexturePressed);
            return true;
        case 45:
            if (item) item->setImageDisabled(v);
            else if (slider) slider->setSlidBallTextureDisabled(v);
            else if (button) setButtonImage(button, v, &engine::ui::Button::loadTextureDisabled);
            return true;
        case 60:
            return setCallbackProperty(node, v);
        case 61:
            if (engine::MenuItem* menuItem = gameMenuItem(node)) {
                menuItem->setEnabled(strToBool(v));
            } else if (engine::ui::Slider* gs = gameSlider(node)) {
                gs->setEnabled(strToBool(v));
            } else if (button) {
                button->setEnabled(strToBool(v));
            } else {
                return false;
            }
            return true;
        case 62: {
            const bool on = strToBool(v);
            if (item) {
                item->setScaleEffect(on);
            } else if (button) {
                button->setZoomScale(on ? -0.1f : 0.f);
                button->setPressedActionEnabled(on);
            }
            return true;
        }
        case 63:
            if (item) item->setSound(v);
            return true;
        case 78:
            if (auto* timer = as<engine::ProgressTimer>(node)) timer->setPercentage(strToFloat(v));
            else if (engine::ui::Slider* gs = gameSlider(node)) gs->setPercent(truncToInt(strToFloat(v)));
            else return false;
            return true;
        case 83:
            if (slider) slider->setProgressBarTexture(v);
            return true;
        case 97:
            if (button) button->setSwallowTouches(strToBool(v));
            else if (auto* view = as<engine::ui::ScrollView>(node)) view->setSwallowTouches(strToBool(v));
            return true;
        default:
            return false;
    }
}

bool setProgressProperty(engine::Node* node, int id, const std::string& v) {
    auto* timer = as<engine::ProgressTimer>(node);
    if (!timer) return false;
    switch (id) {
        case 77:
            timer->setType(v == "radial" ? engine::ProgressTimer::Type::Radial : engine::ProgressTimer::Type::Bar);
            return true;
        case 79: timer->setMidpoint(strToPoint(v)); return true;
        case 80: timer->setBarChangeRate(strToPoint(v)); return true;
        default: return false;
    }
}

bool setScrollMenuProperty(engine::Node* node, int id, const std::string& v) {
    auto* menu = dynamic_cast<ScrollMenuProperties*>(node);
    if (!menu) return true;
    switch (id) {
        case 66: menu->setAlignedColums(strToInt(v)); break;
        case 67: menu->setAlignedStartPosition(strToPoint(v)); break;
        case 68: menu->setGrisSize(strToSize(v)); break;
        case 69: {
            const engine::Rect rect = strToRect(v);
            menu->setScissorRect(rect);
            if (engine::Node* area = menu->getScissorArea()) area->setContentSize(rect.size);
            break;
        }
        case 70: menu->setScissorEnabled(strToBool(v)); break;
        case 71: menu->setScrollEnabled(strToBool(v)); break;
        case 72: menu->setAllowScrollByX(strToBool(v)); break;
        case 73: menu->setAllowScrollByY(strToBool(v)); break;
        case 74: menu->setMouseScrollEnabled(strToBool(v)); break;
        case 75: menu->setMouseScrollSpeed(strToFloat(v)); break;
        default: break;
    }
    return true;
}

// Lays the layout out; "auto_size" then fits the stacking dimension to the last widget child.
void doLayout(engine::ui::Layout* layout, const std::string& v) {
    layout->doLayout();
    if (v != "auto_size" || layout->children().empty()) return;
    auto* last = dynamic_cast<engine::ui::Widget*>(layout->children().back());
    if (!last) return;
    engine::Size size = layout->contentSize();
    if (layout->layoutType() == engine::ui::Layout::Type::Horizontal) size.width = last->rightBoundary();
    else if (layout->layoutType() == engine::ui::Layout::Type::Vertical) size.height = -last->bottomBoundary();
    else return;
    layout->setContentSize(size);
}

bool setLayoutProperty(engine::Node* node, int id, const std::string& v) {
    if (id == 81) {
        if (auto* blur = dynamic_cast<BlurProperties*>(node)) blur->setIsUseBlur(strToBool(v));
        return true;
    }
    auto* layout = as<engine::ui::Layout>(node);
    auto* view = as<engine::ui::ScrollView>(node);
    switch (id) {
        case 85:
            if (layout) {
                layout->setClippingEnabled(true);
                layout->setClippingType(engine::ui::Layout::ClippingType::Scissor);
            }
            return true;
        case 86:
            if (view) view->innerContainer()->setLayoutType(layoutType(v));
            else if (layout) layout->setLayoutType(layoutType(v));
            return true;
        case 87:
            if (layout) doLayout(layout, v);
            return true;
        default:
            break;
    }
    if (!view) return true;
    switch (id) {
        case 88:
            if (v.empty()) break;
            switch (v.front()) {
                case 'v': view->setDirection(engine::ui::ScrollView::Direction::Vertical); break;
                case 'b': view->setDirection(engine::ui::ScrollView::Direction::Both); break;
                default: view->setDirection(engine::ui::ScrollView::Direction::Horizontal); break;
            }
            break;
        case 89: view->setInnerContainerPosition(strToPoint(v)); break;
        case 90: view->setInnerContainerSize(strToSize(v)); break;
        case 91: view->setInertiaScrollEnabled(strToBool(v)); break;
        case 92: view->setBounceEnabled(strToBool(v)); break;
        case 93: view->setScrollBarWidth(strToFloat(v)); break;
        case 94: view->setScrollBarColor(strToColor3B(v)); break;
        case 95: {
            const engine::Color4B c = strToColor4B(v);
            view->setScrollBarColor(engine::Color3B(c.r, c.g, c.b));
            view->setScrollBarOpacity(c.a);
            break;
        }
        case 96: view->setScrollBarAutoHideEnabled(strToBool(v)); break;
        default: break;
    }
    return true;
}

bool setTextEntryProperty(engine::Node* node, int id, const std::string& v) {
    auto* field = as<engine::ui::TextField>(node);
    auto* editBox = as<engine::ui::EditBox>(node);
    switch (id) {
        case 102: {
            const std::string t = localised(v);
            if (field) field->setPlaceHolder(t);
            else if (editBox) editBox->setPlaceHolder(t);
            return true;
        }
        case 103: {
            const engine::Color3B c = strToColor3B(v);
            if (field) field->setPlaceHolderColor(engine::Color4B(c.r, c.g, c.b, 255));
            else if (editBox) editBox->setPlaceholderFontColor(c);
            return true;
        }
        case 104:
            if (editBox) editBox->setFontColor(strToColor3B(v));
            return true;
        case 106:
            if (field) field->setCursorEnabled(strToBool(v));
            return true;
        default:
            return false;
    }
}

bool applyRow(engine::Node* node, int id, const std::string& v) {
    switch (id) {
        case 36: case 37: case 38: case 39: case 100: case 101:
            return setImageProperty(node, id, v);
        case 46: case 47: case 49: case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 58:
            return setTextProperty(node, id, v);
        case 43: case 44: case 45: case 60: case 61: case 62: case 63: case 78: case 83: case 97:
            return setControlProperty(node, id, v);
        case 77: case 79: case 80:
            return setProgressProperty(node, id, v);
        case 66: case 67: case 68: case 69: case 70: case 71: case 72: case 73: case 74: case 75:
            return setScrollMenuProperty(node, id, v);
        case 81: case 85: case 86: case 87: case 88: case 89: case 90: case 91: case 92: case 93: case 94:
        case 95: case 96:
            return setLayoutProperty(node, id, v);
        case 102: case 103: case 104: case 106:
            return setTextEntryProperty(node, id, v);
        default:
            // The any-node rows; the ids without a row (48, 57, 59, 64 path, 65 template, 76, 82, 98,
            // 99, 105) are not handled.
            return setNodeProperty(node, id, v);
    }
}

}  // namespace

PropertyLocaliser setPropertyLocaliser(PropertyLocaliser l) { return std::exchange(localiser(), std::move(l)); }

std::string localisePropertyText(const std::string& key) {
    const PropertyLocaliser& l = localiser();
    return l ? l(key) : key;
}

void xmlLoader::bookProperty(const std::string& name, int id) { propertyTable().emplace(name, id); }

int xmlLoader::strToPropertyType(const std::string& name) {
    auto it = propertyTable().find(name);
    return it == propertyTable().end() ? 0 : it->second;
}

std::string xmlLoader::propertyTypeToStr(int id) {
    const std::string* first = nullptr;
    for (const auto& [name, value] : propertyTable())
        if (value == id && (!first || name < *first)) first = &name;
    return first ? *first : std::string();
}

void xmlLoader::setProperty(engine::Node* node, const std::string& name, const std::string& value) {
    const int id = strToPropertyType(name);
    if (setProperty(node, id, value)) return;
    if (!node) return;
    auto* ext = dynamic_cast<NodeExt*>(node);
    if (ext && ext->setProperty(name, value)) return;
    if (id == 0) {
        log_once("xmlLoader: unknown property '%s' on a %s%s; skipped", name.c_str(), node->kindName(),
                 where().c_str());
    }
}

bool xmlLoader::setProperty(engine::Node* node, int id, const std::string& value) {
    if (!node) return false;
    const std::string v = macros::parse(value);
    if (auto* ext = dynamic_cast<NodeExt*>(node); ext && ext->setProperty(id, v)) return true;
    if (id < 20 || id > 106) return false;
    // Held: a row may run game code (a callback lookup, an action) that lets the node go.
    engine::RefPtr<engine::Node> keep(node);
    return applyRow(node, id, v);
}

}  // namespace game
