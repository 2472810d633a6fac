// The device services on a desktop: web links open in the user's browser, the clipboard is the
// desktop's, quitting ends the backend's event loop; vibration does nothing (it is still
// counted, as on any device).
#pragma once

#include <sys/types.h>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace zc {
class Log;
}

namespace zc::sdl {

class DesktopPlatform : public Platform {
public:
    // openLinks false (headless runs) records and logs links without starting a browser.
    DesktopPlatform(Log& log, bool openLinks, std::shared_ptr<std::atomic<bool>> quitFlag);
    ~DesktopPlatform() override;

    // Only http and https links are opened; anything else (file:, javascript:, a program
    // name) is refused and logged. An accepted link is handed to the link opener as its one
    // argument, with no shell between, and the game does not wait for it.
    void openUrl(const std::string& url) override;
    void quit() override;
    // Recorded as on the headless device, and put on the desktop's clipboard.
    void setClipboardText(const std::string& text) override;

    static bool isWebLink(const std::string& url);

    // Opener programs started and not yet seen to end; reaps those that have ended.
    std::size_t openersRunning();

private:
    void startOpener(const std::string& url);
    void reapOpeners();

    Log& log_;
    bool openLinks_;
    std::shared_ptr<std::atomic<bool>> quitFlag_;
    std::vector<pid_t> openers_;
};

}  // namespace zc::sdl
