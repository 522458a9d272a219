#include "engine/render/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>

namespace Engine {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back into
// Decode. Warnings (data it could mend) are not printed.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
[[noreturn]] void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }
void Silent(j_common_ptr) {}

}  // namespace

// Only plain C objects live between setjmp and a jump back (the pixels belong to the caller), so the
// jump skips no destructor.
bool JpegDecoder::Decode(std::span<const uint8_t> bytes, size_t maxPixels, int& width, int& height,
                         std::vector<uint32_t>& rgba) {
    rgba.clear();
    if (bytes.empty()) return false;
    jpeg_decompress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpBack;
    error.manager.output_message = Silent;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        rgba.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        size_t(info.image_width) * size_t(info.image_height) > maxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t w = info.output_width;
    rgba.resize(w * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(rgba.data() + size_t(info.output_scanline) * w);
        jpeg_read_scanlines(&info, &row, 1);
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace Engine
