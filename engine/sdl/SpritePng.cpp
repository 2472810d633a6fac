/*
 * Paints a catalogue sprite, scales it to the asked size and encodes it as PNG into a byte vector.
 * SDL_image writes through a hand-made SDL_RWops whose callbacks reach a Sink, which points at the
 * vector and holds the write position. Any failure on the way gives an empty vector.
 */
#include "engine/sdl/SpritePng.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/sdl/art/ArtSurface.h"
#include "engine/sdl/art/SpriteCatalogue.h"

namespace zc::sdl {
namespace {

// An SDL stream that writes into a growing byte vector: the encoded size is not known up front,
// and a fixed buffer guessed too small would cut the PNG short.
struct Sink {
    std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t at = 0;
};

Sink& sinkOf(SDL_RWops* rw) {
    return *static_cast<Sink*>(rw->hidden.unknown.data1);
}

Sint64 sinkSize(SDL_RWops* rw) {
    return Sint64(sinkOf(rw).bytes->size());
}

Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Sink& sink = sinkOf(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? Sint64(sink.at)
                                                : Sint64(sink.bytes->size());
    // A position past the end is allowed; the next sinkWrite grows the vector and the gap holds
    // zeros.
    const Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before the start");
    sink.at = std::size_t(to);
    return to;
}

size_t sinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    Sink& sink = sinkOf(rw);
    const std::size_t length = size * count;
    // Grows only when the write passes the end, so writing after a seek back overwrites bytes in
    // place.
    if (sink.bytes->size() < sink.at + length) sink.bytes->resize(sink.at + length);
    std::memcpy(sink.bytes->data() + sink.at, data, length);
    sink.at += length;
    return count;
}

int sinkClose(SDL_RWops* rw) {
    // Frees the stream alone; the Sink and its vector are locals of encodeSpritePng.
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::vector<std::uint8_t> encodeSpritePng(std::string_view sprite, int size, FontLibrary& fonts,
                                          const art::SpriteCatalogue& catalogue) {
    if (size < 1 || size > kMaxSpritePngSide) return {};
    std::optional<art::Artwork> art = catalogue.paint(sprite, fonts);
    if (!art || art->pixels.width() <= 0 || art->pixels.height() <= 0) return {};
    const int w = art->pixels.width(), h = art->pixels.height();
    // The longer side becomes size and the other follows the proportions: 300 x 200 at size 64
    // gives 64 x 43. At least 1 keeps a very thin sprite from rounding to nothing.
    const int width = w >= h ? size : std::max(1, int(std::lround(double(size) * w / h)));
    const int height = h >= w ? size : std::max(1, int(std::lround(double(size) * h / w)));
    SDL_Surface* surface = art::toSurface(art::downscaled(art->pixels, width, height));
    if (!surface) return {};

    std::vector<std::uint8_t> bytes;
    Sink sink{&bytes, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        return {};
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The last argument makes SDL_image close the stream, so rw must not be used after this call.
    const int saved = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (saved != 0) return {};
    return bytes;
}

}  // namespace zc::sdl
