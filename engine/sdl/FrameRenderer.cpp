#include "engine/sdl/FrameRenderer.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/sdl/UiPass.h"
#include "engine/sdl/WorldPass.h"

namespace zc::sdl {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, FontLibrary& fonts, Log& log,
                             const art::SpriteCatalogue& catalogue)
    : renderer_(renderer),
      sprites_(renderer, fonts, log, catalogue),
      text_(renderer, fonts, log),
      painter_(renderer, sprites_) {}

void FrameRenderer::draw(World& world) {
    painter_.clearClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBorder.r, kBorder.g, kBorder.b, 255);
    SDL_RenderClear(renderer_);

    const SDL_Rect area = snapped([&] {
        const Rect v = world.screen().viewport();
        return SDL_FRect{v.x, v.y, v.w, v.h};
    }());
    const Camera* camera = world.mainCamera();
    const Color background = camera ? camera->background : kNoCamera;
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(renderer_, &area);

    painter_.resetClip(area);
    drawWorld(world, painter_);
    drawCanvases(world, painter_, text_);
    painter_.clearClip();
}

}  // namespace zc::sdl
