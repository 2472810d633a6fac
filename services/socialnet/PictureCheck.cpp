#include "services/socialnet/PictureCheck.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "services/socialnet/SocialWire.h"

namespace zc::social {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A text or profile chunk may inflate far past the file's size; nothing a picture needs is that big.
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

// Where libpng reads from: the uploaded bytes, never past their end.
struct Source {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

// libpng reports a fatal error by calling this, which must not return. Its default prints to stderr
// and the service's log is the place for refusals, so the error only jumps back to decode().
[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Warnings (a bad ancillary chunk, say) change nothing about the answer; they stay quiet.
void onWarning(png_structp, png_const_charp) {}

void readFrom(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "read past the end");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// Decodes every row and reads through to the end chunk, answering the decoded size, or false for a
// PNG that does not decode. Plain C within: libpng's error jumps back to the setjmp here, and a
// jump skips destructors, so nothing that owns memory may live in this frame; the row buffer is the
// caller's and outlives the jump.
bool decode(png_structp png, png_infop info, Source* source, std::vector<unsigned char>* row,
            PictureSize* size) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, readFrom);
    png_set_user_limits(png, png_uint_32(kMaxPictureSide), png_uint_32(kMaxPictureSide));
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_read_info(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes == 0 || rowBytes > row->max_size()) return false;
    // Bounded by the side limit: at most eight bytes for each of kMaxPictureSide pixels.
    row->resize(rowBytes);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row->data(), nullptr);
    png_read_end(png, nullptr);
    size->width = int(png_get_image_width(png, info));
    size->height = int(height);
    return true;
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
    if (png.size() < 33 ||
        png.compare(0, 8, std::string_view(reinterpret_cast<const char*>(kPngSignature), 8)) != 0 ||
        png.compare(12, 4, "IHDR") != 0)
        return refuse("the picture is not a PNG");
    const std::uint32_t declaredWidth = bigEndian32(png, 16);
    const std::uint32_t declaredHeight = bigEndian32(png, 20);
    if (declaredWidth == 0 || declaredHeight == 0 || declaredWidth > std::uint32_t(kMaxPictureSide) ||
        declaredHeight > std::uint32_t(kMaxPictureSide))
        return refuse("the picture is larger than the network's largest side");

    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (reader == nullptr) return refuse("the picture could not be read");
    png_infop info = png_create_info_struct(reader);
    if (info == nullptr) {
        png_destroy_read_struct(&reader, nullptr, nullptr);
        return refuse("the picture could not be read");
    }
    Source source{reinterpret_cast<const unsigned char*>(png.data()), png.size(), 0};
    std::vector<unsigned char> row;
    PictureSize size;
    const bool decoded = decode(reader, info, &source, &row, &size);
    png_destroy_read_struct(&reader, &info, nullptr);
    if (!decoded) return refuse("the picture does not decode as a PNG");
    if (size.width != int(declaredWidth) || size.height != int(declaredHeight))
        return refuse("the picture does not decode as a PNG");
    return size;
}

}  // namespace zc::social
