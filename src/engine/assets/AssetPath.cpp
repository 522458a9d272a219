#include "engine/assets/AssetPath.h"

#include "BuildInfo.h"
#include "engine/app/Log.h"
#include "engine/assets/FileRead.h"
#include "engine/core/ContentLimits.h"

#include <cerrno>

namespace Engine {
namespace {
std::filesystem::path gRoot;

std::filesystem::path DefaultRoot() {
    // An installed copy's own assets first, so that a folder called "assets" in the player's working
    // directory never replaces them; then ./assets (a build folder, a packed web page); then the
    // source tree the build came from.
    std::error_code ec;
    if (auto installed = AssetPath::InstalledRoot(); !installed.empty() && std::filesystem::is_directory(installed, ec))
        return installed;
    if (std::filesystem::is_directory("assets", ec)) return std::filesystem::absolute("assets", ec);
    return std::filesystem::path(STRETCHCAR_SOURCE_DIR) / "assets";
}
}  // namespace

const std::filesystem::path& AssetPath::Root() {
    if (gRoot.empty()) {
        gRoot = DefaultRoot();
        Log::Info("assets from " + gRoot.string());
    }
    return gRoot;
}

void AssetPath::SetRoot(const std::filesystem::path& root) {
    gRoot = root;
    Log::Info("assets from " + gRoot.string());
}

bool AssetPath::IsSafeAddress(const std::string& address) {
    if (address.empty() || address.front() == '/' || address.find('\\') != std::string::npos ||
        address.find('\0') != std::string::npos || address.find(':') != std::string::npos)
        return false;
    std::filesystem::path p(address);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::filesystem::path> AssetPath::Resolve(const std::string& address) {
    if (!IsSafeAddress(address)) return std::nullopt;
    // Content addresses may leave out the ".json" of templates and data assets ("Cars/Car01").
    std::filesystem::path file = Root() / address;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !file.has_extension()) {
        std::filesystem::path json = file;
        json += ".json";
        if (std::filesystem::exists(json, ec)) return json;
    }
    return file;
}

std::optional<std::string> AssetPath::ReadText(const std::string& address) {
    auto file = Resolve(address);
    if (!file) {
        Log::Error("asset address refused: \"" + address + "\"");
        return std::nullopt;
    }
    FileRead::Result read = FileRead::Read(*file, ContentLimits::kMaxFileBytes);
    if (!read.text) {
        if (read.code == ENOENT) Log::Error("asset not found: \"" + address + "\" (" + file->string() + ")");
        else Log::Error("asset \"" + address + "\" refused: " + read.error);
        return std::nullopt;
    }
    return std::move(read.text);
}

}  // namespace Engine
