/*
 * Builds the report from the newest log line backwards, so the limit keeps the latest entries,
 * then reverses them into reading order.
 */
#include "devices/LogTail.h"

#include <deque>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

namespace zc::devices {

namespace {

bool isRefusal(const LogLine& line) {
    return line.text.starts_with("Refused ") || line.text.starts_with("Dropped event") ||
           line.text.starts_with("Ignored event code");
}

}  // namespace

std::string logTail(World& world, std::size_t count) {
    const std::deque<LogLine>& lines = world.log().lines();
    std::vector<std::string> shown;
    std::size_t i = lines.size();
    while (i > 0 && shown.size() < count) {
        const LogLine& line = lines[--i];
        // A run of refusals uses up one entry of count. For A, Refused 1, Refused 2, Refused 3,
        // the first entry is Refused 3 with "(and 2 refusals before it)", and i then stands just
        // after A.
        std::size_t more = 0;
        while (isRefusal(line) && i > 0 && isRefusal(lines[i - 1])) --i, ++more;
        std::string text = std::string(logLevelName(line.level)) + ": " + line.text;
        if (more > 0) text += " (and " + std::to_string(more) + " refusals before it)";
        shown.push_back(std::move(text));
    }
    std::string out;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) out += "    " + *it + "\n";
    return out;
}

}  // namespace zc::devices
