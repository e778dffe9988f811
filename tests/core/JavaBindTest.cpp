// The JNI call wrapper without a VM: notation to signature, bad notations, and every call neutral
// when the method is not found. The round trip through a real JVM is in tests/game_jni.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/JavaBind.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::testkit::LogCapture;

// Builds JavaBind objects from a package, a class, a method name and a notation, and checks the
// JNI signature and the results of calls. Without a VM no method is ever found, so the signature
// is read from the log line of the failed lookup. A bind with an unknown item in its notation is
// invalid: it logs one complaint, looks nothing up, and its typed calls give the same neutral
// results as a method that is not found.
class JavaBindTest : public testing_support::GameTest {};

struct SignatureRow {
    const char* package;
    const char* className;
    const char* notation;
    const char* result;
    const char* classPath;
    const char* fullSignature;  // empty: the bind is invalid
};

TEST_F(JavaBindTest, NotationsBecomeJniSignatures) {
    // An item runs from one percent sign to the next, so a trailing blank belongs to it and "%s "
    // is unknown although "%s" is not. The result uses the same items, with void for V: "%c" with
    // the result "%b" gives (C)Z. Dots in package and class both turn into slashes.
    const std::vector<SignatureRow> rows = {
        {"a.b", "X.Y", "", "void", "a/b/X/Y", "()V"},
        {"a.b", "X", "%b%f%d", "void", "a/b/X", "(ZFI)V"},
        {"org.lanthorn.cpp", "AppActivity", "%s%d", "%s", "org/lanthorn/cpp/AppActivity",
         "(Ljava/lang/String;I)Ljava/lang/String;"},
        {"p", "C", "%s%s%f", "void", "p/C", "(Ljava/lang/String;Ljava/lang/String;F)V"},
        {"p", "C", "%c", "%b", "p/C", "(C)Z"},
        {"p", "C", "", "%d", "p/C", "()I"},
        // Text before the first item is ignored.
        {"p", "C", "args: %d", "void", "p/C", "(I)V"},
        // Items outside the table.
        {"p", "C", "%s ", "void", "p/C", ""},
        {"p", "C", "%d%x", "void", "p/C", ""},
        {"p", "C", "%", "void", "p/C", ""},
        {"p", "C", "%%", "void", "p/C", ""},
    };
    for (const SignatureRow& row : rows) {
        SCOPED_TRACE(std::string("notation '") + row.notation + "'");
        LogCapture log;
        // The log capture is made first, so it also sees what the constructor writes.
        JavaBind bind(row.package, row.className, "method", row.notation);
        const bool valid = *row.fullSignature != '\0';
        EXPECT_EQ(bind.isValid(), valid);
        EXPECT_EQ(bind.getClassPath(), row.classPath);
        EXPECT_FALSE(bind.findMethodInfoWithResult(row.result));
        // Has to match the logged text exactly, its line break and tabs included.
        const std::string lookup = std::string("JavaBind: find method [ ") + row.classPath + " \n\t\t " +
                                   row.fullSignature + " method ] not found";
        if (valid) {
            EXPECT_TRUE(log.contains(lookup)) << (log.lines().empty() ? "" : log.lines().back());
        } else {
            EXPECT_EQ(log.count("JavaBind: find method"), 0);
            // One complaint per invalid bind, also for "%%".
            EXPECT_EQ(log.count("is not an argument type"), 1);
        }
    }
}

TEST_F(JavaBindTest, EveryCallIsNeutralWhenTheMethodIsNotFoundOrTheBindInvalid) {
    // The first notation is valid and fails at the lookup; the second makes the bind invalid
    // before any lookup.
    for (const char* notation : {"%s", "%s "}) {
        SCOPED_TRACE(notation);
        JavaBind bind("com.vintaro.extensions", "Utils", "nothing_here", notation);
        // Most of these arguments do not fit the notation in number or type; even so nothing may
        // throw.
        EXPECT_NO_THROW({
            bind.call("x");
            bind.call("x", "y");
            bind.call<bool>(true);
            bind.call<float>("x", "y", 1.5f);
            bind.call();
        });
        EXPECT_FALSE(bind.bool_call());
        EXPECT_EQ(bind.int_call(), 0);
        EXPECT_EQ(bind.string_call(), "");
    }
}

TEST_F(JavaBindTest, AnInvalidBindIsLoggedOnceAndLooksNothingUp) {
    LogCapture log;
    JavaBind bind("com.example", "Tools", "share", "%s ");
    bind.call("x");
    bind.call("x");
    EXPECT_EQ(log.count("'%s ' in the notation '%s ' of com/example/Tools.share is not an argument type"), 1);
    EXPECT_EQ(log.count("find method"), 0);
}

}  // namespace
}  // namespace game
