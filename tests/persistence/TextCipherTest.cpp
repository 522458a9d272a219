#include "persistence/Base64.h"
#include "persistence/TextCipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using MyLib::Base64;
using MyLib::TextCipher;

TEST(Base64Test, StandardVectorsAndLineBreaks) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x00", "//4A"}};
    for (auto [plain, text] : vectors) {
        std::string bytes(plain, plain[0] == '\xff' ? 3 : std::strlen(plain));
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes);
    }
    std::string long_(100, 'x');
    std::string wrapped = Base64::Encode(long_, 76);
    ASSERT_EQ(wrapped.find("\r\n"), 76u);
    EXPECT_EQ(wrapped.find("\r\n", 78), std::string::npos);
    EXPECT_EQ(Base64::Decode(wrapped), long_);
}

TEST(Base64Test, MalformedTextIsRefused) {
    for (const char* bad : {"Zm9", "Zm9v!A==", "Zg=a", "Z===", "=Zm9", "Zg==Zm9v", "Zm9v\x80"})
        EXPECT_THROW(Base64::Decode(bad), std::invalid_argument) << bad;
}

TEST(TextCipherTest, RoundTripWithAFreshIvEachTime) {
    TextCipher cipher("0123456789abcdefIGNORED");
    std::set<std::string> texts;
    for (const std::string plain : {"", "a", "exactly 16 bytes", "<GameData>日本語</GameData>"}) {
        std::string a = cipher.EncryptText(plain), b = cipher.EncryptText(plain);
        EXPECT_NE(a, b);
        EXPECT_EQ(cipher.DecryptText(a), plain);
        EXPECT_EQ(cipher.DecryptText(b), plain);
        // IV in front, whole blocks after it, standard Base64 without line breaks.
        std::string bytes = Base64::Decode(a);
        EXPECT_EQ(bytes.size(), 16 + (plain.size() / 16 + 1) * 16);
        EXPECT_EQ(a.find_first_of("\r\n-_"), std::string::npos);
        texts.insert(bytes.substr(0, 16));
    }
    EXPECT_EQ(texts.size(), 4u);
}

TEST(TextCipherTest, ReadsTextsCipheredElsewhere) {
    // Made once with the openssl command line (AES-128-CBC, key "0123456789abcdef", IV 00 01 .. 0f in
    // front, PKCS#7): saves written by earlier builds of the game are texts like this one.
    TextCipher cipher("0123456789abcdef");
    EXPECT_EQ(cipher.DecryptText("AAECAwQFBgcICQoLDA0OD7ZVT2zK9xWptwCCTX5cftoFBWSe9aU7WLgdFHZoC2tNaSeIDhuoZ6FHy4YdftJ/xg=="),
              "<GameData><stage>3</stage></GameData>");
    // And what this build writes has the same shape: the IV, then the plain text's blocks.
    std::string bytes = Base64::Decode(cipher.EncryptText("<GameData><stage>3</stage></GameData>"));
    EXPECT_EQ(bytes.size(), 16u + 48u);
}

TEST(TextCipherTest, DamagedTextsAreErrors) {
    TextCipher cipher("0123456789abcdef");
    TextCipher other("fedcba9876543210");
    std::string good = cipher.EncryptText("<GameData/>");
    EXPECT_THROW(cipher.DecryptText("not base64!"), TextCipher::Error);
    EXPECT_THROW(cipher.DecryptText(good.substr(0, good.size() - 4)), TextCipher::Error);  // truncated
    EXPECT_THROW(cipher.DecryptText(Base64::Encode(std::string(16, 'x'))), TextCipher::Error);  // IV only
    EXPECT_THROW(cipher.DecryptText(Base64::Encode(std::string(40, 'x'))), TextCipher::Error);  // not whole blocks
    EXPECT_THROW(cipher.DecryptText(""), TextCipher::Error);

    // A block whose padding byte is 0 is bad padding whatever the key (a zero block under a zero IV,
    // ciphered without padding by the openssl command line).
    EXPECT_THROW(cipher.DecryptText("AAAAAAAAAAAAAAAAAAAAAAubFdpLRKD1FR3PxMAfNdU="), TextCipher::Error);

    // A wrong key fails nearly always on the padding; when the padding happens to look right the text is
    // garbage, which the XML reader refuses. Count only that it never equals the plain text.
    int refused = 0;
    for (int i = 0; i < 64; ++i) {
        std::string t = cipher.EncryptText("<GameData/>");
        try {
            EXPECT_NE(other.DecryptText(t), "<GameData/>");
        } catch (const TextCipher::Error&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 48);
}

TEST(TextCipherTest, ShortKeysAreRefused) { EXPECT_THROW(TextCipher("short"), std::invalid_argument); }
