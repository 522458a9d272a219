/*
 * Checks the string helpers: parsing of versions, numbers, colours and layers, detection of
 * characters outside Shift-JIS, and compression to text. Their failure styles differ, and callers
 * rely on that: number parsing and decompression throw, colours fall back to magenta, and unknown
 * layers give −1. The layer resolver is shared static state, so the test that replaces it also
 * puts the default back.
 */
#include "persistence/Base64.h"
#include "persistence/StringExtensions.h"

#include <gtest/gtest.h>
#include <zlib.h>

using MyLib::StringExtensions;

TEST(StringExtensionsTest, VersionsAndNumbers) {
    EXPECT_TRUE(StringExtensions::IsVersion("1.2.3"));
    EXPECT_TRUE(StringExtensions::IsVersion("v10.20.30-beta"));
    EXPECT_TRUE(StringExtensions::IsVersion("1.2.3.4"));
    EXPECT_FALSE(StringExtensions::IsVersion("1.2"));
    EXPECT_FALSE(StringExtensions::IsVersion("1..2.3"));
    EXPECT_FALSE(StringExtensions::IsVersion(""));

    EXPECT_EQ(StringExtensions::ToInt(" -42 "), -42);
    EXPECT_EQ(StringExtensions::ToInt("2147483647"), 2147483647);
    EXPECT_EQ(StringExtensions::ToInt("-2147483648"), INT32_MIN);
    EXPECT_THROW(StringExtensions::ToInt("2147483648"), std::out_of_range);
    for (const char* bad : {"", "12a", "1 2", "+", "0x10"}) EXPECT_THROW(StringExtensions::ToInt(bad), std::invalid_argument) << bad;

    // No string at all means an empty list, but an empty string is an error, because its single
    // item is not a number.
    EXPECT_TRUE(StringExtensions::ToIntList(std::nullopt).empty());
    EXPECT_EQ(StringExtensions::ToIntList("3,1,-2"), (std::vector<int>{3, 1, -2}));
    EXPECT_THROW(StringExtensions::ToIntList("3,,1"), std::invalid_argument);
    EXPECT_THROW(StringExtensions::ToIntList(""), std::invalid_argument);
}

TEST(StringExtensionsTest, ColoursAndLayers) {
    EXPECT_EQ(StringExtensions::ToColor("#FF0000"), glm::vec4(1, 0, 0, 1));
    // In the short form each digit is doubled: 0f08 reads as 00 ff 00 88, and the last pair is the
    // alpha. Without a fourth part alpha is 1.
    EXPECT_EQ(StringExtensions::ToColor("#0f08"), glm::vec4(0, 1, 0, 0x88 / 255.0f));
    EXPECT_EQ(StringExtensions::ToColor("#00000080"), glm::vec4(0, 0, 0, 128 / 255.0f));
    EXPECT_EQ(StringExtensions::ToColor("white"), glm::vec4(1, 1, 1, 1));
    for (const char* bad : {"#12", "#GGGGGG", "nocolour", "", "#1234567"})
        EXPECT_EQ(StringExtensions::ToColor(bad), glm::vec4(1, 0, 1, 1)) << bad;

    StringExtensions::SetLayerResolver([](const std::string& name) { return name == "Car" ? 8 : name == "Item" ? 31 : -1; });
    EXPECT_EQ(StringExtensions::ToLayer("Car"), 8);
    // The mask is 1 shifted left by the layer number: layer 8 gives 256, and layer 31 sets the
    // sign bit, hence INT32_MIN. Several names are combined with OR.
    EXPECT_EQ(StringExtensions::ToLayerMask("Car"), 256);
    EXPECT_EQ(StringExtensions::ToLayerMask("Item"), INT32_MIN);
    EXPECT_EQ(StringExtensions::ToLayerMask(std::vector<std::string>{"Car", "Item"}), static_cast<int>(0x80000100u));
    EXPECT_EQ(StringExtensions::ToLayerMask("Unknown"), INT32_MIN);  // −1 AND 31 = 31
    StringExtensions::SetLayerResolver(nullptr);
    EXPECT_EQ(StringExtensions::ToLayer("Default"), 0);  // the engine's layer table
    EXPECT_EQ(StringExtensions::ToLayer("NoSuchLayer"), -1);
}

TEST(StringExtensionsTest, PictographsAreWhatShiftJisCannotHold) {
    EXPECT_FALSE(StringExtensions::CheckPictograph("Stretch Car \\ ~"));
    EXPECT_FALSE(StringExtensions::CheckPictograph("日本語のテキスト、ｶﾅ"));
    EXPECT_TRUE(StringExtensions::CheckPictograph("car 🚗"));
    // Bytes that are not valid UTF-8 count as a pictograph too, so such text is rejected along
    // with emoji.
    EXPECT_TRUE(StringExtensions::CheckPictograph("\xff broken"));
}

TEST(StringExtensionsTest, CompressionIsRawDeflateInWrappedBase64) {
    std::string text;
    // The varying numbers keep the packed text long enough to span more than two lines of 76
    // characters.
    for (int i = 0; i < 300; ++i) text += "stretch car " + std::to_string(i * 7919 % 1000) + " ";
    std::string packed = StringExtensions::Compression(text);
    auto firstBreak = packed.find("\r\n");
    ASSERT_EQ(firstBreak, 76u);
    EXPECT_EQ(packed.find("\r\n", firstBreak + 2), 76u + 2 + 76);
    EXPECT_EQ(StringExtensions::DeCompression(packed), text);

    // A raw deflate stream: a plain inflater with no header reads it.
    std::string raw = MyLib::Base64::Decode(packed);
    z_stream z{};
    // Negative window bits tell zlib to expect no header or checksum, with a window of 2 to the
    // power 15 bytes.
    ASSERT_EQ(inflateInit2(&z, -15), Z_OK);
    std::string out(text.size(), '\0');
    z.next_in = reinterpret_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    inflateEnd(&z);
    EXPECT_EQ(out, text);

    EXPECT_EQ(StringExtensions::DeCompression(StringExtensions::Compression("")), "");
    EXPECT_THROW(StringExtensions::DeCompression("!!!"), std::invalid_argument);
    EXPECT_THROW(StringExtensions::DeCompression(MyLib::Base64::Encode("not deflate at all")), std::invalid_argument);
    // Forty characters are ten whole Base64 groups, so decoding yields 30 bytes and it is the
    // unfinished deflate stream that raises the error.
    EXPECT_THROW(StringExtensions::DeCompression(packed.substr(0, 40)), std::exception);  // cut short
}
