/*
 * Keeps one table of builders by type name; a function-local static makes it on first use, so
 * registrations running during static initialisation find it ready.
 */
#include "player/mg/Factory.h"

#include <iostream>

namespace game::mg {

Factory& Factory::shared() {
    static Factory factory;
    return factory;
}

void Factory::registerBuilder(const std::string& name, std::unique_ptr<IBuilder> builder) {
    auto [it, inserted] = builders.try_emplace(name);
    if (!inserted) std::cout << "\nI already have object with key [" << name << "]";
    it->second = std::move(builder);
}

}  // namespace game::mg
