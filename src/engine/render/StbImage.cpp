// The one translation unit that compiles the stb_image decoder: PNG, and in the browser JPEG too (the
// desktop reads JPEG through libjpeg-turbo, JpegDecoderDesktop.cpp).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#ifdef __EMSCRIPTEN__
#define STBI_ONLY_JPEG
#endif
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop
