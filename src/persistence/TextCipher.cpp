#include "persistence/TextCipher.h"

#include "BuildInfo.h"
#include "persistence/Base64.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace MyLib {
namespace {
constexpr bool IsPrintableAscii(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) < 0x20 || static_cast<unsigned char>(s[i]) > 0x7E) return false;
    return true;
}
static_assert(sizeof(STRETCHCAR_CIPHER_KEY) - 1 == TextCipher::KeyLength,
              "STRETCHCAR_CIPHER_KEY must be exactly 16 characters");
static_assert(IsPrintableAscii(STRETCHCAR_CIPHER_KEY, sizeof(STRETCHCAR_CIPHER_KEY) - 1),
              "STRETCHCAR_CIPHER_KEY must be printable ASCII");

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;
}  // namespace

TextCipher::TextCipher(std::string_view keyText) {
    if (keyText.size() < KeyLength) throw std::invalid_argument("TextCipher: the key needs 16 bytes");
    for (std::size_t i = 0; i < KeyLength; ++i) key[i] = static_cast<unsigned char>(keyText[i]);
}

const TextCipher& TextCipher::Shared() {
    static const TextCipher shared(STRETCHCAR_CIPHER_KEY);
    return shared;
}

std::string TextCipher::EncryptText(std::string_view text) const {
    std::string out(IvLength + text.size() + 16, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    if (RAND_bytes(bytes, static_cast<int>(IvLength)) != 1) throw std::runtime_error("TextCipher: no random IV");
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), bytes) != 1)
        throw std::runtime_error("TextCipher: cipher set-up failed");
    int n1 = 0, n2 = 0;
    if (EVP_EncryptUpdate(ctx.get(), bytes + IvLength, &n1, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes + IvLength + n1, &n2) != 1)
        throw std::runtime_error("TextCipher: encryption failed");
    out.resize(IvLength + static_cast<std::size_t>(n1 + n2));
    return Base64::Encode(out);
}

std::string TextCipher::DecryptText(std::string_view text) const {
    std::string bytes;
    try {
        bytes = Base64::Decode(text);
    } catch (const std::invalid_argument& e) {
        throw Error(std::string("TextCipher: ") + e.what());
    }
    if (bytes.size() < IvLength + 16 || (bytes.size() - IvLength) % 16 != 0)
        throw Error("TextCipher: the text does not hold an IV and whole blocks");
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), in) != 1)
        throw Error("TextCipher: cipher set-up failed");
    std::string out(bytes.size() - IvLength + 16, '\0');
    auto* plain = reinterpret_cast<unsigned char*>(out.data());
    int n1 = 0, n2 = 0;
    if (EVP_DecryptUpdate(ctx.get(), plain, &n1, in + IvLength, static_cast<int>(bytes.size() - IvLength)) != 1)
        throw Error("TextCipher: decryption failed");
    if (EVP_DecryptFinal_ex(ctx.get(), plain + n1, &n2) != 1) throw Error("TextCipher: bad padding or wrong key");
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

}  // namespace MyLib
