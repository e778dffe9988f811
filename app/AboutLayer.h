#pragma once
// The about window of the title screen, described by "ini/about.xml" (without the file no window is
// made); it runs "show" once loaded. A description with "://" opens as a link; any other runs the
// event of that name.

#include <string>

#include "core/IntrusivePtr.h"
#include "framework/LayerExt.h"

namespace game {

class AboutLayer : public LayerExt {
public:
    TDG_CREATE_FUNC(AboutLayer)

    static constexpr char kFile[] = "ini/about.xml";

    bool init() override;
    MenuCallback get_callback_by_description(const std::string& description) override;

    const char* kindName() const override { return "AboutLayer"; }
};

}  // namespace game
