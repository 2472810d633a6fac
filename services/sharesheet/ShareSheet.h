// The system share sheet for plain text. The desktop has none, so the stand-in keeps what was
// shared (tests read it) and writes it to the log, where a player can copy it.
#pragma once

#include <string>
#include <vector>

namespace zc {

class Log;

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void shareText(const std::string& text) = 0;
};

class ShareSheetStandIn final : public ShareSheet {
public:
    explicit ShareSheetStandIn(Log& log) : log_(log) {}
    void shareText(const std::string& text) override;
    const std::vector<std::string>& shared() const { return shared_; }

private:
    Log& log_;
    std::vector<std::string> shared_;
};

}  // namespace zc
