#include "engine/sdl/DesktopPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/Log.h"

namespace zc::sdl {

namespace {
constexpr std::size_t kMaxUrlLength = 2048;
}

DesktopPlatform::DesktopPlatform(Log& log, bool openLinks, std::shared_ptr<std::atomic<bool>> quitFlag)
    : log_(log), openLinks_(openLinks), quitFlag_(std::move(quitFlag)) {}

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
    if (!isWebLink(url)) {
        log_.warn("refused to open a link that is not http(s): " + url.substr(0, 200));
        return;
    }
    Platform::openUrl(url);
    if (!openLinks_) {
        log_.info("link not opened in a headless run: " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) log_.warn("cannot open " + url + ": " + SDL_GetError());
}

void DesktopPlatform::quit() {
    Platform::quit();
    quitFlag_->store(true);
}

}  // namespace zc::sdl
