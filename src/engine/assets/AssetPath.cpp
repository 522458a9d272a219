#include "engine/assets/AssetPath.h"

#include "BuildInfo.h"
#include "engine/app/Log.h"

#include <fstream>
#include <sstream>

namespace Engine {
namespace {
std::filesystem::path gRoot;

std::filesystem::path DefaultRoot() {
    // Next to the executable's working directory first, then the source tree the build came from.
    std::error_code ec;
    if (std::filesystem::is_directory("assets", ec)) return std::filesystem::absolute("assets", ec);
    return std::filesystem::path(STRETCHCAR_SOURCE_DIR) / "assets";
}
}  // namespace

const std::filesystem::path& AssetPath::Root() {
    if (gRoot.empty()) gRoot = DefaultRoot();
    return gRoot;
}

void AssetPath::SetRoot(const std::filesystem::path& root) { gRoot = root; }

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
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("asset not found: \"" + address + "\" (" + file->string() + ")");
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace Engine
