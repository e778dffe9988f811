// The sample dialogs in assets/ load cleanly as dialogs in either language, and their buttons answer.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Language.h"
#include "core/NodePaths.h"
#include "engine/testkit/LogCapture.h"
#include "framework/SmartScene.h"
#include "tests/support/SampleAssetsTest.h"
#include "widgets/DialogLayer.h"
#include "widgets/Text.h"
#include "widgets/qxMenuItem.h"

namespace game {
namespace {

// Opens each sample dialog in a running scene, clicks one of its buttons and checks the question,
// the answer given to the callback and the dialog's departure. A click closes the dialog, so each
// combination gets a new one: 3 files, 2 languages and 2 buttons make 12 runs. The scene is made
// after the base setup and released before the base teardown.
class SampleDialogs : public testing_support::SampleTextsTest {
protected:
    void SetUp() override {
        testing_support::SampleTextsTest::SetUp();
        scene = SmartScene::create(static_cast<engine::Layer*>(nullptr));
        host.run(scene.get());
    }
    void TearDown() override {
        // The fixture's members are destroyed only after TearDown, so without this line the scene
        // would still be held while the base cleans up.
        scene = nullptr;
        testing_support::SampleTextsTest::TearDown();
    }

    IntrusivePtr<SmartScene> scene;
};

TEST_F(SampleDialogs, LoadInEitherLanguageAndAnswerWithTheirButtons) {
    struct Row {
        const char* file;
        const char* en;
        const char* de;
    };
    const Row rows[] = {
        {"ini/dialogs/nofuel.xml", "Not enough fuel. Watch a video to fill up?", "Nicht genug Treibstoff. Ein Video ansehen und auftanken?"},
        {"ini/dialogs/nogold.xml", "Not enough gold. Open the shop?", "Nicht genug Gold. Den Laden öffnen?"},
        {"ini/dialogs/load_saved_data.xml", "A saved game was found. Load it?", "Ein gespeichertes Spiel wurde gefunden. Laden?"},
    };
    for (const Row& row : rows) {
        for (const char* id : {"en", "de"}) {
            SCOPED_TRACE(std::string(row.file) + " " + id);
            Language::shared()->set(id);
            for (const char* button : {"menu/yes", "menu/no"}) {
                engine::testkit::LogCapture log;
                std::vector<bool> answers;
                IntrusivePtr<DialogLayer> dialog =
                    DialogLayer::createAndRun(row.file, [&](bool answer) { answers.push_back(answer); });
                ASSERT_TRUE(dialog);
                // The message is evaluated only when the check fails, so front() is not called on
                // an empty log.
                EXPECT_TRUE(log.lines().empty()) << log.lines().front();
                auto* question = dynamic_cast<Text*>(getNodeByPath(dialog.get(), "question"));
                ASSERT_TRUE(question);
                EXPECT_EQ(question->string(), std::string(id) == "de" ? row.de : row.en);
                auto* item = dynamic_cast<qxMenuItem*>(getNodeByPath(dialog.get(), button));
                ASSERT_TRUE(item);
                item->simulateClick();
                // The callback appends to the list, so comparing the whole list also proves that
                // it ran exactly once: {true} for "menu/yes", {false} for "menu/no".
                EXPECT_EQ(answers, (std::vector<bool>{std::string(button) == "menu/yes"}));
                host.advance(0.3f);
                // The counted pointer keeps the dialog alive after it has left the scene, so its
                // parent can still be asked for.
                EXPECT_FALSE(dialog->parent());
            }
        }
    }
}

}  // namespace
}  // namespace game
