// DesktopShareTarget: sharing on a desktop. A post or a chooser request saves the picture into the
// player's pictures folder (PictureExport), puts the message and the saved picture's path on the
// clipboard, and opens the picture with the desktop's opener (xdg-open), so the player can post it
// from there. The opener is started with posix_spawn and an argument vector, never through a shell;
// its exit status is the outcome ("0", or an error text), replied on a later frame.
// Headless, or where no opener is installed, nothing is saved or opened: the request is recorded as a
// "share" event and answered "0". Every request ends in a "share" event (target "twitter",
// "facebook" or "chooser", path, message, result).
#pragma once
#include "device/ShareWorker.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace MyLib {

class DesktopShareTarget : public ShareWorker {
public:
    enum class Mode { Desktop, Record };
    // Desktop when there is a window and an opener on PATH, Record otherwise.
    DesktopShareTarget();
    explicit DesktopShareTarget(Mode mode, std::string opener = "xdg-open");
    ~DesktopShareTarget() override;
    DesktopShareTarget(const DesktopShareTarget&) = delete;
    DesktopShareTarget& operator=(const DesktopShareTarget&) = delete;

    void postTwitterOrFacebook(bool toTwitter, const std::string& message, const std::string& unused,
                               const std::string& imagePath, Reply reply) override;
    void createChooser(const std::string& message, const std::string& imagePath, Reply reply) override;
    void Poll() override;

    Mode mode() const { return mode_; }
    // Requests whose outcome is not known yet.
    size_t pendingCount() const { return requests.size(); }
    // Whether `program` names an executable file in one of PATH's folders.
    static bool OnPath(const std::string& program);

private:
    struct Request {
        std::string target, path, message;
        Reply reply;
        pid_t opener = -1;       // the running opener, or -1 when the outcome is already known
        std::string result;      // the outcome, when known
    };
    void Share(std::string target, const std::string& message, const std::string& imagePath, Reply reply);
    // Starts the opener on `path`; the process, or -1 with `error` set.
    pid_t Spawn(const std::string& path, std::string& error) const;
    static void Finish(Request& request);

    Mode mode_;
    std::string opener;
    std::vector<Request> requests;
};

}  // namespace MyLib
