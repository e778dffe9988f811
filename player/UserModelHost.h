#pragma once
// What the user-data facade needs of the side that owns the player's metagame model (the game
// controller): the model saved, reset, written into the cloud document and replaced from it. It is
// installed with UserData::setUserModelHost.

#include <cstdint>

#include <pugixml.hpp>

namespace game {

class UserModelHost {
public:
    // The model's file in the writable directory.
    static constexpr char PATH_TO_USER[] = "user_sd.xml";

    virtual ~UserModelHost() = default;

    // Writes the model file.
    virtual void saveUser() = 0;
    // Drops the player's model for a fresh one.
    virtual void resetUser() = 0;
    // Writes the current model into the element; false when there is no model to write.
    virtual bool writeUser(pugi::xml_node element) const = 0;
    // A model exists and has been initialised.
    virtual bool hasInitializedUser() const = 0;
    // Reads the element into a fresh model that is then thrown away, to learn whether it can be
    // read. Throws the model's lookup exceptions when it cannot.
    virtual void checkUser(const pugi::xml_node& element) const = 0;
    // Reads the element into a fresh model that replaces the current one, and initialises it at now
    // (seconds since 1970). Throws the model's lookup exceptions when the element cannot be read;
    // the current model is then left as it was.
    virtual void loadUser(const pugi::xml_node& element, int64_t now) = 0;
    // Asked before checkUser while no model has been initialised: a side that cannot check the
    // element yet (the static data its names refer to is not loaded) keeps it to read later and
    // answers true; the model file is then left alone.
    virtual bool holdUser(const pugi::xml_node& element) {
        (void)element;
        return false;
    }
};

}  // namespace game
