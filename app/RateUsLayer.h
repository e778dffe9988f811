#pragma once
// The rate-us dialog, described by "ini/rate/layer.xml": the player picks one to five stars ("star:N"
// buttons) and presses "send". Four or five stars open the game's store page and close the dialog;
// fewer open the feedback page (the node "field" with the text field "textinput" the dialog makes)
// and a second "send" posts the written text to the team's chat service and closes the dialog.
//
// The chat service's host, access token and channel are read from the environment when a message
// goes out (RATEUS_CHAT_HOST, RATEUS_CHAT_TOKEN, RATEUS_CHAT_CHANNEL); none of them, and no address
// that carries them, is ever logged. Without a host or a token nothing is sent (logged).
//
// Nodes the dialog uses by name: "send" (hidden until a star is chosen), "likegame" (the page of a
// good rating), "field" (the feedback page) and "stars" with the images "star_1" to "star_5".
// Parameters: "textfield_pos" (0x-50), "textfield_size" (460x90), "textfield_fontsize" (22) and
// "textfield_font" ("fonts/roboto_cn.ttf").
//
// Store keys: "shownCountRateUs" (+1 each time the dialog is made), "userRateUs" (send was pressed),
// "level_passed" (read only).

#include <cstddef>
#include <memory>
#include <string>

#include "core/IntrusivePtr.h"
#include "engine/events/EventListener.h"
#include "engine/text/TextInputLabel.h"
#include "framework/LayerBlur.h"
#include "framework/LayerExt.h"

namespace game {

class RateUsLayer : public LayerExt, public LayerBlur {
public:
    TDG_CREATE_FUNC(RateUsLayer)
    RateUsLayer();
    ~RateUsLayer() override;

    static constexpr char kFile[] = "ini/rate/layer.xml";
    static constexpr size_t kFeedbackLimit = 250;
    static constexpr int kStarCount = 5;

    // The dialog's nodes, looked up among the layer's children when the controller is made; any of
    // them may be missing.
    struct InitContract {
        explicit InitContract(NodeExt* layer);
        IntrusivePtr<engine::Node> sendButton;
        IntrusivePtr<engine::Node> likePage;
        IntrusivePtr<engine::Node> feedbackPage;
        IntrusivePtr<engine::TextInputLabel> textField;
        IntrusivePtr<engine::Node> stars[kStarCount];
    };

    // The chosen rating and the pages it shows.
    class RateUsController {
    public:
        explicit RateUsController(NodeExt* layer);
        // Shows the stars up to n, keeps n and shows the send button.
        void setCurrentStarCount(int n);
        int getCurrentStarCount() const { return starCount; }
        // Stars 1..n opaque, the others transparent.
        void showTheStarsUpTo(int n);
        // The feedback page and its field, with the like page hidden; or the reverse, closing the
        // keyboard.
        void setVisibleFeedbackPage(bool visible);
        bool isFeedbackPageVisible() const;
        // The feedback page's box in world coordinates; empty without the page.
        engine::Rect getFeedbackPageBoundingBox() const;
        // The field is empty or still holds the placeholder's text.
        bool isUserFeedbackDefault() const;
        std::string getFeedback() const;
        const InitContract& nodes() const { return *contract; }

    private:
        int starCount = 0;
        std::unique_ptr<InitContract> contract;
    };

    // Keeps the feedback within kFeedbackLimit bytes, never splitting a UTF-8 character.
    class TextLimit : public engine::TextInputDelegate {
    public:
        // The field's text becomes its text with the insertion appended, cut; the field's own
        // insertion is declined.
        bool onInsertText(engine::TextInputLabel* field, const char* text, size_t length) override;
        // The text cut at the last complete UTF-8 character within `limit` bytes.
        static std::string cut(const std::string& text, size_t limit = kFeedbackLimit);
    };

    // Where the chat service is, from the environment at the time of asking; empty when unset.
    struct ChatSettings {
        std::string host;
        std::string token;
        std::string channel;
        static ChatSettings fromEnvironment();
    };

    // The request to the chat service.
    class UrlRequestMaker {
    public:
        static constexpr char kPath[] = "/api/chat.postMessage";
        static constexpr char kQuery[] = "token=(0)&channel=(1)&text=(2)&as_user=false&username=(3)&pretty=1";
        // "https://" + host + path + "?" + the query with the token, the channel, the message
        // (URL-encoded) and the sender ("rate_us_prefix" + "ANDROID") in place of its placeholders.
        static std::string getCollectedFullUrl(const RateUsController& controller, const ChatSettings& chat);
        // "Platform: ANDROID (<gameName>)\tRating: <stars>\tMessage: <text>", URL-encoded.
        static std::string makeValidUserMessage(const RateUsController& controller);
        // Letters, digits and "-._~" stay; every other byte is "%" and two lower-case hex digits.
        static std::string urlencode(const std::string& text);
    };

    // False once send was pressed or the dialog was shown; otherwise true with more than 4 levels
    // passed.
    static bool isCorrectGameSituationForCreation();

    using LayerExt::init;
    bool init() override;

    // "star:" and a digit 1..5, "send"; anything else as the window base.
    MenuCallback get_callback_by_description(const std::string& description) override;
    void starCallback(int const& n);
    void sendCallback();
    // Posts the feedback to the chat service; the answer is only logged when it is a failure.
    void SendHttpRequest();

    // More than 3 stars.
    bool isStarsEnough() const;
    RateUsController* getController() const { return controller.get(); }

    bool isBlurActive() override { return !isRunning(); }
    void visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;
    void visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;

    const char* kindName() const override { return "RateUsLayer"; }

private:
    bool onTouchBegan(engine::Touch* touch);

    std::unique_ptr<RateUsController> controller;
    TextLimit textLimit;
    IntrusivePtr<engine::TouchOneByOneListener> touchListener;
};

}  // namespace game
