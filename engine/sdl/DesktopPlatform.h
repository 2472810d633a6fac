// The device services on a desktop: web links open in the user's browser, quitting ends the
// backend's event loop; vibration does nothing (it is still counted, as on any device).
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/Platform.h"

namespace zc {
class Log;
}

namespace zc::sdl {

class DesktopPlatform : public Platform {
public:
    // openLinks false (headless runs) records and logs links without starting a browser.
    DesktopPlatform(Log& log, bool openLinks, std::shared_ptr<std::atomic<bool>> quitFlag);

    // Only http and https links are opened; anything else (file:, javascript:, a program
    // name) is refused and logged.
    void openUrl(const std::string& url) override;
    void quit() override;

    static bool isWebLink(const std::string& url);

private:
    Log& log_;
    bool openLinks_;
    std::shared_ptr<std::atomic<bool>> quitFlag_;
};

}  // namespace zc::sdl
