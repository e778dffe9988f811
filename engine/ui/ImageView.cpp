#include "engine/ui/ImageView.h"

#include "engine/base/Create.h"
#include "engine/sprites/Sprite.h"

namespace engine::ui {

ImageView::ImageView() { ignoreSize_ = true; }

ImageView::~ImageView() = default;

ImageView* ImageView::create() { return engine::create<ImageView>(); }

bool ImageView::init() {
    if (!Widget::init()) return false;
    if (!image_) {
        image_ = Sprite::create();
        addInternalChild(image_.get());
    }
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureSource source) {
    imageSize_ = loadRendererImage(*image_, name, source);
    updateContentSize();
}

void ImageView::setScale9Enabled(bool on) {
    if (scale9_ == on) return;
    scale9_ = on;
    updateContentSize();
}

void ImageView::setCapInsets(const Rect& insets) {
    insets_ = insets;
    onSizeChanged();
}

void ImageView::onSizeChanged() {
    if (image_) fitRendererImage(*image_, imageSize_, contentSize(), scale9_, insets_);
}

}  // namespace engine::ui
