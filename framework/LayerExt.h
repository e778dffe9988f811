#pragma once
// The window of the game: an engine layer with the node mixin (type name "layerext").
//
// A window plays its "appearance" event when it first enters the scene, runs "on_exit" each time it
// goes from running to not running (also when a SmartScene covers it), and closes through its
// "disappearance" event, or, without one, by removing itself at the next action step. It may close
// on the back key, and it can show a blocking layer with a spinning icon over itself while it waits
// for an answer from outside the game (an advertisement, say).
//
// The back key reaches only windows that are running: a window a SmartScene has covered is paused,
// and so is its listener.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "framework/NodeExt.h"

namespace game {

class LayerExt : public engine::Layer, public NodeExt {
public:
    TDG_CREATE_FUNC(LayerExt)
    LayerExt();
    ~LayerExt() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // "close" and "disappearance" (exactly) close the window; everything else as in the mixin.
    MenuCallback get_callback_by_description(const std::string& description) override;
    using NodeExt::setProperty;
    // "remove_action" as in the mixin, and "dispatchbackbutton" (yes: the back key closes the
    // window). Nothing else.
    bool setProperty(const std::string& name, const std::string& value) override;

    // runEvent("appearance").
    virtual void appearance();
    // The "disappearance" event when there is one (its actions are expected to remove the window);
    // otherwise the window removes itself at the next action step, not inside the call.
    virtual void disappearance();

    void setDisapparanceOnBackButton(bool on) { dispatchBackButton = on; }

    // The blocking layer: a full-screen layer with the image (a frame or a file name) at the centre
    // of the design resolution, turning once a second while it is shown. Made once; pushing it
    // again reuses it.
    void initBlockLayer(const std::string& image);
    // Pushes the blocking layer as an exclusive frame of the window's SmartScene (nothing outside
    // one, and nothing, logged, before initBlockLayer); it closes itself after `duration` seconds.
    // While it is shown, a new push only restarts that countdown with the new duration.
    void pushBlockLayer(bool showIcon, float duration);
    // Closes the blocking layer at once.
    void popBlockLayer();

    // A back-key listener on the layer: the key runs the layer's "onexit" event, or, when it has
    // none, closes it with disappearance(). The key goes no further. Once per layer.
    static void setKeyDispatcherBackButton(LayerExt* layer);

    const char* kindName() const override { return "LayerExt"; }

private:
    void onBackKeyForExitEvent(engine::Event* event);

    IntrusivePtr<LayerExt> blockLayer;
    IntrusivePtr<engine::Node> blockIcon;
    IntrusivePtr<engine::Action> blockIconAction;
    bool firstEnter = true;
    bool dispatchBackButton = false;
    // The dispatcher owns the listeners and drops them with the node.
    engine::WeakPtr<engine::KeyboardListener> exitEventListener;
};

}  // namespace game
