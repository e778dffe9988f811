#pragma once
// The scene editor's archive loader. Archives are not supported headless: every load gives null,
// so the game's cutscene event that needs one does nothing.

#include <string>

namespace engine {

class Node;

class SceneArchive {
public:
    static Node* load(const std::string& path);
};

}  // namespace engine
