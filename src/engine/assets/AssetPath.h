// AssetPath: where the assets folder is and how an address maps into it. Addresses are paths
// relative to assets/ with '/' separators; an address that would leave the folder (absolute, "..",
// a backslash, a NUL) is refused.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

class AssetPath {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(const std::filesystem::path& root);
    // The file behind an address, or empty when the address is not a safe relative path.
    static std::optional<std::filesystem::path> Resolve(const std::string& address);
    static bool IsSafeAddress(const std::string& address);
    // The assets of an installed game: the install layout's assets folder seen from the folder that
    // holds the executable (bin/../share/stretchcar), whatever the prefix and wherever the tree moved.
    // Empty in the browser, whose page packs its assets (AssetPathDesktop.cpp, AssetPathWeb.cpp).
    static std::filesystem::path InstalledRoot();
    // Reads a whole file behind an address; empty when refused or missing (and logs an error).
    static std::optional<std::string> ReadText(const std::string& address);
};

}  // namespace Engine
