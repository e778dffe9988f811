/*
 * Holds one key and value between setParam and execute, which writes them to the shared store and
 * ignores the node it is given.
 */
#include "framework/events/EventSetUserData.h"

#include "core/LogOnce.h"
#include "core/UserDataBase.h"
#include "framework/Factory.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied =
    (Factory::supply("setuserdata", Factory::defaultCreator<EventSetUserData>()), true);

}  // namespace

void EventSetUserData::setParam(const std::string& name, const std::string& text) {
    key = name;
    value = text;
}

std::string EventSetUserData::getParam(const std::string&) { return std::string(); }

void EventSetUserData::execute(NodeExt*) {
    // An element without attributes leaves the key empty, so running it writes nothing.
    if (key.empty()) return;
    UserDataBase* store = UserDataBase::shared();
    if (!store) {
        log_once("setuserdata: no key/value store yet; '%s' is not written", key.c_str());
        return;
    }
    store->write_string(key, value);
}

}  // namespace game
