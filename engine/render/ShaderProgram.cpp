/*
 * Builds shader programs from files or from sources in memory and tracks a link state kept as a
 * plain flag. Both factories return an autoreleased object, so a caller that keeps one must retain
 * it. Loading and resetting both clear the flag, so link() has to run afterwards.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"

namespace engine {

ShaderProgram* ShaderProgram::createFromFiles(const std::string& vsh, const std::string& fsh) {
    auto* p = new ShaderProgram;
    if (!p->initWithFiles(vsh, fsh)) {
        // Dropped here directly, so a program that failed to load is not left to the autorelease
        // pool.
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

ShaderProgram* ShaderProgram::createWithSources(const std::string& name, const std::string& vertex,
                                                const std::string& fragment) {
    auto* p = new ShaderProgram;
    p->name_ = name;
    p->vertex_ = vertex;
    p->fragment_ = fragment;
    p->autorelease();
    return p;
}

void ShaderProgram::reset() {
    vertex_.clear();
    fragment_.clear();
    linked_ = false;
}

bool ShaderProgram::initWithFiles(const std::string& vsh, const std::string& fsh) {
    FileSystem& fs = FileSystem::shared();
    // Both paths are checked before the first assignment, which keeps earlier sources intact on
    // failure.
    if (!fs.exists(vsh) || !fs.exists(fsh)) {
        log("shader program: cannot read %s / %s", vsh.c_str(), fsh.c_str());
        return false;
    }
    vertex_ = fs.readText(vsh);
    fragment_ = fs.readText(fsh);
    name_ = fsh;
    linked_ = false;
    return true;
}

bool ShaderProgram::link() {
    linked_ = !vertex_.empty() && !fragment_.empty();
    if (!linked_) log("shader program %s: cannot link without both sources", name_.c_str());
    return linked_;
}

}  // namespace engine
