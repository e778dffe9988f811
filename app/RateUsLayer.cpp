#include "app/RateUsLayer.h"

#include <cctype>
#include <cstdlib>

#include "core/Config.h"
#include "core/Convert.h"
#include "core/Language.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Director.h"
#include "player/BaseController.h"
#include "player/UserData.h"
#include "services/Utils.h"

namespace game {

namespace {

constexpr char kTag[] = "rateus";
constexpr char kPlatform[] = "ANDROID";
constexpr char kPlaceholderKey[] = "rate_us_what_you_think";
constexpr char kFont[] = "fonts/roboto_cn.ttf";
constexpr char kShownCount[] = "shownCountRateUs";
constexpr char kRated[] = "userRateUs";
constexpr char kLevelsPassed[] = "level_passed";
constexpr int kLevelsBeforeAsking = 4;
constexpr float kStoreDelay = 0.1f;

[[maybe_unused]] const bool kRegistered = [] {
    ControllerScreens& screens = BaseController::screens();
    screens.isRateUsSituation = [] { return RateUsLayer::isCorrectGameSituationForCreation(); };
    screens.createRateUs = []() -> ControllerScreens::Window { return RateUsLayer::create(); };
    return true;
}();

void show(const IntrusivePtr<engine::Node>& node, bool visible) {
    if (node) node->setVisible(visible);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

// --- the nodes ---

RateUsLayer::InitContract::InitContract(NodeExt* layer) {
    auto find = [layer](const std::string& path) { return IntrusivePtr<engine::Node>(layer->getChildByPath(path)); };
    sendButton = find("send");
    likePage = find("likegame");
    feedbackPage = find("field");
    textField = IntrusivePtr<engine::TextInputLabel>(dynamic_cast<engine::TextInputLabel*>(layer->getChildByPath("textinput")));
    for (int i = 0; i < kStarCount; ++i) stars[i] = find("stars/star_" + std::to_string(i + 1));
}

// --- the controller ---

RateUsLayer::RateUsController::RateUsController(NodeExt* layer) : contract(std::make_unique<InitContract>(layer)) {}

void RateUsLayer::RateUsController::setCurrentStarCount(int n) {
    showTheStarsUpTo(n);
    starCount = n;
    show(contract->sendButton, true);
}

void RateUsLayer::RateUsController::showTheStarsUpTo(int n) {
    for (int i = 0; i < kStarCount; ++i)
        if (contract->stars[i]) contract->stars[i]->setOpacity(i < n ? 255 : 0);
}

void RateUsLayer::RateUsController::setVisibleFeedbackPage(bool visible) {
    show(contract->feedbackPage, visible);
    if (contract->textField) contract->textField->setVisible(visible);
    show(contract->likePage, !visible);
    if (!visible && contract->textField) contract->textField->detachWithIME();
}

bool RateUsLayer::RateUsController::isFeedbackPageVisible() const {
    return contract->feedbackPage && contract->feedbackPage->isVisible() && contract->textField &&
           contract->textField->isVisible();
}

engine::Rect RateUsLayer::RateUsController::getFeedbackPageBoundingBox() const {
    engine::Node* page = contract->feedbackPage.get();
    if (!page) return engine::Rect::Zero;
    return page->nodeToWorldTransform().applyRect(engine::Rect(engine::Vec2::Zero, page->contentSize()));
}

bool RateUsLayer::RateUsController::isUserFeedbackDefault() const {
    const std::string text = getFeedback();
    return text.empty() || text == Language::shared()->string(kPlaceholderKey);
}

std::string RateUsLayer::RateUsController::getFeedback() const {
    return contract->textField ? contract->textField->string() : std::string();
}

// --- the text limit ---

std::string RateUsLayer::TextLimit::cut(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    // A continuation byte at the cut belongs to a character that would be split: cut before it.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

bool RateUsLayer::TextLimit::onInsertText(engine::TextInputLabel* field, const char* text, size_t length) {
    if (!field) return true;
    field->setString(cut(field->string() + std::string(text ? text : "", text ? length : 0)));
    return true;
}

// --- the request ---

RateUsLayer::ChatSettings RateUsLayer::ChatSettings::fromEnvironment() {
    return ChatSettings{environment("RATEUS_CHAT_HOST"), environment("RATEUS_CHAT_TOKEN"),
                        environment("RATEUS_CHAT_CHANNEL")};
}

std::string RateUsLayer::UrlRequestMaker::urlencode(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string RateUsLayer::UrlRequestMaker::makeValidUserMessage(const RateUsController& controller) {
    const std::string message = std::string("Platform: ") + kPlatform + " (" + Config::shared()->get("gameName") +
                                ")\tRating: " + std::to_string(controller.getCurrentStarCount()) +
                                "\tMessage: " + controller.getFeedback();
    return urlencode(message);
}

std::string RateUsLayer::UrlRequestMaker::getCollectedFullUrl(const RateUsController& controller,
                                                              const ChatSettings& chat) {
    const std::string values[] = {chat.token, chat.channel, makeValidUserMessage(controller),
                                  Config::shared()->get("rate_us_prefix") + kPlatform};
    // One pass over the template: a value that happens to hold a placeholder is not replaced again.
    const std::string query = kQuery;
    std::string filled;
    bool used[4] = {};
    for (size_t i = 0; i < query.size(); ++i) {
        if (query[i] == '(' && i + 2 < query.size() && query[i + 2] == ')' && query[i + 1] >= '0' &&
            query[i + 1] <= '3' && !used[query[i + 1] - '0']) {
            const int k = query[i + 1] - '0';
            used[k] = true;
            filled += values[k];
            i += 2;
            continue;
        }
        filled += query[i];
    }
    return "https://" + chat.host + kPath + "?" + filled;
}

// --- the dialog ---

RateUsLayer::RateUsLayer() = default;

RateUsLayer::~RateUsLayer() {
    if (controller && controller->nodes().textField) controller->nodes().textField->setDelegate(nullptr);
}

bool RateUsLayer::isCorrectGameSituationForCreation() {
    UserData* data = UserData::shared();
    if (data->get<bool>(kRated, false) || data->get<int>(kShownCount, 0) > 0) return false;
    return data->get<int>(kLevelsPassed, 0) > kLevelsBeforeAsking;
}

bool RateUsLayer::init() {
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    NodeExt::load(kFile);
    setKeyDispatcherBackButton(this);

    const ParamCollection& params = getParamCollection();
    const engine::Vec2 position = params.isExist("textfield_pos") ? strTo<engine::Vec2>(params.get("textfield_pos"))
                                                                   : engine::Vec2(0, -50);
    const engine::Size size = params.isExist("textfield_size") ? strTo<engine::Size>(params.get("textfield_size"))
                                                                : engine::Size(460, 90);
    const float fontSize = static_cast<float>(static_cast<int>(strTo<float>(params.get("textfield_fontsize", "22"))));

    if (!childByName("textinput")) {
        IntrusivePtr<engine::TextInputLabel> field(engine::TextInputLabel::create());
        field->setTTFConfig(engine::TTFConfig(params.get("textfield_font", kFont), fontSize));
        field->setPlaceholder(Language::shared()->string(kPlaceholderKey));
        field->setName("textinput");
        field->setDimensions(size.width, size.height);
        field->setAlignment(engine::TextHAlign::Left, engine::TextVAlign::Top);
        field->setOverflow(engine::Label::Overflow::Shrink);
        field->setPosition(position);
        field->setDelegate(&textLimit);
        addChild(field.get());
    }

    controller = std::make_unique<RateUsController>(this);
    controller->setVisibleFeedbackPage(false);

    if (!touchListener) {
        touchListener = IntrusivePtr<engine::TouchOneByOneListener>(engine::TouchOneByOneListener::create());
        touchListener->onBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
        engine::Director::shared().dispatcher().addListener(touchListener.get(), this);
    }

    UserData* data = UserData::shared();
    data->write<int>(kShownCount, data->get<int>(kShownCount, 0) + 1);
    return true;
}

bool RateUsLayer::onTouchBegan(engine::Touch* touch) {
    if (touch && controller && controller->isFeedbackPageVisible() &&
        controller->getFeedbackPageBoundingBox().containsPoint(touch->location()))
        controller->nodes().textField->attachWithIME();
    return true;
}

NodeExt::MenuCallback RateUsLayer::get_callback_by_description(const std::string& description) {
    static const std::string kStar = "star:";
    if (description.size() == kStar.size() + 1 && description.rfind(kStar, 0) == 0) {
        const char digit = description.back();
        if (digit >= '1' && digit <= '0' + kStarCount) {
            const int n = digit - '0';
            return [this, n](engine::Object*) { starCallback(n); };
        }
        engine::logTag(kTag, "'%s': the stars go from 1 to %d", description.c_str(), kStarCount);
        return nullptr;
    }
    if (description == "send") return [this](engine::Object*) { sendCallback(); };
    return LayerExt::get_callback_by_description(description);
}

void RateUsLayer::starCallback(int const& n) {
    if (!controller) return;
    controller->setCurrentStarCount(n);
    if (isStarsEnough()) controller->setVisibleFeedbackPage(false);
}

bool RateUsLayer::isStarsEnough() const { return controller && controller->getCurrentStarCount() > 3; }

void RateUsLayer::sendCallback() {
    if (!controller) return;
    UserData::shared()->write<bool>(kRated, true);
    if (isStarsEnough()) {
        controller->setVisibleFeedbackPage(false);
        // On the scene, not on the dialog: the dialog's actions stop when it closes, and the store
        // page would never open.
        engine::Node* runner = engine::Director::shared().runningScene();
        if (!runner) runner = this;
        runner->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kStoreDelay), engine::CallFunc::create([] { Utils::showAppInStore(); })}));
        disappearance();
        return;
    }
    if (controller->isFeedbackPageVisible()) {
        if (controller->isUserFeedbackDefault()) return;
        SendHttpRequest();
        disappearance();
        return;
    }
    controller->setVisibleFeedbackPage(true);
}

void RateUsLayer::SendHttpRequest() {
    if (!controller) return;
    const ChatSettings chat = ChatSettings::fromEnvironment();
    if (chat.token.empty() || chat.host.empty()) {
        engine::logTag(kTag, "no chat %s in the environment (%s): the feedback is not sent",
                       chat.token.empty() ? "token" : "host",
                       chat.token.empty() ? "RATEUS_CHAT_TOKEN" : "RATEUS_CHAT_HOST");
        return;
    }
    IntrusivePtr<engine::HttpRequest> request(engine::HttpRequest::create());
    request->setRequestType(engine::HttpRequest::Type::Post);
    request->setUrl(UrlRequestMaker::getCollectedFullUrl(*controller, chat));
    // The address carries the token: the client logs nothing of it.
    request->setPrivate(true);
    request->setResponseCallback([](engine::HttpClient*, engine::HttpResponse* response) {
        if (response && response->succeeded()) return;
        engine::logTag(kTag, "the feedback was not delivered (status %d)", response ? response->responseCode() : -1);
    });
    engine::HttpClient::shared().send(request.get());
}

void RateUsLayer::visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    LayerExt::visit(renderer, transform, flags);
}

void RateUsLayer::visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    if (getIsUseBlur()) visitWithBlur(renderer, transform, flags);
    else LayerExt::visit(renderer, transform, flags);
}

}  // namespace game
