// UI text through SDL2_ttf: laid out (TextLayout.h), rasterised at the size it appears on
// screen so it stays crisp, and cached.
//
// Rendered pieces are cached in white by (string, pixel size, bold) and coloured when drawn
// with the texture's colour modulation: a text that changes colour (a blinking warning, a
// pressed button's label) costs no new rasterising, and the cache holds one entry where a
// per-colour cache would hold many. The least recently used entries go when it is full.
#pragma once

#include <SDL.h>

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/sdl/Painter.h"
#include "engine/sdl/TextLayout.h"
#include "engine/ui/Text.h"

namespace zc {
class Log;
}

namespace zc::sdl {

class FontLibrary;

struct TextBox {
    SDL_FRect rect{};      // screen pixels
    float pixelSize = 16;  // screen pixels
    bool bold = false;
    bool wrap = true;
    bool shadow = false;
    float shadowOffset = 2;  // screen pixels
    ui::HAlign hAlign = ui::HAlign::Center;
    ui::VAlign vAlign = ui::VAlign::Middle;
    // Lower the size (down to 40%) until the widest word, and all lines, fit the rectangle.
    bool shrinkToFit = true;
};

class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts, Log& log);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    void draw(const std::vector<ui::TextRun>& runs, const TextBox& box, Tint tint);
    // Width of one line of text in pixels.
    float measure(std::string_view text, int pixelSize, bool bold);
    // The size draw() ends up using for these runs in this box (after shrinking).
    int fittedSize(const std::vector<ui::TextRun>& runs, const TextBox& box);

    std::size_t cachedTextures() const { return textures_.size(); }
    static constexpr std::size_t kMaxTextures = 600;

private:
    struct Laid {
        TextLayout layout;
        int pixelSize = 0;
    };
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::list<std::string>::iterator use;
        SDL_Rect ink{0, 0, 0, 0};  // the part of the piece the texture holds
    };

    const Laid& laidOut(const std::vector<ui::TextRun>& runs, const TextBox& box);
    const Cached* texture(const std::string& text, int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    Log& log_;
    std::unordered_map<std::string, Cached> textures_;
    std::list<std::string> recency_;  // most recent first
    std::unordered_map<std::string, Laid> layouts_;
    std::unordered_map<std::string, float> widths_;
    bool warnedRender_ = false;
};

}  // namespace zc::sdl
