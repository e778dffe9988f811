/*
 * Writes a node tree as text, one line per node, indented two spaces for each level.
 * nodeTreeText() walks the tree and prints the fields common to all nodes; shownText() then adds
 * what the node's type displays, and settingsText() adds just the values that differ from their
 * defaults. The tree is only read, and a null root gives an empty text.
 */
#include "framework/NodeTreeText.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "core/Convert.h"
#include "engine/files/FileSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// A texture's key is its full path; the name as a screen file writes it is easier to read.
std::string imageName(const std::string& fullPath) {
    auto& fs = engine::FileSystem::shared();
    std::string name = fullPath;
    const std::string root = fs.resourceRoot();
    if (startsWith(name, root)) name.erase(0, root.size());
    // The first matching search path wins, and one at most is cut. With root '/res/' and search
    // path 'ui', '/res/ui/btn.png' becomes 'ui/btn.png' and then 'btn.png'.
    for (const std::string& sp : fs.searchPaths()) {
        if (!sp.empty() && startsWith(name, sp + "/")) {
            name.erase(0, sp.size() + 1);
            break;
        }
    }
    return name;
}

std::string spriteText(const engine::Sprite* sprite) {
    std::string out;
    // The frame name comes first because frames can share one texture, whose path would not tell
    // them apart.
    if (sprite->spriteFrame() && !sprite->spriteFrame()->name().empty()) out += " image=" + sprite->spriteFrame()->name();
    else if (sprite->texture()) out += " image=" + imageName(sprite->texture()->path());
    if (!(sprite->centerRectNormalized() == engine::Rect(0, 0, 1, 1)))
        out += " slice=" + rectToStr(sprite->centerRectNormalized());
    return out;
}

std::string hexColor(const engine::Color3B& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

std::string shownText(const engine::Node* node) {
    // The first cast that succeeds decides the text, so a type derived from another one tested
    // here must come before its base.
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) return spriteText(sprite);
    if (auto* timer = dynamic_cast<const engine::ProgressTimer*>(node)) {
        std::string out = timer->sprite() ? spriteText(timer->sprite()) : std::string();
        return out + " percent=" + floatToStr(timer->percentage());
    }
    if (auto* label = dynamic_cast<const engine::Label*>(node)) return " text=\"" + label->string() + "\"";
    if (auto* text = dynamic_cast<const engine::ui::Text*>(node)) return " text=\"" + text->string() + "\"";
    if (auto* button = dynamic_cast<const engine::ui::Button*>(node)) {
        std::string out = button->normalRenderer() ? spriteText(button->normalRenderer()) : std::string();
        if (button->titleLabel()) out += " title=\"" + button->titleText() + "\"";
        return out;
    }
    return std::string();
}

std::string settingsText(const engine::Node* node) {
    std::string out;
    // Each part starts with its own space, so parts can be left out or joined without separators.
    if (node->scaleX() != 1 || node->scaleY() != 1) out += " scale=" + floatToStr(node->scaleX()) + "x" + floatToStr(node->scaleY());
    if (node->rotation() != 0) out += " rotation=" + floatToStr(node->rotation());
    if (node->opacity() != 255) out += " opacity=" + intToStr(node->opacity());
    if (!(node->color() == engine::Color3B::White)) out += " color=" + hexColor(node->color());
    if (node->shaderProgram()) out += " shader=" + node->shaderProgram()->name();
    return out;
}

}  // namespace

std::string nodeTreeText(const engine::Node* root) {
    std::string out;
    if (!root) return out;
    // Depth first without recursion: screens are shallow, but a generated tree need not be.
    std::vector<std::pair<const engine::Node*, size_t>> stack{{root, 0}};
    while (!stack.empty()) {
        // The pair is copied, not referenced: pop_back() destroys the entry, and the pushes below
        // may move the stack's storage.
        auto [node, depth] = stack.back();
        stack.pop_back();
        out.append(depth * 2, ' ');
        out += node->kindName();
        out += " \"" + node->name() + "\"";
        out += " pos=" + pointToStr(node->position());
        out += " size=" + sizeToStr(node->contentSize());
        out += " visible=" + boolToStr(node->isVisible());
        out += " z=" + intToStr(node->localZOrder());
        out += shownText(node);
        out += settingsText(node);
        out += '\n';
        const auto& children = node->children();
        // Pushed last to first, so the first child is popped next: for children A and B, A and its
        // whole subtree are printed before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, depth + 1);
    }
    return out;
}

}  // namespace game
