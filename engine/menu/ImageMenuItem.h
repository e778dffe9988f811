#pragma once
// A menu item that shows one of three image nodes (its children) by state: the selected image while
// selected, the disabled image while disabled, else the normal one. Any slot may be empty. The content
// size is the normal image's.

#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"

namespace engine {

class ImageMenuItem : public MenuItem {
public:
    static ImageMenuItem* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                 Callback callback = nullptr);
    using MenuItem::init;
    virtual bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* normalImage() const { return normal_.get(); }
    Node* selectedImage() const { return selectedImage_.get(); }
    Node* disabledImage() const { return disabled_.get(); }
    // Each replaces the slot's image (the old one is removed with clean-up); null empties the slot.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    const char* kindName() const override { return "ImageMenuItem"; }

private:
    void replace(RefPtr<Node>& slot, Node* image);
    void updateImages();

    RefPtr<Node> normal_, selectedImage_, disabled_;
};

}  // namespace engine
