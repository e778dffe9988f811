#pragma once
// A shader program as far as a headless engine has one: its sources, whether it linked, and how often
// its uniforms were updated. The name is what draw records carry.

#include <cstdint>
#include <string>

#include "engine/base/Object.h"

namespace engine {

class ShaderProgram : public Object {
public:
    // Null unless both files are readable through FileSystem.
    static ShaderProgram* createFromFiles(const std::string& vsh, const std::string& fsh);
    // A program over sources held in memory (the built-in ones).
    static ShaderProgram* createWithSources(const std::string& name, const std::string& vertex,
                                            const std::string& fragment);

    // Forgets the sources and the link, as after a lost context; the name stays.
    void reset();
    // Reads both files; false (logged) when either is missing, and then nothing changes.
    bool initWithFiles(const std::string& vsh, const std::string& fsh);
    // True when both sources are non-empty.
    bool link();
    bool isLinked() const { return linked_; }
    void updateUniforms() { ++uniformUpdates_; }
    uint64_t uniformUpdates() const { return uniformUpdates_; }
    // Built-in programs have their library name; a program from files is named after its fragment
    // shader as given.
    const std::string& name() const { return name_; }

private:
    ShaderProgram() = default;

    std::string name_;
    std::string vertex_;
    std::string fragment_;
    bool linked_ = false;
    uint64_t uniformUpdates_ = 0;
};

}  // namespace engine
