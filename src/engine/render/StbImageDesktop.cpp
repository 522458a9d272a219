// The one translation unit that compiles the stb_image decoder, on the desktop: PNG only (JPEG goes
// through libjpeg-turbo, JpegDecoderDesktop.cpp). StbImageWeb.cpp is the browser's.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop
