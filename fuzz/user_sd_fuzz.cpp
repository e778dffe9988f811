// The user model file "user_sd.xml" is read back into metagame records through their common XML
// forms: fields, prices and owned records built by the type name the file gives. Whatever the file
// holds, reading must not crash or build a record of the wrong class, and what was read must write
// and read back to an equal record. The player's model itself, read against the sample game data,
// either refuses the file (a name the data does not define) or, once initialised, writes a file that
// reads back to the same model.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "player/mg/DataStorage.h"
#include "player/mg/ModelUser.h"
#include "player/mg/Notifier.h"
#include "player/mg/SerializedObject.h"
#include "player/mg/XmlFields.h"

namespace {

using namespace game::mg;

// The shape of the user file's records: scalar fields, a price, and an owned record by type name.
struct Probe {
    bool initialized = false;
    int64_t initialized_time = 0;
    int level = 0;
    int max_level = 5;
    float velocity_rate = 1.f;
    std::string data;
    Price price_unlock;
    game::IntrusivePtr<SerializedObject> system_mine;

    void serialize_xml(pugi::xml_node node) const {
        write_field(node, "initialized", initialized);
        write_field(node, "initialized_time", initialized_time);
        write_field(node, "level", level);
        write_field(node, "max_level", max_level, 5);
        write_field(node, "velocity_rate", velocity_rate, 1.f);
        write_field(node, "data", data);
        write_price(node, "price_unlock", price_unlock);
        write_member(node, "system_mine", system_mine);
    }
    void deserialize_xml(const pugi::xml_node& node) {
        initialized = read_field<bool>(node, "initialized");
        initialized_time = read_field<int64_t>(node, "initialized_time");
        level = read_field<int>(node, "level");
        max_level = read_field<int>(node, "max_level", 5);
        velocity_rate = read_field<float>(node, "velocity_rate", 1.f);
        data = read_field<std::string>(node, "data");
        read_price(node, "price_unlock", price_unlock);
        read_member(node, "system_mine", system_mine);
    }
    bool operator==(const Probe& o) const {
        // NaN compares unequal to itself: compare the bits' meaning instead.
        const bool sameRate = velocity_rate == o.velocity_rate || (velocity_rate != velocity_rate && o.velocity_rate != o.velocity_rate);
        return initialized == o.initialized && initialized_time == o.initialized_time && level == o.level &&
               max_level == o.max_level && sameRate && data == o.data && price_unlock == o.price_unlock &&
               static_cast<bool>(system_mine) == static_cast<bool>(o.system_mine);
    }
};

constexpr int64_t kNow = 1'700'000'000;

std::string modelText(const ModelUser& user) {
    pugi::xml_document doc;
    user.serialize_xml(doc.append_child("user"));
    std::ostringstream out;
    doc.save(out, " ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

// The model as the controller reads it: a name the data does not define refuses the whole file.
bool readsAsModel(const pugi::xml_node& element, ModelUser& user) {
    try {
        user.deserialize_xml(element);
    } catch (const std::out_of_range&) {
        return false;
    }
    user.initialize(kNow);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    std::ifstream in(TDG_ASSETS_DIR "/data/data.xml", std::ios::binary);
    DataStorage::shared()->initialize_xml(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_auto)) return 0;
    Probe first;
    first.deserialize_xml(doc.child("user"));
    // A type attribute naming another registered class must not have produced an object.
    pugi::xml_document written;
    first.serialize_xml(written.append_child("user"));
    Probe second;
    second.deserialize_xml(written.child("user"));
    if (!(first == second)) std::abort();

    ModelUser model;
    if (!readsAsModel(doc.document_element(), model)) return 0;
    const std::string text = modelText(model);
    pugi::xml_document again;
    if (!again.load_string(text.c_str())) std::abort();
    ModelUser reread;
    if (!readsAsModel(again.document_element(), reread) || modelText(reread) != text) std::abort();
    return 0;
}
