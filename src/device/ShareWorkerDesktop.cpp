// The desktop's share worker: DesktopShareTarget.
#include "device/DesktopShareTarget.h"

#include "device/PictureExport.h"
#include "engine/app/Application.h"
#include "engine/app/EventLog.h"
#include "engine/app/Log.h"

#include <SDL.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

// Handed to the spawned opener, which so inherits this process's environment.
extern char** environ;

namespace MyLib {
namespace {

// Turns a waitpid status into a reply text. The exit code is meaningful only after a normal exit,
// so that is tested first: code 0 gives "0", and code 3 from xdg-open gives "xdg-open failed with
// exit status 3".
std::string ExitText(const std::string& program, int status) {
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 0) return "0";
        return program + " failed with exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) return program + " was stopped by signal " + std::to_string(WTERMSIG(status));
    return program + " ended abnormally";
}

}  // namespace

std::unique_ptr<ShareWorker> ShareWorker::CreatePlatformWorker() { return std::make_unique<DesktopShareTarget>(); }

// Desktop mode needs both a display session and an installed opener. Otherwise Record mode starts
// nothing and only records each request and answers it.
DesktopShareTarget::DesktopShareTarget()
    : DesktopShareTarget(!Engine::Application::isHeadless() && OnPath("xdg-open") ? Mode::Desktop : Mode::Record) {}

DesktopShareTarget::DesktopShareTarget(Mode mode, std::string opener) : mode_(mode), opener(std::move(opener)) {}

// Requests still queued get no reply. Each thread holds just the process id by value, so it does
// not need this object to outlive it.
DesktopShareTarget::~DesktopShareTarget() {
    // An opener still running is waited for in the background, so it does not linger as a zombie.
    for (const Request& r : requests)
        if (r.opener > 0) std::thread([pid = r.opener] { waitpid(pid, nullptr, 0); }).detach();
}

// With PATH "/usr/bin::/bin" and program "xdg-open" this tests /usr/bin/xdg-open, skips the empty
// entry, then tests /bin/xdg-open. An unset PATH finds nothing.
bool DesktopShareTarget::OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;  // the current folder is not searched for a desktop tool
        const std::string candidate = dir + "/" + program;
        struct stat st {};
        // The regular-file test is needed because X_OK also succeeds for a folder that may be
        // entered.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

void DesktopShareTarget::postTwitterOrFacebook(bool toTwitter, const std::string& message, const std::string&,
                                               const std::string& imagePath, Reply reply) {
    Share(toTwitter ? "twitter" : "facebook", message, imagePath, std::move(reply));
}

void DesktopShareTarget::createChooser(const std::string& message, const std::string& imagePath, Reply reply) {
    Share("chooser", message, imagePath, std::move(reply));
}

void DesktopShareTarget::Share(std::string target, const std::string& message, const std::string& imagePath,
                               Reply reply) {
    // A request starts as a success with no process (-1 and "0"). Record mode changes neither, so
    // the next Poll answers it "0".
    Request r{std::move(target), imagePath, message, std::move(reply), -1, "0"};
    if (mode_ == Mode::Desktop) {
        const PictureExport::Result copy = PictureExport::CopyToPictures(imagePath);
        if (!copy.ok()) {
            r.result = copy.error;
        } else {
            r.path = std::filesystem::absolute(copy.path).string();
            // The clipboard belongs to SDL's video part, so it is skipped when that is not
            // running. A clipboard failure is only logged and leaves the request's result as it
            // is.
            if (SDL_WasInit(SDL_INIT_VIDEO)) {
                const std::string text = message.empty() ? r.path : message + "\n" + r.path;
                if (SDL_SetClipboardText(text.c_str()) != 0)
                    Engine::Log::Warning(std::string("cannot put the shared picture on the clipboard: ") + SDL_GetError());
            }
            std::string error;
            r.opener = Spawn(r.path, error);
            if (r.opener < 0) r.result = error;
        }
    }
    // Failures are queued too, so the reply comes from Poll and not from inside the caller's own
    // request.
    requests.push_back(std::move(r));
}

// Returns the opener's process id without waiting for it, or -1 with the reason in `error`.
pid_t DesktopShareTarget::Spawn(const std::string& path, std::string& error) const {
    // The picture's path is one argument of its own: spaces, quotes or ';' in it mean nothing here. It is
    // absolute, so it cannot be read as an option of the opener either.
    std::string program = opener, argument = path;
    // argv takes writable strings and must end with a null pointer, hence the local copies of both
    // texts.
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads end-of-file at once and cannot take input from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not report through errno, so rc is
    // what gets turned into text.
    if (rc != 0) {
        error = "cannot start " + opener + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

// Collects finished requests without blocking the frame. One with no opener is done at the first
// call; one with a running opener stays queued until waitpid reports its end.
void DesktopShareTarget::Poll() {
    std::vector<Request> done;
    for (auto it = requests.begin(); it != requests.end();) {
        if (it->opener > 0) {
            int status = 0;
            const pid_t got = waitpid(it->opener, &status, WNOHANG);
            if (got == 0) {
                ++it;
                continue;
            }
            // WNOHANG gives 0 while the process runs, its id once it has ended, and -1 on an
            // error, when status holds nothing and errno has the reason.
            it->result = got == it->opener ? ExitText(opener, status) : "cannot wait for " + opener + ": " + std::strerror(errno);
            // A collected process id may be given to another process by the system, so it is
            // forgotten at once.
            it->opener = -1;
        }
        done.push_back(std::move(*it));
        it = requests.erase(it);
    }
    // Replies come last: a reply may start another request.
    for (Request& r : done) Finish(r);
}

void DesktopShareTarget::Finish(Request& r) {
    // Recorded before the reply, so the event precedes whatever the reply sets off.
    Engine::EventLog::Emit("share", {{"target", r.target}, {"path", r.path}, {"message", r.message}, {"result", r.result}});
    if (r.result != "0") Engine::Log::Warning("sharing the picture failed: " + r.result);
    r.reply(r.result);
}

}  // namespace MyLib
