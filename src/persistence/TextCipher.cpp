/*
 * Turns text into Base64 of a random IV followed by AES-128-CBC ciphertext, and back again.
 * Encryption lays out IV and padded text in one buffer and encrypts the text part where it stands;
 * decryption undoes the same steps in reverse and checks the layout before it touches the cipher.
 * Both expand the key into a local context on each call, so a cipher changes nothing after
 * construction.
 */
#include "persistence/TextCipher.h"

#include "BuildInfo.h"
#include "persistence/Base64.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace MyLib {
namespace {
constexpr bool IsPrintableAscii(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) < 0x20 || static_cast<unsigned char>(s[i]) > 0x7E) return false;
    return true;
}
// sizeof counts the literal's closing NUL, hence the minus 1: 16 characters give 17.
static_assert(sizeof(STRETCHCAR_CIPHER_KEY) - 1 == TextCipher::KeyLength,
              "STRETCHCAR_CIPHER_KEY must be exactly 16 characters");
static_assert(IsPrintableAscii(STRETCHCAR_CIPHER_KEY, sizeof(STRETCHCAR_CIPHER_KEY) - 1),
              "STRETCHCAR_CIPHER_KEY must be printable ASCII");
constexpr std::size_t kBlock = AES_BLOCK_SIZE;
// The IV copies below use kBlock while the buffer offsets use IvLength, so the two must agree.
static_assert(kBlock == TextCipher::IvLength);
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
    // PKCS#7: 1 to 16 bytes of padding, each holding the padding's length.
    const std::size_t pad = kBlock - text.size() % kBlock;
    std::string out(IvLength, '\0');
    out.append(text);
    // A 5-byte text gets 11 bytes of padding (32 with the IV); a 16-byte text gets a whole extra
    // block (48).
    out.append(pad, static_cast<char>(pad));
    auto* bytes = reinterpret_cast<uint8_t*>(out.data());
    const std::size_t length = out.size() - IvLength;
    // The operating system's random source (the browser's crypto.getRandomValues on the web).
    if (getentropy(bytes, IvLength) != 0) throw std::runtime_error("TextCipher: no random IV");
    uint8_t iv[kBlock];
    // CBC overwrites the IV it is given as it chains blocks, so it works on a copy; the one in the
    // buffer must stay as drawn for decryption.
    std::copy(bytes, bytes + kBlock, iv);
    aes128_ctx ctx;
    aes128_set_encrypt_key(&ctx, key.data());
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_encrypt), kBlock, iv, length, bytes + IvLength,
                bytes + IvLength);  // in place
    return Base64::Encode(out);
}

std::string TextCipher::DecryptText(std::string_view text) const {
    std::string bytes;
    try {
        bytes = Base64::Decode(text);
    } catch (const std::invalid_argument& e) {
        throw Error(std::string("TextCipher: ") + e.what());
    }
    // The length test comes first so that the subtraction cannot wrap. It also guarantees at least
    // one block of output, which out.back() needs. 32 bytes pass; 40 fail, as 24 is not a multiple
    // of 16.
    if (bytes.size() < IvLength + kBlock || (bytes.size() - IvLength) % kBlock != 0)
        throw Error("TextCipher: the text does not hold an IV and whole blocks");
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    uint8_t iv[kBlock];
    std::copy(in, in + kBlock, iv);
    aes128_ctx ctx;
    aes128_set_decrypt_key(&ctx, key.data());
    std::string out(bytes.size() - IvLength, '\0');
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_decrypt), kBlock, iv, out.size(),
                reinterpret_cast<uint8_t*>(out.data()), in + IvLength);
    const auto pad = static_cast<unsigned char>(out.back());
    bool padded = pad >= 1 && pad <= kBlock;
    for (std::size_t i = 0; padded && i < pad; ++i) padded = static_cast<unsigned char>(out[out.size() - 1 - i]) == pad;
    if (!padded) throw Error("TextCipher: bad padding or wrong key");
    out.erase(out.size() - pad);
    return out;
}

}  // namespace MyLib
