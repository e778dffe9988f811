// TextField and EditBox.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextField.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using namespace engine;
using engine::ui::EditBox;
using engine::ui::TextField;
using engine::ui::TextFieldEvent;

class TextEntryTest : public uitest::UiTest {};

const char* eventName(TextFieldEvent e) {
    switch (e) {
        case TextFieldEvent::AttachWithIME: return "attach";
        case TextFieldEvent::DetachWithIME: return "detach";
        case TextFieldEvent::InsertText: return "insert";
        case TextFieldEvent::DeleteBackward: return "delete";
    }
    return "?";
}

struct FieldLog {
    std::vector<std::string> events;
    void attach(TextField* f) {
        f->addEventListener([this, f](Object* sender, TextFieldEvent e) {
            EXPECT_EQ(sender, f);
            events.push_back(std::string(eventName(e)) + ":" + f->string());
        });
    }
};

TEST_F(TextEntryTest, ATextFieldStopsInsertingAtItsMaxLengthInCodePoints) {
    const std::string castle = "\xF0\x9F\x8F\xB0";  // one code point, four bytes
    const std::string eAcute = "\xC3\xA9";
    struct Row {
        const char* name;
        bool enabled;
        int max;
        std::vector<std::string> typed;
        std::string text;
        int inserts;
    };
    const std::vector<Row> rows = {
        {"no limit", false, 3, {"abc", "def"}, "abcdef", 2},
        {"cut inside one insertion", true, 4, {"ab", "cdef"}, "abcd", 2},
        {"full: nothing more, no event", true, 2, {"ab", "c", "d"}, "ab", 1},
        {"code points, not bytes", true, 3, {castle + eAcute, castle + "x"}, castle + eAcute + castle, 2},
        {"a limit of 0 takes nothing", true, 0, {"a"}, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextField* f = TextField::create();
        f->setMaxLengthEnabled(row.enabled);
        f->setMaxLength(row.max);
        FieldLog log;
        log.attach(f);
        for (const std::string& t : row.typed) f->insertText(t);
        EXPECT_EQ(f->string(), row.text);
        EXPECT_EQ(static_cast<int>(log.events.size()), row.inserts);
    }

    TextField* f = TextField::create();
    f->setMaxLengthEnabled(true);
    f->setMaxLength(3);
    f->setString("abcdef");
    EXPECT_EQ(f->string(), "abc") << "setString honours it too";
}

TEST_F(TextEntryTest, ATextFieldReportsAttachDetachInsertAndDelete) {
    TextField* f = TextField::create();
    FieldLog log;
    log.attach(f);
    EXPECT_TRUE(f->attachWithIME());
    EXPECT_TRUE(f->attachWithIME());
    f->insertText("hi");
    f->insertText("");
    f->deleteBackward();
    f->deleteBackward();
    f->deleteBackward();
    EXPECT_TRUE(f->detachWithIME());
    EXPECT_TRUE(f->detachWithIME());
    EXPECT_EQ(log.events, (std::vector<std::string>{"attach:", "insert:hi", "delete:h", "delete:", "detach:"}))
        << "only changes are reported";

    std::vector<std::string> second;
    f->addEventListener([&](Object*, TextFieldEvent e) { second.push_back(eventName(e)); });
    f->attachWithIME();
    EXPECT_EQ(second, (std::vector<std::string>{"attach"}));
    EXPECT_EQ(log.events.size(), 5u) << "the listener set later replaced the first";
}

TEST_F(TextEntryTest, ATextFieldShowsItsPlaceholderAndTakesItsLabelsSize) {
    TextField* f = TextField::create();
    f->setFontSize(10);
    f->setPlaceHolder("Name");
    EXPECT_EQ(f->string(), "");
    EXPECT_EQ(f->contentSize(), Size(20, 12.5f)) << "measured on the placeholder";
    f->insertText("Bob the builder");
    EXPECT_EQ(f->contentSize(), Size(75, 12.5f));
    f->setPosition(Vec2(100, 100));
    scene->addChild(f);
    host.step();
    const Node* label = f->internalChildren().front();
    ASSERT_TRUE(host.isDrawn(label));
    EXPECT_EQ(host.drawsOf(label).front().text, "Bob the builder");
    EXPECT_EQ(host.drawsOf(label).front().worldBounds, Rect(62.5f, 93.75f, 75, 12.5f));
}

TEST_F(TextEntryTest, AnEditBoxKeepsItsSizeCutsItsTextAndShowsThePlaceholderWhileEmpty) {
    EditBox* box = EditBox::create(Size(240, 48), "panel.png", "", "button_disabled.png");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->contentSize(), Size(240, 48));
    box->setPosition(Vec2(200, 200));
    box->setFontSize(20);
    box->setPlaceHolder("Your name");
    scene->addChild(box);
    host.step();
    std::vector<std::string> texts;
    Rect background;
    for (const DrawRecord& c : host.draws()) {
        if (c.kind == DrawKind::Text) texts.push_back(c.text);
        if (c.texture == full("panel.png")) background = c.worldBounds;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Your name"}));
    EXPECT_EQ(background, Rect(80, 176, 240, 48)) << "the background is stretched to the box";

    box->setMaxLength(4);
    box->setText("Rosalind");
    EXPECT_EQ(box->text(), "Rosa");
    host.step();
    texts.clear();
    for (const DrawRecord& c : host.draws())
        if (c.kind == DrawKind::Text) texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Rosa"}));

    box->setEnabled(false);
    host.step();
    bool disabledShown = false;
    for (const DrawRecord& c : host.draws()) disabledShown |= c.texture == full("button_disabled.png");
    EXPECT_TRUE(disabledShown);

    EXPECT_FALSE(box->isKeyboardOpen());
    box->openKeyboard();
    EXPECT_TRUE(box->isKeyboardOpen());
    box->closeKeyboard();
    EXPECT_FALSE(box->isKeyboardOpen());

    EditBox* plain = EditBox::create(Size(10, 10), "");
    EXPECT_TRUE(plain->initWithSizeAndBackground(Size(90, 30), "panel.png"));
    EXPECT_EQ(plain->contentSize(), Size(90, 30));
}

}  // namespace
