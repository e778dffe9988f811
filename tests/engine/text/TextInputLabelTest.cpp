/*
 * Checks a text field that is typed into, shows a placeholder while empty and asks a delegate
 * before it changes. Tests call insertText, deleteBackward and the attach and detach methods
 * directly, in place of a keyboard. A Recorder serves as the delegate: it notes each question in
 * order and answers with a veto or not, so the tests can compare both what was asked and what
 * became of the text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextInputLabel.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace engine;
using engine::texttest::TextTest;

namespace {

class TextInputLabelTest : public TextTest {};

// Records every call; vetoes the kinds it is told to, and may set the text itself first.
class Recorder : public TextInputDelegate {
public:
    // The call is noted before the answer is given, so vetoed attempts appear in the list too.
    // Returning true refuses the change.
    bool onAttach(TextInputLabel*) override { calls.push_back("attach"); return vetoAttach; }
    bool onDetach(TextInputLabel*) override { calls.push_back("detach"); return vetoDetach; }
    bool onInsertText(TextInputLabel* field, const char* text, size_t len) override {
        // Built from the pointer and the length, so it does not depend on a terminator.
        calls.push_back("insert:" + std::string(text, len));
        // The field is changed from inside its own question, before the veto is returned; the text
        // set here has to survive that veto.
        if (!replaceWith.empty()) field->setString(replaceWith);
        return vetoInsert;
    }
    bool onDeleteBackward(TextInputLabel*, const char* text, size_t len) override {
        calls.push_back("delete:" + std::string(text, len));
        return vetoDelete;
    }
    bool vetoAttach = false, vetoDetach = false, vetoInsert = false, vetoDelete = false;
    std::string replaceWith;
    std::vector<std::string> calls;
};

TEST_F(TextInputLabelTest, ThePlaceholderShowsWhileTheTextIsEmpty) {
    RefPtr<Scene> scene = Scene::create();
    host.run(scene);
    TextInputLabel* field = TextInputLabel::create("Your name", "Arial", 10);
    scene->addChild(field);
    EXPECT_EQ(field->string(), "");
    // Nine code points of 5 each, although string() is empty.
    EXPECT_EQ(field->contentSize(), Size(45, 12.5f)) << "measured on the placeholder";
    host.step();
    // Finds the field's text in the records of the last drawn frame, so a change shows up after
    // the next host.step. The fallback string makes a field that was not drawn readable in the
    // failure message.
    const auto textOf = [&] {
        for (const DrawRecord& c : Director::shared().renderer().records()) {
            if (c.nodeId == field->objectId()) return c.text;
        }
        return std::string("<not drawn>");
    };
    EXPECT_EQ(textOf(), "Your name");

    field->insertText("Bo");
    EXPECT_EQ(field->string(), "Bo");
    EXPECT_EQ(field->contentSize(), Size(10, 12.5f));
    host.step();
    EXPECT_EQ(textOf(), "Bo");

    field->setPlaceholder("Nickname");
    EXPECT_EQ(field->contentSize(), Size(10, 12.5f)) << "a hidden placeholder does not change the size";
    field->setString("");
    // Emptying the text brings up the placeholder set while it was hidden: "Nickname" is 8 x 5 =
    // 40.
    EXPECT_EQ(field->contentSize(), Size(40, 12.5f));
    field->setPlaceholder("Name");
    EXPECT_EQ(field->contentSize(), Size(20, 12.5f)) << "a shown placeholder is measured at once";
    EXPECT_EQ(field->anchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(TextInputLabelTest, TypingAndDeletingWorkOnCodePoints) {
    TextInputLabel* field = TextInputLabel::create();
    Recorder r;
    field->setDelegate(&r);
    field->deleteBackward();
    EXPECT_TRUE(r.calls.empty()) << "nothing to delete, nothing asked";

    field->insertText("a\xC3\xA9");
    field->insertText("\xF0\x9F\x8F\xB0");
    field->insertText("\xFF");
    // An empty insert asks nothing: the list below has three inserts for four calls.
    field->insertText("");
    EXPECT_EQ(field->string(), "a\xC3\xA9\xF0\x9F\x8F\xB0\xFF");
    // Three deletions take off the stray byte, then the four bytes of the emoji, then the two
    // bytes of the e-acute, each as one step. The delegate is shown exactly the bytes about to go.
    field->deleteBackward();
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ(field->string(), "a");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"insert:a\xC3\xA9", "insert:\xF0\x9F\x8F\xB0", "insert:\xFF",
                                                 "delete:\xFF", "delete:\xF0\x9F\x8F\xB0", "delete:\xC3\xA9"}));
    // A truncated sequence at the end goes one byte at a time.
    field->setString("b\xE2\x82");
    // E2 opens a sequence of three bytes and one is missing, so the tail is no whole code point
    // and just the 82 goes.
    field->deleteBackward();
    EXPECT_EQ(field->string(), "b\xE2");
}

TEST_F(TextInputLabelTest, TheDelegateVetoesEachChange) {
    struct Row {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the rows capture nothing.
        void (*configure)(Recorder&);
        bool attached;
        std::string text;
    };
    // Each row starts from "ab", attaches, inserts "c", deletes once and detaches.
    const Row rows[] = {
        {"no veto", [](Recorder&) {}, false, "ab"},
        {"attach vetoed", [](Recorder& r) { r.vetoAttach = true; }, false, "ab"},
        {"detach vetoed", [](Recorder& r) { r.vetoDetach = true; }, true, "ab"},
        {"insert vetoed", [](Recorder& r) { r.vetoInsert = true; }, false, "a"},
        {"delete vetoed", [](Recorder& r) { r.vetoDelete = true; }, false, "abc"},
        {"the delegate sets the text itself, then vetoes",
         [](Recorder& r) { r.vetoInsert = true, r.replaceWith = "AB!"; }, false, "AB"},
    };
    // With the insert vetoed, the deletion hits the original text: "ab" becomes "a". With the
    // delete vetoed, the "c" stays: "abc". When the delegate puts in "AB!", the deletion leaves
    // "AB". The row with the attach vetoed still ends at "ab", so typing does not need an attached
    // field.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextInputLabel* field = TextInputLabel::create("", "Arial", 10);
        field->setString("ab");
        Recorder r;
        row.configure(r);
        field->setDelegate(&r);
        const bool attached = field->attachWithIME();
        EXPECT_EQ(attached, !r.vetoAttach);
        EXPECT_EQ(field->isAttached(), !r.vetoAttach);
        field->insertText("c");
        field->deleteBackward();
        const bool detached = field->detachWithIME();
        // A field that never attached has nothing to detach, so the call succeeds without asking;
        // otherwise the answer depends on the veto.
        EXPECT_EQ(detached, r.vetoAttach || !r.vetoDetach);
        EXPECT_EQ(field->isAttached(), row.attached);
        EXPECT_EQ(field->string(), row.text);
        // At size 10 a code point is 5 wide, and the texts are ASCII, so the byte count is the
        // number of code points.
        EXPECT_EQ(field->contentSize().width, 5 * row.text.size()) << "measured after every change";
    }
    // Attach and detach ask only when the state would change.
    TextInputLabel* field = TextInputLabel::create();
    Recorder r;
    field->setDelegate(&r);
    EXPECT_TRUE(field->detachWithIME());
    EXPECT_TRUE(field->attachWithIME());
    EXPECT_TRUE(field->attachWithIME());
    // The detach while detached and the second attach both returned true without a question, which
    // leaves one entry.
    EXPECT_EQ(r.calls, std::vector<std::string>{"attach"});
    field->setDelegate(nullptr);
    // Without a delegate nobody can refuse, and the detach goes through.
    EXPECT_TRUE(field->detachWithIME());
}

}  // namespace
