// TextCipher: the text cipher of the save record and the master tables. AES-128 in CBC mode with
// PKCS#7 padding; every encryption draws a fresh random 16-byte IV and puts it in front of the
// ciphertext; the result is standard Base64 text. The key is the build's configured 16-character key
// (STRETCHCAR_CIPHER_KEY), shared by the game and the master-table tool.
#pragma once
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace MyLib {

class TextCipher {
public:
    static constexpr std::size_t KeyLength = 16;
    static constexpr std::size_t IvLength = 16;

    // Any decryption failure: invalid Base64, a text too short to hold an IV and a block, a wrong key
    // or bad padding.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // A cipher with the first 16 bytes of `key`; a key shorter than 16 bytes throws
    // std::invalid_argument.
    explicit TextCipher(std::string_view key);

    // The cipher with the build's configured key.
    static const TextCipher& Shared();
    static std::string Encrypt(std::string_view text) { return Shared().EncryptText(text); }
    static std::string Decrypt(std::string_view text) { return Shared().DecryptText(text); }

    std::string EncryptText(std::string_view text) const;
    // Throws TextCipher::Error.
    std::string DecryptText(std::string_view text) const;

private:
    std::array<unsigned char, KeyLength> key{};
};

}  // namespace MyLib
