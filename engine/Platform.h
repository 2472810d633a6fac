// What the game asks of the device it runs on: model, vibration, keeping the screen awake,
// the application version, opening a URL, the clipboard, quitting, the local clock, and a
// built-in sprite as PNG bytes.
//
// This base class is the headless device: it records every request so tests can read
// them, and reads the local clock from the system unless a test fixes it. The SDL app
// derives from it to act on the real desktop.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace zc {

class Platform {
public:
    virtual ~Platform() = default;

    virtual std::string deviceModel() const { return deviceModel_; }
    virtual void vibrate() { ++vibrations_; }
    virtual void setKeepScreenAwake(bool keepAwake) { keepAwake_ = keepAwake; }
    virtual std::string appVersion() const { return appVersion_; }
    virtual void openUrl(const std::string& url) { openedUrls_.push_back(url); }
    // Puts plain text on the system clipboard, for the player to paste elsewhere.
    virtual void setClipboardText(const std::string& text) { clipboardText_ = text; }
    virtual void quit() { quitRequested_ = true; }
    // The device's local calendar time.
    virtual std::tm localTime() const;
    // A built-in sprite (such as "avatar/2") painted size x size pixels and encoded as PNG, for
    // code that must hand a picture on without drawing it (a new account's profile picture).
    // Empty when the device cannot paint: this headless device has no art, only the SDL one does.
    virtual std::vector<std::uint8_t> encodeSpritePng(const std::string& /*sprite*/, int /*size*/) const {
        return {};
    }

    // --- test and app configuration ---
    void setDeviceModel(std::string model) { deviceModel_ = std::move(model); }
    void setAppVersion(std::string version) { appVersion_ = std::move(version); }
    // The desktop program that opens a web link (its one argument) in the user's browser; a
    // name is looked up on PATH. Only a desktop device starts it.
    void setLinkOpener(std::string program) { linkOpener_ = std::move(program); }
    const std::string& linkOpener() const { return linkOpener_; }
    void fixLocalTime(std::tm time) { fixedTime_ = time; }
    // A local time on the given day of the month (month and year arbitrary but valid).
    void fixLocalDay(int year, int month, int day);

    // --- what was asked ---
    int vibrations() const { return vibrations_; }
    bool keepScreenAwake() const { return keepAwake_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    bool quitRequested() const { return quitRequested_; }
    // The text last put on the clipboard.
    const std::string& clipboardText() const { return clipboardText_; }

private:
    std::string deviceModel_ = "Linux desktop";
    std::string appVersion_ = "0.0.0";
    std::string linkOpener_ = "xdg-open";
    std::optional<std::tm> fixedTime_;
    int vibrations_ = 0;
    bool keepAwake_ = false;
    std::vector<std::string> openedUrls_;
    bool quitRequested_ = false;
    std::string clipboardText_;
};

}  // namespace zc
