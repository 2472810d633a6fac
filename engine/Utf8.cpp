/*
 * Decodes one sequence at a time, its length set by the lead byte, and accepts a text only when
 * such sequences cover it to the end.
 */
#include "engine/Utf8.h"

#include <cstdint>

namespace zc {

std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    if (i >= text.size()) return 0;
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07;
    } else {
        return 0;  // a continuation byte, an overlong two-byte lead (C0, C1) or beyond F4
    }
    // Keeps the loop below from reading past the end when the text stops mid-sequence.
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // The lead byte cannot rule these out: E0 80 80 decodes to 0, and ED A0 80 to the surrogate
    // D800.
    if (length == 3 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) return 0;
    if (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) return 0;
    return length;
}

bool isStrictUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text, i);
        // Going on with 0 would never advance i; an empty text skips the loop and passes.
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace zc
