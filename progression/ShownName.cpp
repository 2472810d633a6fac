#include "progression/ShownName.h"

#include "engine/Utf8.h"

namespace zc {

namespace {

std::size_t sequenceLength(std::string_view text, std::size_t i) {
    return utf8SequenceLength(text, i);
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    return isStrictUtf8(text);
}

std::string shownName(std::string_view name, std::size_t maxBytes) {
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t len = sequenceLength(name, i);
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        std::string_view letter = len == 0 || lead < 0x20 || lead == 0x7F ? "?" : name.substr(i, len);
        i += len == 0 ? 1 : len;
        if (shown.size() + letter.size() > maxBytes) return shown + "...";
        shown += letter;
    }
    return shown;
}

namespace {

// C0 controls, DEL and the C1 controls (U+0080..U+009F, encoded C2 80..C2 9F).
bool isControl(std::string_view letter) {
    const auto lead = static_cast<unsigned char>(letter[0]);
    if (letter.size() == 1) return lead < 0x20 || lead == 0x7F;
    return letter.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(letter[1]) < 0xA0;
}

void trimSpaces(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
}

}  // namespace

std::string cleanPlayerName(std::string_view name, std::size_t maxCodePoints) {
    std::string kept;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t len = sequenceLength(name, i);
        if (len == 0) {  // a broken byte is dropped on its own; what follows may still be a letter
            ++i;
            continue;
        }
        const std::string_view letter = name.substr(i, len);
        i += len;
        if (!isControl(letter)) kept += letter;
    }
    // Trimmed before the cut so leading spaces do not use up letters, and after it so the cut
    // leaves no trailing space.
    trimSpaces(kept);
    std::size_t letters = 0, end = 0;
    while (end < kept.size() && letters < maxCodePoints) {
        end += sequenceLength(kept, end);
        ++letters;
    }
    kept.erase(end);
    trimSpaces(kept);
    return kept;
}

}  // namespace zc
