// PictureExport: puts a copy of one of the game's pictures into the player's pictures folder, under
// "Stretch Car/" with a dated name ("Stretch Car 2026-12-23 19.49.06.png", with " (2)" and so on
// when that name is taken), so that a desktop player finds screenshots where other games leave theirs.
#pragma once
#include <ctime>
#include <filesystem>
#include <string>

namespace MyLib {

class PictureExport {
public:
    struct Result {
        std::filesystem::path path;  // the copy, when it was made
        std::string error;           // why not, otherwise
        bool ok() const { return error.empty(); }
    };
    // Copies the PNG at `source` into the pictures folder; the copy appears whole.
    static Result CopyToPictures(const std::filesystem::path& source);
    // The folder the copies go to: UserFolders::Pictures() / "Stretch Car".
    static std::filesystem::path Folder();
    // The first free name in `folder` for a picture taken at `when` (local time).
    static std::filesystem::path FreeName(const std::filesystem::path& folder, std::time_t when);
};

}  // namespace MyLib
