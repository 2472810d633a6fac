// The system share sheet for plain text. The desktop has none of its own: DesktopShareSheet
// draws one over the current scene; the stand-in keeps what was shared (tests read it) and
// writes it to the log, where a player can copy it.
#pragma once

#include <string>
#include <vector>

namespace zc {

class Log;

class ShareSheet {
public:
    // What a share without a subject of its own is titled.
    static constexpr const char* kDefaultSubject = "Zento Corvels";

    virtual ~ShareSheet() = default;
    // The subject is what a mail or a message is titled by the app the player shares to.
    virtual void share(const std::string& subject, const std::string& text) = 0;
    void shareText(const std::string& text) { share(kDefaultSubject, text); }
};

struct SharedText {
    std::string subject;
    std::string text;
};

class ShareSheetStandIn final : public ShareSheet {
public:
    explicit ShareSheetStandIn(Log& log) : log_(log) {}
    void share(const std::string& subject, const std::string& text) override;
    const std::vector<SharedText>& shared() const { return shared_; }

private:
    Log& log_;
    std::vector<SharedText> shared_;
};

}  // namespace zc
