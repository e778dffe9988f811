#pragma once
// The built-in shader programs.

#include "engine/render/ShaderProgram.h"

namespace engine {

class ShaderLibrary {
public:
    static constexpr const char* kStandardName = "position_texture_color_no_mvp";
    static constexpr const char* kGrayscaleName = "grayscale";

    // Made linked on first use and kept until drop().
    static ShaderProgram* standard();
    static ShaderProgram* grayscale();
    // Lets go of the built-in programs (a fresh engine for the next test); nodes keep the ones they hold.
    static void drop();
};

}  // namespace engine
