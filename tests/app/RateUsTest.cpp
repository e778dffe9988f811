// The rate-us dialog and the consent window over the sample game's descriptions, played through
// taps, typing and the back key.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/LayerGDPR.h"
#include "app/RateUsLayer.h"
#include "core/Config.h"
#include "engine/base/KeyCode.h"
#include "engine/menu/MenuItem.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "framework/Factory.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/UserData.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

using engine::Vec2;

constexpr char kToken[] = "xoxb-0000-test-token-never-logged";
constexpr char kHost[] = "chat.example.invalid";

// Sets the chat settings for one test and takes them away again.
class ChatEnvironment {
public:
    ChatEnvironment(const char* host, const char* token, const char* channel) {
        set("RATEUS_CHAT_HOST", host);
        set("RATEUS_CHAT_TOKEN", token);
        set("RATEUS_CHAT_CHANNEL", channel);
    }
    ~ChatEnvironment() {
        for (const char* name : {"RATEUS_CHAT_HOST", "RATEUS_CHAT_TOKEN", "RATEUS_CHAT_CHANNEL"}) unsetenv(name);
    }

private:
    static void set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
};

class RateUsTest : public testing_support::SampleTextsTest {
protected:
    void SetUp() override {
        testing_support::SampleTextsTest::SetUp();
        Config::shared()->params.set("gameName", "Tower Defence");
        Config::shared()->params.set("rate_us_prefix", "td_");
        scene = engine::Scene::create();
        host.run(scene.get());
        host.step();
    }
    void TearDown() override {
        engine::HttpClient::shared().reset();
        scene = nullptr;
        testing_support::SampleTextsTest::TearDown();
    }

    IntrusivePtr<RateUsLayer> open() {
        IntrusivePtr<RateUsLayer> dialog = RateUsLayer::create();
        EXPECT_TRUE(dialog);
        scene->addChild(dialog.get());
        host.step();
        return dialog;
    }
    void tapNode(engine::Node* node) {
        ASSERT_TRUE(node);
        host.tap(node->convertToWorldSpace(Vec2(node->contentSize().width / 2, node->contentSize().height / 2)));
        host.step();
    }
    void tapStar(RateUsLayer* dialog, int n) { tapNode(dialog->getChildByPath("stars/star_" + std::to_string(n))); }
    void tapSend(RateUsLayer* dialog) { tapNode(dialog->getChildByPath("send/button")); }
    // Taps the feedback page (which opens the keyboard on the field) and types the text.
    void type(RateUsLayer* dialog, const std::string& text) {
        tapNode(dialog->getChildByPath("field"));
        engine::TextInputLabel* field = dialog->getController()->nodes().textField.get();
        ASSERT_TRUE(field->isAttached());
        field->insertText(text);
    }
    static bool visible(RateUsLayer* dialog, const char* path) {
        engine::Node* node = dialog->getChildByPath(path);
        return node && node->isVisible();
    }
    static int opaqueStars(RateUsLayer* dialog) {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += dialog->getChildByPath("stars/star_" + std::to_string(i))->opacity() == 255;
        return n;
    }

    IntrusivePtr<engine::Scene> scene;
};

TEST_F(RateUsTest, TheDialogIsOfferedOnceToAPlayerWithMoreThanFourLevels) {
    struct Row {
        int passed;
        int shown;
        bool rated;
        bool offered;
    };
    const Row rows[] = {{4, 0, false, false}, {5, 0, false, true}, {5, 1, false, false}, {9, 0, true, false}};
    UserData* data = UserData::shared();
    for (const Row& row : rows) {
        data->write<int>("level_passed", row.passed);
        data->write<int>("shownCountRateUs", row.shown);
        data->write<bool>("userRateUs", row.rated);
        EXPECT_EQ(BaseController::screens().isRateUsSituation(), row.offered) << row.passed << "/" << row.shown;
    }
    // Shown once, whatever was pressed, it never comes back.
    data->write<int>("shownCountRateUs", 0);
    data->write<bool>("userRateUs", false);
    ControllerScreens::Window dialog = BaseController::screens().createRateUs();
    ASSERT_TRUE(dynamic_cast<RateUsLayer*>(dialog.get()));
    EXPECT_EQ(data->get<int>("shownCountRateUs", 0), 1);
    EXPECT_FALSE(RateUsLayer::isCorrectGameSituationForCreation());
}

TEST_F(RateUsTest, AGoodRatingOpensTheStoreAndCloses) {
    engine::testkit::LogCapture log;
    IntrusivePtr<RateUsLayer> dialog = open();
    EXPECT_FALSE(visible(dialog.get(), "send"));
    EXPECT_TRUE(visible(dialog.get(), "likegame"));
    EXPECT_FALSE(visible(dialog.get(), "field"));
    EXPECT_FALSE(visible(dialog.get(), "textinput"));
    // Three stars, then five: the feedback page that the first send opened goes again.
    tapStar(dialog.get(), 3);
    EXPECT_EQ(opaqueStars(dialog.get()), 3);
    EXPECT_TRUE(visible(dialog.get(), "send"));
    tapSend(dialog.get());
    EXPECT_TRUE(visible(dialog.get(), "field"));
    EXPECT_FALSE(visible(dialog.get(), "likegame"));
    tapStar(dialog.get(), 5);
    EXPECT_EQ(opaqueStars(dialog.get()), 5);
    EXPECT_FALSE(visible(dialog.get(), "field"));
    EXPECT_TRUE(visible(dialog.get(), "likegame"));

    tapSend(dialog.get());
    EXPECT_TRUE(UserData::shared()->get<bool>("userRateUs", false));
    EXPECT_FALSE(dialog->parent()) << "the dialog closes at once";
    // The store page opens a tenth of a second later, although the dialog is gone.
    EXPECT_FALSE(log.contains("the store page"));
    host.step(6);
    EXPECT_EQ(log.count("no Java side: the store page is not opened"), 1);
    EXPECT_TRUE(engine::HttpClient::shared().requests().empty());
}

// A low rating: the first send opens the feedback page, a send with nothing typed does nothing, and
// a send with text posts it to the chat with the settings from the environment; the token reaches
// the request but never the log.
TEST_F(RateUsTest, ALowRatingPostsTheTypedFeedbackToTheChat) {
    ChatEnvironment chat(kHost, kToken, "feedback-channel");
    engine::testkit::LogCapture log;
    IntrusivePtr<RateUsLayer> dialog = open();
    tapStar(dialog.get(), 2);
    tapSend(dialog.get());
    ASSERT_TRUE(visible(dialog.get(), "field"));
    EXPECT_TRUE(visible(dialog.get(), "textinput"));
    // Nothing typed (the placeholder shows): send does nothing.
    tapSend(dialog.get());
    EXPECT_TRUE(dialog->parent());
    EXPECT_TRUE(engine::HttpClient::shared().requests().empty());

    type(dialog.get(), "Too hard & slow");
    tapSend(dialog.get());
    EXPECT_FALSE(dialog->parent());
    EXPECT_TRUE(UserData::shared()->get<bool>("userRateUs", false));
    const auto& requests = engine::HttpClient::shared().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[0].url,
              std::string("https://") + kHost + "/api/chat.postMessage?token=" + kToken +
                  "&channel=feedback-channel&text=Platform%3a%20ANDROID%20%28Tower%20Defence%29%09Rating%3a%202%09"
                  "Message%3a%20Too%20hard%20%26%20slow&as_user=false&username=td_ANDROID&pretty=1");
    // The answer (here: refused by the test host's policy) is only logged.
    ASSERT_TRUE(engine::HttpClient::shared().waitIdle(10));
    host.step();
    EXPECT_TRUE(log.contains("the feedback was not delivered (status -1)"));
    EXPECT_FALSE(log.contains(kToken));
    EXPECT_FALSE(log.contains(kHost));
    EXPECT_FALSE(log.contains("feedback-channel"));
}

TEST_F(RateUsTest, WithoutATokenOrAHostTheFeedbackIsNotSent) {
    struct Row {
        const char* host;
        const char* token;
        const char* logged;
    };
    const Row rows[] = {{kHost, nullptr, "no chat token in the environment (RATEUS_CHAT_TOKEN)"},
                        {kHost, "", "no chat token in the environment (RATEUS_CHAT_TOKEN)"},
                        {nullptr, kToken, "no chat host in the environment (RATEUS_CHAT_HOST)"}};
    for (const Row& row : rows) {
        ChatEnvironment chat(row.host, row.token, "c");
        engine::testkit::LogCapture log;
        UserData::shared()->write<bool>("userRateUs", false);
        IntrusivePtr<RateUsLayer> dialog = open();
        tapStar(dialog.get(), 1);
        tapSend(dialog.get());
        type(dialog.get(), "bad");
        tapSend(dialog.get());
        EXPECT_TRUE(log.contains(row.logged)) << row.logged;
        EXPECT_FALSE(log.contains(kToken));
        EXPECT_TRUE(engine::HttpClient::shared().requests().empty());
        // The dialog closes and the press is kept, as with a sent message.
        EXPECT_FALSE(dialog->parent());
        EXPECT_TRUE(UserData::shared()->get<bool>("userRateUs", false));
    }
}

// The field keeps 250 bytes and never splits a character; typing goes through the limit.
TEST_F(RateUsTest, TheFeedbackIsCutAtTheLastWholeCharacterWithin250Bytes) {
    const std::string e = "\xC3\xA9";       // é, two bytes
    const std::string euro = "\xE2\x82\xAC";  // €, three bytes
    struct Row {
        std::string text;
        size_t kept;
    };
    const Row rows[] = {{std::string(300, 'a'), 250},
                        {std::string(249, 'a') + e, 249},
                        {std::string(248, 'a') + e, 250},
                        {std::string(248, 'a') + euro, 248},
                        {std::string(247, 'a') + euro, 250},
                        {std::string(250, 'a'), 250}};
    for (const Row& row : rows) EXPECT_EQ(RateUsLayer::TextLimit::cut(row.text).size(), row.kept) << row.text.size();

    IntrusivePtr<RateUsLayer> dialog = open();
    tapStar(dialog.get(), 3);
    tapSend(dialog.get());
    type(dialog.get(), std::string(200, 'b'));
    engine::TextInputLabel* field = dialog->getController()->nodes().textField.get();
    field->insertText(std::string(49, 'c') + e + "\n");
    EXPECT_EQ(field->string(), std::string(200, 'b') + std::string(49, 'c'));
    field->deleteBackward();
    field->insertText("d\n");
    EXPECT_EQ(field->string(), std::string(200, 'b') + std::string(48, 'c') + "d\n");
}

// The text field comes from the dialog's parameters; a missing description leaves an empty dialog
// with its own field, and a bad star number gives no callback.
TEST_F(RateUsTest, TheFieldFollowsTheParametersAndBadInputIsLogged) {
    IntrusivePtr<RateUsLayer> dialog = open();
    engine::TextInputLabel* field = dialog->getController()->nodes().textField.get();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->name(), "textinput");
    EXPECT_EQ(field->dimensions(), engine::Size(440, 80));
    EXPECT_EQ(field->placeholder(), "Tell us what you think");
    EXPECT_EQ(field->delegate() != nullptr, true);

    engine::testkit::LogCapture log;
    EXPECT_FALSE(dialog->get_callback_by_description("star:7"));
    EXPECT_TRUE(log.contains("'star:7': the stars go from 1 to 5"));
    EXPECT_TRUE(dialog->get_callback_by_description("star:5"));

    engine::FileSystem::shared().setResourceRoot(TDG_FIXTURES_DIR);
    IntrusivePtr<RateUsLayer> bare = RateUsLayer::create();
    ASSERT_TRUE(bare);
    EXPECT_TRUE(log.contains("ini/rate/layer.xml"));
    field = bare->getController()->nodes().textField.get();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->dimensions(), engine::Size(460, 90));
    EXPECT_EQ(field->position(), Vec2(0, -50));
    // Without its nodes the dialog's buttons do nothing harmful.
    bare->starCallback(5);
    bare->sendCallback();
    host.step();
}

// --- the consent window ---

class ConsentTest : public RateUsTest {
protected:
    IntrusivePtr<LayerGDPR> show() {
        IntrusivePtr<LayerGDPR> layer(dynamic_cast<LayerGDPR*>(xmlLoader::load_node("ini/dialogs/consent.xml").get()));
        EXPECT_TRUE(layer) << "\"layer_gdpr\" builds the consent window";
        if (layer) scene->addChild(layer.get());
        host.step();
        return layer;
    }
    static bool okEnabled(LayerGDPR* layer) {
        return dynamic_cast<engine::MenuItem*>(layer->getChildByPath("menu/ok"))->isEnabled();
    }
};

TEST_F(ConsentTest, TheTermsMustBeTickedAndConfirmed) {
    engine::testkit::LogCapture log;
    IntrusivePtr<LayerGDPR> layer = show();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(okEnabled(layer.get()));
    // ok while the box is unticked: not accepted; the back key does not close the window.
    layer->get_callback_by_description("ok")(nullptr);
    EXPECT_TRUE(log.contains("ok without the box ticked"));
    host.press(engine::KeyCode::Back);
    layer->disappearance();
    host.step(2);
    EXPECT_TRUE(layer->parent());
    EXPECT_FALSE(LayerGDPR::isChecked());
    // Ticked twice: unticked again, ok disabled.
    layer->get_callback_by_description("check")(nullptr);
    EXPECT_TRUE(okEnabled(layer.get()));
    EXPECT_TRUE(layer->getChildByPath("menu/check/normal/check_yes")->isVisible());
    EXPECT_FALSE(layer->getChildByPath("menu/check/normal/check_no")->isVisible());
    layer->get_callback_by_description("check")(nullptr);
    EXPECT_FALSE(okEnabled(layer.get()));
    layer->get_callback_by_description("ok")(nullptr);
    EXPECT_FALSE(LayerGDPR::isChecked());

    // Ticked and confirmed: accepted, on disk, closed.
    layer->get_callback_by_description("check")(nullptr);
    layer->get_callback_by_description("ok")(nullptr);
    EXPECT_TRUE(LayerGDPR::isChecked());
    EXPECT_NE(engine::FileSystem::shared().readText(engine::FileSystem::shared().writableDirectory() + "xmlfile_pugi.xml").find("gdpr_accepted"),
              std::string::npos);
    host.step(2);
    EXPECT_FALSE(layer->parent());

    // Shown again later, it closes at once.
    IntrusivePtr<LayerGDPR> again = show();
    host.step(2);
    EXPECT_FALSE(again->parent());
}

// A description without the ticked face: ok never accepts.
TEST_F(ConsentTest, WithoutTheTickedFaceOkDoesNothing) {
    IntrusivePtr<LayerGDPR> layer = LayerGDPR::create();
    scene->addChild(layer.get());
    host.step();
    layer->get_callback_by_description("check")(nullptr);
    layer->get_callback_by_description("ok")(nullptr);
    EXPECT_FALSE(LayerGDPR::isChecked());
    host.step(2);
    EXPECT_TRUE(layer->parent());
}

}  // namespace
}  // namespace game
