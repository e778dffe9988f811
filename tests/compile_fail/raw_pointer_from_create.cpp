// Compiled twice by the test "handles.create_gives_no_raw_pointer": as written it must compile; with
// TDG_RAW_FROM_CREATE it must not. A game class's create() hands back the only count of the new
// object, so a raw pointer taken straight from it would dangle at once.
#include "core/IntrusivePtr.h"
#include "engine/scene/Node.h"

namespace {

class Widget : public engine::Node {
public:
    TDG_CREATE_FUNC(Widget)
};

}  // namespace

void take() {
#ifdef TDG_RAW_FROM_CREATE
    engine::Node* node = Widget::create();
#else
    game::IntrusivePtr<engine::Node> node = Widget::create();
#endif
    (void)node;
}
