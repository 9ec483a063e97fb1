#include "kit/internal/decoding/png_decoding.h"

#include <png.h>

#include <cstdlib>

#include "kit/internal/decoding/picture_decoding.h"
#include "kit/internal/decoding/plain_png.h"

namespace kit {
namespace {

// The most that libpng may allocate at once. Its own limit on chunk sizes is only a warning, so a
// text chunk claiming 1.5 GB got that much before its bytes were found missing; the largest
// buffer that a picture within the size limit needs (a row) is far smaller.
constexpr png_alloc_size_t kMaxLibraryAllocation = 16 * 1024 * 1024;
constexpr png_uint_32 kOpaque = 0xFF;
constexpr size_t kBytesPerPixel = 4;

void ReadFromStream(png_structp png, png_bytep data, size_t length) {
  auto* stream = static_cast<SDL_RWops*>(png_get_io_ptr(png));
  if (SDL_RWread(stream, data, 1, length) != length) {
    png_error(png, "short read");
  }
}

// libpng's own handlers print every message, a damaged chunk's warning once per chunk; a
// picture that cannot be read is reported by its loader instead.
[[noreturn]] void Fail(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

png_voidp Allocate(png_structp /*png*/, png_alloc_size_t size) {
  return size > kMaxLibraryAllocation ? nullptr : std::malloc(size);
}

void Free(png_structp /*png*/, png_voidp memory) {
  std::free(memory);
}

// Every colour type ends as 8-bit B, G, R, A: 16-bit samples keep their high byte, palettes and
// grey are expanded, and a transparency chunk becomes alpha, as SDL_image decodes them.
// Answers the number of interlace passes.
int AskForBgra(png_structp png, png_infop info) {
  png_set_strip_16(png);
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, kOpaque, PNG_FILLER_AFTER);
  png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return passes;
}

// setjmp lives in a function of its own that keeps no objects with destructors. The surface is
// handed out as soon as it exists, so that a failure after it still frees it.
bool Decode(png_structp png, png_infop info, SDL_RWops* stream, SDL_Surface** decoded) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  png_set_read_fn(png, stream, ReadFromStream);
  png_read_info(png, info);
  const int passes = AskForBgra(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != width * kBytesPerPixel) {
    png_error(png, "unexpected row size");
  }
  *decoded = NewPixels(static_cast<int>(width), static_cast<int>(height), SDL_PIXELFORMAT_BGRA32);
  if (*decoded == nullptr) {
    png_error(png, "no memory for the pixels");
  }
  SDL_Surface* surface = *decoded;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < surface->h; ++y) {
      png_read_row(png, static_cast<png_bytep>(surface->pixels) + static_cast<size_t>(y) * surface->pitch, nullptr);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

SDL_Surface* DecodePngThroughLibpng(SDL_RWops* stream) {
  png_structp png =
      png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning, nullptr, Allocate, Free);
  if (png == nullptr) {
    return nullptr;
  }
  png_infop info = png_create_info_struct(png);
  SDL_Surface* decoded = nullptr;
  if (info == nullptr || !Decode(png, info, stream, &decoded)) {
    FreePixels(decoded);
    decoded = nullptr;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return decoded;
}

SDL_Surface* DecodePng(SDL_RWops* stream) {
  const Sint64 start = SDL_RWtell(stream);
  const PlainPng plain = DecodePlainPng(stream);
  if (plain.answer != PlainPng::Answer::AskLibpng) {
    return plain.pixels;
  }
  return SDL_RWseek(stream, start, RW_SEEK_SET) == start ? DecodePngThroughLibpng(stream) : nullptr;
}

}  // namespace kit
