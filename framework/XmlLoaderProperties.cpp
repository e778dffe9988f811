// Properties by name and id: the property-name table and the setter.
//
// This build applies the rows that work on every node (position, size, scale, rotation, stretch,
// visibility, order, anchor, tag, name, cascading, opacity, colour). The rows for images, texts,
// menu items, widgets, progress timers, scroll menus, actions and shaders come with those classes;
// until then such a property is logged once and skipped.

#include <unordered_map>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "framework/NodeExt.h"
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

// Ids of the table that have no row: the loader uses them itself, or nothing does.
bool hasNoRow(int id) {
    switch (id) {
        case 48: case 57: case 59: case 64: case 65: case 76: case 82: case 98: case 99: case 105:
            return true;
        default:
            return false;
    }
}

}  // namespace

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
    } else if (id >= 20 && id <= 106 && !hasNoRow(id)) {
        log_once("xmlLoader: property '%s' is not applied to a %s in this build; skipped", name.c_str(),
                 node->kindName());
    }
}

bool xmlLoader::setProperty(engine::Node* node, int id, const std::string& value) {
    if (!node) return false;
    const std::string v = macros::parse(value);
    if (auto* ext = dynamic_cast<NodeExt*>(node); ext && ext->setProperty(id, v)) return true;
    if (id < 20 || id > 106) return false;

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
        case 33: node->setCascadeColorEnabled(strToBool(v)); return true;
        case 34: node->setCascadeOpacityEnabled(strToBool(v)); return true;
        case 35: node->setName(v); return true;
        case 40: node->setOpacity(static_cast<uint8_t>(strToInt(v) & 0xff)); return true;
        case 41: node->setColor(strToColor3B(v)); return true;
        default:
            return false;
    }
}

}  // namespace game
