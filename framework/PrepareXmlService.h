#pragma once
// A service that adjusts every freshly read XML document before the loader uses it (the A/B-test
// service removes the elements and attributes that do not apply to the player's variants).

#include <cstdint>

#include <pugixml.hpp>

namespace game {

class PrepareXmlService {
public:
    // The generation of a service that cannot tell when its results change.
    static constexpr uint64_t kUnknownGeneration = UINT64_MAX;

    virtual ~PrepareXmlService() = default;
    // The root element of the document; may change the document in place. The loader relies only on
    // the document being valid afterwards.
    virtual void prepare(pugi::xml_node root) = 0;
    // A number that changes whenever prepare() could give another result for the same document (the
    // settings it reads changed). While every installed service answers one, the loader keeps each
    // cached file prepared by the services as they stand, and prepares it again only when a
    // generation (or the list of services) changed; with kUnknownGeneration, the default, every
    // load prepares a copy of its own.
    virtual uint64_t generation() const { return kUnknownGeneration; }
};

}  // namespace game
