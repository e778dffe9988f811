#pragma once
// The game's yes/no question window. Everything it shows comes from its node file (the dialogs live
// in "ini/dialogs/"); its answer buttons use the callback descriptions "yes" and "no", and the answer
// goes to the caller's callback. "close", "disappearance" and the back key close it without an
// answer. It blurs itself while a later window of its scene covers it (property "useblur").
//
// Two ready-made questions stand beside the plain one: a yes that opens the shop at a resource, and a
// yes that plays a rewarded video and answers whether it was watched.

#include <functional>
#include <string>

#include "core/IntrusivePtr.h"
#include "framework/LayerBlur.h"
#include "framework/LayerExt.h"
#include "player/mg/Resource.h"

namespace game {

class DialogLayer : public LayerExt, public LayerBlur {
public:
    using Callback = std::function<void(bool answer)>;

    // The placement every rewarded video of showForAds is asked for, whatever the dialog's file.
    static constexpr const char* kAdsPlacement = "start_level_without_fuel";
    // The question whether to take the cloud copy (UserData's cloud question).
    static constexpr const char* kCloudQuestionFile = "ini/dialogs/load_saved_data.xml";

    DialogLayer() = default;
    ~DialogLayer() override;

    // Empty when the window cannot be made. A file that does not load leaves an empty window.
    static IntrusivePtr<DialogLayer> create(const std::string& path, const Callback& callback);
    // create, then, when the running scene keeps a stack of windows, pushed there as an exclusive
    // frame. Returned either way; without such a scene it is not shown and never answers.
    static IntrusivePtr<DialogLayer> createAndRun(const std::string& path, const Callback& callback);
    // A yes opens the shop at the resource (BaseController::openWindowShop); a no does nothing more.
    static IntrusivePtr<DialogLayer> showForShop(const std::string& path, mg::Resource resource);
    // A no answers false. A yes asks for a rewarded video and answers once with whether it was
    // watched; when the network instead reports that an advertisement failed to load, the player
    // reads "Please try again later." and no answer comes. Each call listens under an id of its own,
    // so several such dialogs wait side by side.
    static IntrusivePtr<DialogLayer> showForAds(const std::string& path, const Callback& callback);

    // Puts createAndRun of kCloudQuestionFile behind the user data's cloud question.
    static void installCloudQuestion();

    // The window's init, the blur's listeners, the back key, then the file.
    using LayerExt::init;
    using LayerBlur::init;
    bool init(const std::string& path, const Callback& callback);

    // "yes" and "no" (exactly) answer; everything else as for any window.
    MenuCallback get_callback_by_description(const std::string& description) override;

    // A yes removes the window at once, a no closes it through disappearance(); then the callback
    // hears the answer. Only the first answer counts: a no pressed again while the window fades out
    // is not heard twice.
    void cb_answer(bool answer);

    // Blurred while covered, that is while not running.
    bool isBlurActive() override;
    void visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;
    void visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;

    const char* kindName() const override { return "DialogLayer"; }

private:
    Callback callback;
    bool answered = false;
};

}  // namespace game
