/*
 * Reads the source picture whole into memory, makes the target folder if needed, picks a name not
 * yet used there and writes the bytes under it. Each failure ends the copy early with an empty
 * path and a message, so a filled error is the sign of failure.
 */
#include "device/PictureExport.h"

#include "engine/app/UserFolders.h"
#include "engine/render/PngFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace MyLib {

std::filesystem::path PictureExport::Folder() { return Engine::UserFolders::Pictures() / "Stretch Car"; }

std::filesystem::path PictureExport::FreeName(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "Stretch Car %Y-%m-%d %H.%M.%S", &local);
    std::filesystem::path candidate = folder / (std::string(stamp) + ".png");
    std::error_code ec;
    // The unnumbered name is tried first, so a second picture taken in the same second gets "(2)".
    // An error from exists() reads as "not there" and ends the loop.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
        candidate = folder / (std::string(stamp) + " (" + std::to_string(n) + ").png");
    return candidate;
}

PictureExport::Result PictureExport::CopyToPictures(const std::filesystem::path& source) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return {{}, "cannot read " + source.string()};
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Checked before the folder is made, so an empty source leaves no trace behind.
    if (bytes.empty()) return {{}, source.string() + " is empty"};
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return {{}, "cannot make the folder " + folder.string() + ": " + ec.message()};
    const std::filesystem::path target = FreeName(folder, std::time(nullptr));
    if (!Engine::PngFile::WriteWhole(target, bytes.data(), bytes.size()))
        return {{}, "cannot write " + target.string() + ": " + std::strerror(errno)};
    return {target, {}};
}

}  // namespace MyLib
