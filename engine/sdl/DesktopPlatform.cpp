#include "engine/sdl/DesktopPlatform.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/Log.h"

extern char** environ;

namespace zc::sdl {

namespace {
constexpr std::size_t kMaxUrlLength = 2048;

// The opener's file actions: no input, and none of the game's own descriptors (the log
// file, sockets) handed on to the browser it starts.
class OpenerFileActions {
public:
    OpenerFileActions() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
#endif
    }
    ~OpenerFileActions() {
        posix_spawn_file_actions_destroy(&actions_);
    }
    OpenerFileActions(const OpenerFileActions&) = delete;
    OpenerFileActions& operator=(const OpenerFileActions&) = delete;
    const posix_spawn_file_actions_t* get() const {
        return &actions_;
    }

private:
    posix_spawn_file_actions_t actions_;
};
}  // namespace

DesktopPlatform::DesktopPlatform(Log& log, bool openLinks, std::shared_ptr<std::atomic<bool>> quitFlag)
    : log_(log), openLinks_(openLinks), quitFlag_(std::move(quitFlag)) {}

DesktopPlatform::~DesktopPlatform() {
    // Never waits: an opener still running when the game ends is left to finish on its own.
    reapOpeners();
}

bool DesktopPlatform::isWebLink(const std::string& url) {
    if (url.size() > kMaxUrlLength) return false;
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    // A host must follow, and nothing the browser launcher could read as another argument.
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '-') return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

void DesktopPlatform::openUrl(const std::string& url) {
    reapOpeners();
    if (!isWebLink(url)) {
        log_.warn("refused to open a link that is not http(s): " + url.substr(0, 200));
        return;
    }
    Platform::openUrl(url);
    if (!openLinks_) {
        log_.info("link not opened in a headless run: " + url);
        return;
    }
    startOpener(url);
}

void DesktopPlatform::startOpener(const std::string& url) {
    const std::string program = linkOpener();
    if (program.empty()) {
        log_.warn("no link opener is set; not opening " + url);
        return;
    }
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    const OpenerFileActions actions;
    pid_t pid = -1;
    // posix_spawnp looks a bare name up on PATH and reports a program it cannot start.
    const int error = posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv, environ);
    if (error != 0) {
        log_.warn("cannot start the link opener " + program + ": " + std::strerror(error));
        return;
    }
    openers_.push_back(pid);
    log_.info("opening " + url + " with " + program);
}

void DesktopPlatform::reapOpeners() {
    std::erase_if(openers_, [this](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0) return false;
        if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            log_.warn("the link opener ended with status " + std::to_string(WEXITSTATUS(status)));
        // Ended, or no longer ours to wait for (ECHILD): either way it is gone.
        return true;
    });
}

std::size_t DesktopPlatform::openersRunning() {
    reapOpeners();
    return openers_.size();
}

void DesktopPlatform::quit() {
    Platform::quit();
    quitFlag_->store(true);
}

void DesktopPlatform::setClipboardText(const std::string& text) {
    Platform::setClipboardText(text);
    // Only the failure is logged, never the text: it is whatever the player chose to share.
    if (SDL_SetClipboardText(text.c_str()) != 0) log_.warn(std::string("clipboard: ") + SDL_GetError());
}

}  // namespace zc::sdl
