// The shader entry points the program fetches are all ones the platform's lookup decides from
// the context: one it did not know would be answered with Mesa's stub even by a driver that
// lacks it, and the program would call the stub.
#include <gtest/gtest.h>

#include "gpu/gl_extensions.h"
#include "platform/gl_proc_address.h"

namespace {

TEST(EntryPoints, EveryOneTheProgramFetchesIsDecidedFromTheContext) {
    for (int i = 0; i < kGLExtensionCount; ++i) {
        EXPECT_TRUE(IsDecidedFromTheContext(GLExtensionName(i))) << GLExtensionName(i);
    }
}

TEST(EntryPoints, OthersAreLeftToTheDriver) {
    EXPECT_FALSE(IsDecidedFromTheContext("glBegin"));
    EXPECT_FALSE(IsDecidedFromTheContext("glCompileShaderARB"));
    EXPECT_FALSE(IsDecidedFromTheContext(nullptr));
}

}  // namespace
