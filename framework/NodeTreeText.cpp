#include "framework/NodeTreeText.h"

#include <utility>
#include <vector>

#include "core/Convert.h"

namespace game {

std::string nodeTreeText(const engine::Node* root) {
    std::string out;
    if (!root) return out;
    // Depth first without recursion: screens are shallow, but a generated tree need not be.
    std::vector<std::pair<const engine::Node*, size_t>> stack{{root, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        out.append(depth * 2, ' ');
        out += node->kindName();
        out += " \"" + node->name() + "\"";
        out += " pos=" + pointToStr(node->position());
        out += " size=" + sizeToStr(node->contentSize());
        out += " visible=" + boolToStr(node->isVisible());
        out += " z=" + intToStr(node->localZOrder());
        out += '\n';
        const auto& children = node->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, depth + 1);
    }
    return out;
}

}  // namespace game
