/*
 * Holds one replaceable function that turns text keys into display text, and answers with the key
 * itself while none is installed.
 */
#include "core/TextLocaliser.h"

#include <utility>

namespace game {

namespace {

PropertyLocaliser& localiser() {
    static auto* l = new PropertyLocaliser;
    return *l;
}

}  // namespace

PropertyLocaliser setPropertyLocaliser(PropertyLocaliser l) { return std::exchange(localiser(), std::move(l)); }

std::string localisePropertyText(const std::string& key) {
    const PropertyLocaliser& l = localiser();
    return l ? l(key) : key;
}

}  // namespace game
