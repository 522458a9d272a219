// Sound file bytes → PCM, through the decoder the game uses for every clip (WAV, and OGG Vorbis through
// libvorbisfile). Whatever comes out has a sane layout.
#include "engine/audio/AudioDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto sound = Engine::AudioDecoder::Decode({data, size});
    if (!sound) return 0;
    if (sound->channels < 1 || sound->channels > 2 || sound->frequency < 1000) std::abort();
    if (sound->samples.size() % static_cast<size_t>(sound->channels) != 0) std::abort();
    return 0;
}
