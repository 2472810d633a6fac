// The two typefaces of the game (regular and bold DejaVu Sans), opened at any pixel size.
//
// Text is rasterised at the size it is shown on screen, so every size in use is a separate
// TTF_Font. The file bytes are read once; fonts are opened from memory on demand and the
// least recently used sizes are closed when too many are open.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zc::sdl {

class FontLibrary {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Answers null with a message naming the missing file when a font cannot be read.
    // TTF_Init must have been called.
    static std::unique_ptr<FontLibrary> open(std::string* error,
                                             const std::string& regularPath = kRegularPath,
                                             const std::string& boldPath = kBoldPath);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at a pixel size (clamped to a sane range). Valid until the next call that
    // opens a size not yet open, which may close the least recently used one.
    TTF_Font* font(int pixelSize, bool bold);

    static constexpr int kMinSize = 4;
    static constexpr int kMaxSize = 512;

private:
    FontLibrary() = default;
    using Key = std::pair<int, bool>;
    struct Entry {
        TTF_Font* font;
        std::list<Key>::iterator use;
    };

    std::vector<std::uint8_t> regular_, bold_;
    std::map<Key, Entry> open_;
    std::list<Key> recency_;  // most recent first
    static constexpr std::size_t kMaxOpen = 40;
};

}  // namespace zc::sdl
