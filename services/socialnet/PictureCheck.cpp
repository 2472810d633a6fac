#include "services/socialnet/PictureCheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <mutex>

#include "services/socialnet/SocialWire.h"

namespace zc::social {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

// SDL_image's first PNG load sets the decoder up, which is not safe from two threads at once;
// uploads are rare, so one decode at a time costs nothing.
std::mutex& decoderLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

std::optional<PictureSize> checkPicture(std::string_view png, std::string* why) {
    const auto refuse = [&](const char* reason) -> std::optional<PictureSize> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (png.empty()) return refuse("the picture is empty");
    if (png.size() > kMaxPictureBytes) return refuse("the picture is larger than the network takes");
    // Signature, then the IHDR chunk: length 13, type, width, height.
    if (png.size() < 33 || png.compare(0, 8, std::string_view(reinterpret_cast<const char*>(kPngSignature), 8)) != 0 ||
        png.compare(12, 4, "IHDR") != 0)
        return refuse("the picture is not a PNG");
    const std::uint32_t declaredWidth = bigEndian32(png, 16);
    const std::uint32_t declaredHeight = bigEndian32(png, 20);
    if (declaredWidth == 0 || declaredHeight == 0 || declaredWidth > std::uint32_t(kMaxPictureSide) ||
        declaredHeight > std::uint32_t(kMaxPictureSide))
        return refuse("the picture is larger than the network's largest side");

    std::lock_guard lock(decoderLock());
    SDL_RWops* source = SDL_RWFromConstMem(png.data(), int(png.size()));
    if (source == nullptr) return refuse("the picture could not be read");
    SDL_Surface* image = IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    if (image == nullptr) return refuse("the picture does not decode as a PNG");
    const PictureSize size{image->w, image->h};
    SDL_FreeSurface(image);
    if (size.width != int(declaredWidth) || size.height != int(declaredHeight))
        return refuse("the picture does not decode as a PNG");
    return size;
}

}  // namespace zc::social
