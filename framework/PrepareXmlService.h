#pragma once
// A service that adjusts every freshly read XML document before the loader uses it (the A/B-test
// service removes the elements and attributes that do not apply to the player's variants).

#include <pugixml.hpp>

namespace game {

class PrepareXmlService {
public:
    virtual ~PrepareXmlService() = default;
    // The root element of the document; may change the document in place. The loader relies only on
    // the document being valid afterwards.
    virtual void prepare(pugi::xml_node root) = 0;
};

}  // namespace game
