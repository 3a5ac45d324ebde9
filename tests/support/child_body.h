#pragma once
// Child bodies: test bodies that only a parent test runs, in a child process of
// its test program (SelfTestOptions in child_process.h). A body is registered
// as a test only in the process whose VL_CHILD_BODY names it ("Suite.Name"),
// so it is neither listed nor run, nor counted as disabled, anywhere else.
// Header only: Olvane's test program uses it too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace child_body {

class BodyTest : public testing::Test {
public:
    explicit BodyTest(void (*body)()) : body_(body) {}
    void TestBody() override { body_(); }

private:
    void (*body_)();
};

inline bool Register(const char* suite, const char* name, const char* file, int line, void (*body)()) {
    const char* wanted = getenv("VL_CHILD_BODY");
    if (!wanted || std::string(suite) + "." + name != wanted) return false;
    testing::RegisterTest(suite, name, nullptr, nullptr, file, line, [body] { return new BodyTest(body); });
    return true;
}

}  // namespace child_body

// CHILD_BODY(Suite, Name) { ... } defines a child body; gtest assertions work
// in it as in a TEST.
#define CHILD_BODY(suite, name)                                                                     \
    static void suite##_##name##_ChildBody();                                                       \
    [[maybe_unused]] static const bool suite##_##name##_ChildBodyRegistered = child_body::Register( \
        #suite, #name, __FILE__, __LINE__, suite##_##name##_ChildBody);                             \
    static void suite##_##name##_ChildBody()
