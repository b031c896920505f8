// The shader's text as the program carries it: what a driver of the oldest shading language
// accepts, byte for byte.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/resources.h"
#include "resources/resource_ids.h"

namespace {

class ShaderTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto bytes = FindResource("IDR_DATA", IDR_SHADER);
        ASSERT_TRUE(bytes.has_value());
        ASSERT_FALSE(bytes->empty());
        m_text = std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    }

    std::string_view m_text;
};

TEST_F(ShaderTextTest, IsSevenBitAsciiWithoutNul) {
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(m_text[i]);
        ASSERT_TRUE(byte != 0 && byte < 0x80) << "byte " << int{byte} << " at offset " << i;
    }
}

TEST_F(ShaderTextTest, EveryLineEndsWithCarriageReturnLineFeed) {
    ASSERT_TRUE(m_text.ends_with("\r\n"));
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] == '\n') {
            ASSERT_TRUE(i > 0 && m_text[i - 1] == '\r') << "bare line feed at offset " << i;
        }
        if (m_text[i] == '\r') {
            ASSERT_TRUE(i + 1 < m_text.size() && m_text[i + 1] == '\n')
                << "bare carriage return at offset " << i;
        }
    }
}

// Without a version line the driver compiles it as version 1.10.
TEST_F(ShaderTextTest, HasNoVersionLine) {
    EXPECT_EQ(m_text.find("#version"), std::string_view::npos);
}

}  // namespace
