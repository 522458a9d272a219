/*
 * Works out the pictures folder afresh on each call, with no caching and no check that the folder
 * exists. Pictures gets the home folder once and hands it both to the search for the settings file
 * and to the line parser, so $HOME in the file means the same folder as in the fallback.
 */
#include "engine/app/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace Engine {
namespace {

// An empty HOME counts as unset; the working directory then stands in.
std::filesystem::path Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    return std::filesystem::current_path();
}

std::filesystem::path ConfigHome(const std::filesystem::path& home) {
    // A relative value is ignored, so "conf" still leads to ~/.config.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/') return xdg;
    return home / ".config";
}

}  // namespace

std::optional<std::filesystem::path> UserFolders::ParseUserDirsLine(std::string_view line, std::string_view name,
                                                                    const std::filesystem::path& home) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos || line[i] == '#') return std::nullopt;
    line.remove_prefix(i);
    const std::string key = "XDG_" + std::string(name) + "_DIR=";
    if (line.substr(0, key.size()) != key) return std::nullopt;
    line.remove_prefix(key.size());
    // The value is one double-quoted string; \ escapes the next character.
    if (line.empty() || line.front() != '"') return std::nullopt;
    std::string value;
    bool closed = false;
    // Starts at 1 to skip the opening quote. An escaped \" adds a quote without ending the value,
    // and text after the closing quote is ignored.
    for (size_t k = 1; k < line.size(); ++k) {
        const char c = line[k];
        if (c == '\\' && k + 1 < line.size()) {
            value.push_back(line[++k]);
        } else if (c == '"') {
            closed = true;
            break;
        } else {
            value.push_back(c);
        }
    }
    if (!closed) return std::nullopt;
    constexpr std::string_view kHome = "$HOME";
    if (value.compare(0, kHome.size(), kHome) == 0) {
        // "$HOME/Pictures" leaves "/Pictures". Its leading slashes must go, because joining an
        // absolute path to home would replace home.
        std::string rest = value.substr(kHome.size());
        if (!rest.empty() && rest.front() != '/') return std::nullopt;  // "$HOMEX" is not the home folder
        while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
        return rest.empty() ? home : home / rest;
    }
    if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
    return std::nullopt;  // relative paths are not allowed by the format
}

std::filesystem::path UserFolders::Pictures() {
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && env[0] == '/') return env;
    const std::filesystem::path home = Home();
    std::ifstream in(ConfigHome(home) / "user-dirs.dirs");
    // A malformed later line leaves an earlier match standing, and an unreadable file leaves this
    // empty.
    std::optional<std::filesystem::path> found;
    for (std::string line; std::getline(in, line);)
        if (auto p = ParseUserDirsLine(line, "PICTURES", home)) found = p;  // the last line wins, as in a shell
    return found ? *found : home / "Pictures";
}

}  // namespace Engine
