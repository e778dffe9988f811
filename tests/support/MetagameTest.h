#pragma once
// What the metagame model tests share: the fixtures folder "metagame" (a mine of three levels, two
// bonus items, room in the currencies for prices and claims), its game data loaded into the static
// store, and a user model paid from the score counter.

#include <cstdint>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/files/FileSystem.h"
#include "player/ScoreCounter.h"
#include "player/mg/DataStorage.h"
#include "player/mg/ModelUser.h"
#include "tests/support/PlayerTest.h"

namespace game::testing_support {

class MetagameTest : public PlayerTest {
protected:
    static constexpr int64_t kNow = 1'700'000'000;

    void SetUp() override {
        PlayerTest::SetUp();
        useFolder("metagame");
        loadData("data/data.xml");
    }

    static void loadData(const std::string& path) {
        mg::DataStorage::shared()->initialize_xml(engine::FileSystem::shared().readText(path));
    }
    static const mg::DataMine* mine() { return mg::DataStorage::shared()->get<mg::DataMine>("mine_violet"); }

    // A model paid from the score counter, read from the text when one is given, then initialised.
    static IntrusivePtr<mg::ModelUser> makeUser(int64_t now, const std::string& text = std::string()) {
        IntrusivePtr<mg::ModelUser> user = make_intrusive<mg::ModelUser>();
        user->resources = ScoreCounter::shared();
        if (!text.empty()) {
            pugi::xml_document doc;
            doc.load_string(text.c_str());
            user->deserialize_xml(doc.document_element());
        }
        user->initialize(now);
        return user;
    }

    static std::string written(const mg::ModelUser& user) {
        pugi::xml_document doc;
        user.serialize_xml(doc.append_child("user"));
        std::ostringstream out;
        doc.save(out, " ", pugi::format_default | pugi::format_no_declaration);
        return out.str();
    }
};

}  // namespace game::testing_support
