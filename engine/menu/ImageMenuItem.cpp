/*
 * Keeps up to three image children and makes at most one of them visible. The setters go through
 * replace(), and each change of an image or of the selected or enabled state ends in
 * updateImages(), which works out the visible image afresh.
 */
#include "engine/menu/ImageMenuItem.h"

#include "engine/base/Log.h"

namespace engine {

ImageMenuItem* ImageMenuItem::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new ImageMenuItem;
    if (!item->init(normal, selected, disabled, std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool ImageMenuItem::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void ImageMenuItem::replace(RefPtr<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    // This also refuses a node that already fills another slot, since this item is then its
    // parent. The slot keeps its old image.
    if (image && image->parent()) {
        log("ImageMenuItem: the image already has a parent");
        return;
    }
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (image) addChild(image);
    updateImages();
}

void ImageMenuItem::setNormalImage(Node* image) {
    replace(normal_, image);
    // Reads the slot, not the argument, because replace() may have refused the image. Emptying the
    // slot leaves the last content size.
    if (normal_) setContentSize(normal_->contentSize());
}

void ImageMenuItem::setSelectedImage(Node* image) { replace(selectedImage_, image); }

void ImageMenuItem::setDisabledImage(Node* image) { replace(disabled_, image); }

void ImageMenuItem::selected() {
    MenuItem::selected();
    updateImages();
}

void ImageMenuItem::unselected() {
    MenuItem::unselected();
    updateImages();
}

void ImageMenuItem::setEnabled(bool enabled) {
    // The base class goes first so that updateImages() sees the new state.
    MenuItem::setEnabled(enabled);
    updateImages();
}

void ImageMenuItem::updateImages() {
    Node* shown = normal_.get();
    // Disabled outranks selected, and a state without its own image falls back to the normal one.
    if (!isEnabled() && disabled_) shown = disabled_.get();
    else if (isSelected() && selectedImage_) shown = selectedImage_.get();
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

}  // namespace engine
