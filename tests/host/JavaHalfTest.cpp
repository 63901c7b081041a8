/*
 * Exercises the registry that stands in for static Java methods. Handlers are defined under a
 * class, a name and a signature; a call looks up all three, checks its arguments against the
 * parsed signature, runs the handler and fits the answer to the promised result type. Calls are
 * recorded whether or not a handler took them. The registry is one shared instance, so the fixture
 * empties it after each test.
 */
#include "EngineTest.h"
#include "host/JavaHalf.h"
#include "host/MethodSignature.h"

using host::JavaHalf;
using host::JavaValue;
using host::MethodSignature;
using Type = JavaValue::Type;

namespace {

class JavaHalfTest : public test::EngineTest {
protected:
    // Handlers in these tests capture locals by reference, so they must not stay registered in the
    // shared instance for a later test.
    void TearDown() override {
        JavaHalf::instance().clear();
        EngineTest::TearDown();
    }
    JavaHalf& java() { return JavaHalf::instance(); }
};

TEST(MethodSignatureTest, ReadsTheTypesTheAppPassesAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<Type> params;
        Type result;
    };
    // The refused texts each break one rule: a missing opening or closing bracket, void as a
    // parameter, the unsupported types D and Object, a class name without its semicolon, and text
    // left over after the result type.
    const Case cases[] = {
        {"()V", true, {}, Type::Void},
        {"(I)Z", true, {Type::Int}, Type::Bool},
        {"(I)I", true, {Type::Int}, Type::Int},
        {"(ILjava/lang/String;Ljava/lang/String;)V", true, {Type::Int, Type::String, Type::String}, Type::Void},
        {"(IILjava/lang/String;Ljava/lang/String;)V", true, {Type::Int, Type::Int, Type::String, Type::String},
         Type::Void},
        {"(J)Ljava/lang/String;", true, {Type::Long}, Type::String},
        {"", false, {}, Type::Void},
        {"I)V", false, {}, Type::Void},
        {"(I", false, {}, Type::Void},
        {"(V)V", false, {}, Type::Void},
        {"(D)V", false, {}, Type::Void},
        {"(Ljava/lang/Object;)V", false, {}, Type::Void},
        {"(Ljava/lang/String)V", false, {}, Type::Void},
        {"(I)VV", false, {}, Type::Void},
    };
    for (const auto& c : cases) {
        auto sig = MethodSignature::parse(c.text);
        ASSERT_EQ(sig.has_value(), c.ok) << c.text;
        // A refused signature has no parameters or result to compare.
        if (!sig) continue;
        EXPECT_EQ(sig->params(), c.params) << c.text;
        EXPECT_EQ(sig->result(), c.result) << c.text;
    }
}

// callBool and callInt return the caller's default when nothing is defined. callStatic returns an
// empty optional instead, which lets a caller tell a missing void method from one that ran.
TEST_F(JavaHalfTest, AMissingMethodIsNoErrorAndGivesTheCallersDefault) {
    java().callVoid("com/quorvantide/QuorvanTideSdk", "showInters", "(I)V", {2});
    EXPECT_TRUE(java().callBool("com/quorvantide/QuorvanTideSdk", "hasVideo", "(I)Z", true, {1}));
    EXPECT_FALSE(java().callBool("com/quorvantide/QuorvanTideSdk", "hasNative", "(I)Z", false, {2}));
    EXPECT_EQ(java().callInt("com/quorvantide/QuorvanTideSdk", "getValue", "(I)I", 0, {7}), 0);
    EXPECT_FALSE(java().callStatic("com/quorvantide/QuorvanTideSdk", "getDate", "()V").has_value());

    // One call each for showInters, hasVideo, hasNative, getValue and getDate: five records,
    // although none found a handler.
    ASSERT_EQ(java().calls().size(), 5u);
    for (auto& c : java().calls()) EXPECT_FALSE(c.taken) << c.method;
    EXPECT_EQ(java().calls()[0].args, std::vector<JavaValue>{JavaValue(2)});
    EXPECT_TRUE(logged("no Java method com/quorvantide/QuorvanTideSdk.showInters(I)V"));

    // One line per missing method, not per call.
    clearLog();
    // The argument differs from the first call, but class, name and signature are the same, so the
    // method counts as already reported.
    java().callVoid("com/quorvantide/QuorvanTideSdk", "showInters", "(I)V", {3});
    EXPECT_TRUE(logLines().empty());
}

// Three calls share the name login, but just the first also matches the class and the signature,
// so the handler runs once.
TEST_F(JavaHalfTest, AMethodIsFoundByClassNameAndSignatureTogether) {
    std::vector<std::vector<JavaValue>> seen;
    ASSERT_TRUE(java().define("org/Plugin/Facebook/FacebookPlugin", "login", "(ILjava/lang/String;)V",
                              [&](const std::vector<JavaValue>& a) {
                                  seen.push_back(a);
                                  return JavaValue();
                              }));
    java().callVoid("org/Plugin/Facebook/FacebookPlugin", "login", "(ILjava/lang/String;)V",
                    {0, JavaValue::nullString()});
    java().callVoid("org/Plugin/Facebook/FacebookPlugin", "login", "(I)V", {0});     // other signature
    java().callVoid("com/quorvantide/QuorvanTideSdk", "login", "(ILjava/lang/String;)V", {0, "x"});  // other class
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0][0], JavaValue(0));
    // A null string reaches the handler as null and is not turned into an empty text.
    EXPECT_TRUE(seen[0][1].isNull());
    EXPECT_TRUE(java().calls()[0].taken);
    EXPECT_FALSE(java().calls()[1].taken);
}

// Arguments are checked before the handler runs, so a handler may index its vector by the
// signature without checking the size or the types.
TEST_F(JavaHalfTest, ArgumentsThatDoNotFitTheSignatureAreNotPassed) {
    int called = 0;
    java().define("C", "m", "(ILjava/lang/String;)V", [&](const std::vector<JavaValue>&) {
        ++called;
        return JavaValue();
    });
    java().callVoid("C", "m", "(ILjava/lang/String;)V", {1});              // too few
    java().callVoid("C", "m", "(ILjava/lang/String;)V", {"1", "x"});       // wrong type
    java().callVoid("C", "m", "(ILjava/lang/String;)V", {1, "x", 2});      // too many
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(logged("do not fit"));
    // A fitting call still works after the three refused ones, which shows that a mismatch does
    // not disable the method.
    java().callVoid("C", "m", "(ILjava/lang/String;)V", {1, "x"});
    EXPECT_EQ(called, 1);
}

// A handler can return a value that its signature does not promise. An int for Z becomes false,
// whereas an int for J is widened.
TEST_F(JavaHalfTest, AnAnswerOfTheWrongTypeIsTakenAsTheTypesDefault) {
    java().define("C", "b", "()Z", [](const std::vector<JavaValue>&) { return JavaValue(5); });
    java().define("C", "l", "()J", [](const std::vector<JavaValue>&) { return JavaValue(5); });
    // The caller's default is true, yet the result is false: that default serves missing methods,
    // not wrong answers.
    EXPECT_FALSE(java().callBool("C", "b", "()Z", true));
    EXPECT_TRUE(logged("answered 5; taken as false"));
    auto l = java().callStatic("C", "l", "()J");
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(*l, JavaValue(5L));  // an int widens to the long the signature promises
}

// define() reports a signature that cannot be parsed by returning false, and nothing is
// registered.
TEST_F(JavaHalfTest, ABadSignatureCannotBeDefinedAndAHandlerMayRemoveItsOwnMethod) {
    EXPECT_FALSE(java().define("C", "m", "(X)V", [](const std::vector<JavaValue>&) { return JavaValue(); }));
    EXPECT_FALSE(java().hasMethod("C", "m", "(X)V"));

    int called = 0;
    java().define("C", "once", "()V", [&](const std::vector<JavaValue>&) {
        ++called;
        // Removes the entry while its handler is still running. The call must finish normally, and
        // the second call then finds no method, so called stays at 1.
        java().undefine("C", "once", "()V");
        return JavaValue();
    });
    java().callVoid("C", "once", "()V");
    java().callVoid("C", "once", "()V");
    EXPECT_EQ(called, 1);
}

// The text forms keep types apart: 3 is an int and 3L a long, and strings are quoted and escaped,
// so the text "null" cannot be mistaken for a null string.
TEST(JavaValueTest, DescribesValuesTheWayTheLogShowsThem) {
    EXPECT_EQ(JavaValue(3).describe(), "3");
    EXPECT_EQ(JavaValue(3L).describe(), "3L");
    EXPECT_EQ(JavaValue(true).describe(), "true");
    EXPECT_EQ(JavaValue("a\"b").describe(), "\"a\\\"b\"");
    EXPECT_EQ(JavaValue::nullString().describe(), "null");
    EXPECT_EQ(JavaValue().describe(), "void");
    // A null char pointer becomes the null string, while "" stays a real, empty string; the next
    // check keeps the two unequal.
    EXPECT_EQ(JavaValue(static_cast<const char*>(nullptr)), JavaValue::nullString());
    EXPECT_FALSE(JavaValue("") == JavaValue::nullString());
}

} // namespace
