#pragma once
// The box of bonus items on the battle screen: a menu that opens to show the bonus items the player
// took into the battle with their stocks, lets the player choose one and place it on the field with
// the next tap, and offers the shop for an item that has run out.
//
// States: "close" (0), "open" (1), "wait" (2: an item is chosen and waits for its place). Events:
// 0 open (close -> open), 1 close (open or wait -> close), 2 choose (open -> wait), 3 back to open
// (wait -> open); any other event in a state does nothing. Entering "close" runs the box's event
// "close" and the tutorial event "boxmenu_did_close"; leaving it runs "open" and
// "boxmenu_did_open"; entering "open" runs "open2" and forgets the chosen item; entering "wait" runs
// "item" + the chosen index.
//
// While its file loads, the macros "bonus" + k + "_index" and "bonus" + k + "_visible" (k = 1..10)
// name the player's selected items in ascending order ("_stub" and "false" past them). The file
// provides items named "item" + index (menu items with the children "count", a text, and "lock")
// and may provide "desc" with the texts "desc" and "name". Parameters: "alwaysopen" (the box never
// closes), "openonstart", "autoclose" (the box closes after an item was placed and at a touch beside
// its items). Properties: "usedialog" (an item that ran out stays pressable, shows "+" and offers the
// shop; only when the setting "useDialogs" is on too), "update_count". Callbacks: "open", "close",
// "item" + N, "itemshop", "shop", "openshop2".
//
// A missing box file leaves an empty box; a missing or broken "ini/bonusitems.xml" (or an entry
// whose "default" is out of range) leaves those items without a name, so they place nothing. Both
// are logged. Engine thread only.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/menu/Menu.h"
#include "framework/FiniteState.h"
#include "framework/NodeExt.h"

namespace game {

class GameLayer;

class BoxMenu : public engine::Menu, public NodeExt, public FiniteState::Machine {
public:
    // The machine's states and events.
    static constexpr int state_close = 0;
    static constexpr int state_open = 1;
    static constexpr int state_wait = 2;
    static constexpr int event_open = 0;
    static constexpr int event_close = 1;
    static constexpr int event_wait = 2;
    static constexpr int event_back = 3;

    static constexpr const char* kFile = "ini/gamescene/boxmenu.xml";
    static constexpr const char* kItemsFile = "ini/bonusitems.xml";
    // The macros cover this many item slots.
    static constexpr int kSlots = 10;
    // An item held this long shows its description.
    static constexpr float kDescriptionDelay = 0.5f;

    static IntrusivePtr<BoxMenu> create(GameLayer* layer, const std::string& path);
    BoxMenu() = default;
    ~BoxMenu() override;

    // The menu's and the node mixin's plain initialiser.
    bool init() override { return engine::Menu::init(); }
    bool init(GameLayer* layer, const std::string& path);

    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool setProperty(int id, const std::string& value) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    // Closes the box, or, when it is always open, takes back the chosen item; at once. The
    // interface calls it when a skill or a hero is chosen.
    void close();
    // An item is chosen and waits for its place.
    bool isItemSelected() const;
    // The stocks on the items, and which items are locked.
    void displayCountItems();
    void startTimerDesc(int index);
    void stopTimerDesc(int index);
    // Places the chosen item at the screen point: true when the board made it (one is taken from the
    // stock); false without a chosen item, and with the forbidden mark where the board made none.
    bool createItem(const engine::Vec2& screenPoint);
    // Item index pressed ("item" + index).
    void onItem(int index);

    int getSelectedItem() const { return selectedItem; }
    int getStateId() const;
    const std::vector<std::string>& getItemNames() const { return itemNames; }
    bool getAlwaysOpen() const { return alwaysOpen; }
    bool getUseDialog() const { return useDialog; }

    engine::Node* as_node_pointer() override { return this; }
    const char* kindName() const override { return "BoxMenu"; }

private:
    void buildMachine();
    void loadItemNames();
    void send(int event);
    bool param(const std::string& name) const;
    // The node "item" + index of the box, or null.
    engine::Node* item(int index);
    bool shown() const;

    GameLayer* gameLayer = nullptr;
    int selectedItem = 0;
    int descItem = 0;
    float descTimer = 0;
    bool itemSelected = false;
    std::vector<std::string> itemNames;
    bool alwaysOpen = false;
    bool useDialog = false;
};

}  // namespace game
