// UserFolders: the desktop user's own folders, as the freedesktop.org conventions name them. The
// pictures folder is $XDG_PICTURES_DIR when that is set, else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), written by xdg-user-dirs as
// "$HOME/Pictures" or as an absolute path, else ~/Pictures.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

class UserFolders {
public:
    static std::filesystem::path Pictures();
    // The path of one line of user-dirs.dirs ("XDG_PICTURES_DIR=\"$HOME/Pictures\"") for `name`
    // ("PICTURES"); nothing when the line is another folder's, a comment or not in the file's form.
    static std::optional<std::filesystem::path> ParseUserDirsLine(std::string_view line, std::string_view name,
                                                                  const std::filesystem::path& home);
};

}  // namespace Engine
