#pragma once
// Scene and Layer: plain containers whose content size is the design size at creation.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();
    static Scene* create();
    bool init() override { return true; }
    const char* kindName() const override { return "Scene"; }
};

class Layer : public Node {
public:
    Layer();
    static Layer* create();
    bool init() override { return true; }
    const char* kindName() const override { return "Layer"; }
};

}  // namespace engine
