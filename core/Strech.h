#pragma once
// How a node is stretched to a target size (the "strech" property and strechNode).

#include "engine/base/Types.h"

namespace game {

struct Strech {
    enum class Mode {
        min = 0,  // uniform, the smaller factor
        max = 1,  // uniform, the larger factor
        x = 2,    // width only
        y = 3,    // height only
        xy = 4,   // both axes independently
        none = 5,
    };

    Mode mode = Mode::none;
    engine::Size size;
    // -1 means no limit.
    float maxScaleX = -1;
    float maxScaleY = -1;
    float minScaleX = -1;
    float minScaleY = -1;
};

// A node that also keeps the stretch it was fitted with (the text label re-fits itself when its text
// changes). strechNode hands the record to every node that implements this.
class StretchReceiver {
public:
    virtual ~StretchReceiver() = default;
    virtual void setStretch(const Strech& strech) = 0;
};

}  // namespace game
