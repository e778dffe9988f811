/*
 * Builds two shader programs on demand and shares them. Each accessor hands its slot number, name
 * and fragment source to builtIn(), which creates and links the program on the first call and
 * returns the stored one afterwards. After drop() the next call builds a new one.
 */
#include "engine/render/ShaderLibrary.h"

#include "engine/base/RefPtr.h"

namespace engine {

namespace {

// The sources only have to be non-empty for a link; they document what each program would do.
constexpr const char* kVertex =
    "attribute vec4 a_position; attribute vec2 a_texCoord; attribute vec4 a_color;\n"
    "varying vec4 v_color; varying vec2 v_texCoord;\n"
    "void main() { gl_Position = a_position; v_color = a_color; v_texCoord = a_texCoord; }\n";
constexpr const char* kStandardFragment =
    "varying vec4 v_color; varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }\n";
// The weights add up to 1, so white stays 1 while pure green becomes 0.587.
constexpr const char* kGrayscaleFragment =
    "varying vec4 v_color; varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
    "void main() { vec4 c = v_color * texture2D(u_texture, v_texCoord);\n"
    "  float g = dot(c.rgb, vec3(0.299, 0.587, 0.114)); gl_FragColor = vec4(g, g, g, c.a); }\n";

// The index is not checked: it must be 0 or 1.
RefPtr<ShaderProgram>& slot(int which) {
    // Never destroyed, like every service.
    static auto* slots = new RefPtr<ShaderProgram>[2];
    return slots[which];
}

ShaderProgram* builtIn(int which, const char* name, const char* fragment) {
    RefPtr<ShaderProgram>& s = slot(which);
    if (!s) {
        s = ShaderProgram::createWithSources(name, kVertex, fragment);
        s->link();
    }
    // The slot keeps its own reference; a caller that uses the program past drop() must hold
    // another.
    return s.get();
}

}  // namespace

ShaderProgram* ShaderLibrary::standard() { return builtIn(0, kStandardName, kStandardFragment); }

ShaderProgram* ShaderLibrary::grayscale() { return builtIn(1, kGrayscaleName, kGrayscaleFragment); }

void ShaderLibrary::drop() {
    slot(0).reset();
    slot(1).reset();
}

}  // namespace engine
