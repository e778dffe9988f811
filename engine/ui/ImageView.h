#pragma once
// One image as a widget. The content size is the image's, unless nine-slice is on and a size was
// given; the image is fitted to the content size.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/TextureSource.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class ImageView : public Widget {
public:
    ImageView();
    ~ImageView() override;
    static ImageView* create();
    bool init() override;

    void loadTexture(const std::string& name, TextureSource source = TextureSource::File);
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);

    const char* kindName() const override { return "ImageView"; }

protected:
    Size rendererSize() const override { return imageSize_; }
    bool adaptsToRenderer() const override { return ignoreSize_ && !(scale9_ && hasCustomSize()); }
    void onSizeChanged() override;

private:
    RefPtr<Sprite> image_;
    Size imageSize_;
    Rect insets_;
    bool scale9_ = false;
};

}  // namespace engine::ui
