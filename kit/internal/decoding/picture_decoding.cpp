#include "kit/internal/decoding/picture_decoding.h"

#include <SDL_image.h>

#include <vector>

#include "kit/internal/decoding/jpeg_decoding.h"
#include "kit/internal/decoding/pixel_memory.h"
#include "kit/internal/decoding/picture_header.h"
#include "kit/internal/decoding/png_decoding.h"
#include "kit/internal/rw_stream.h"

namespace kit {
namespace {

constexpr Uint32 kRgbMask = 0x00FFFFFF;
constexpr int kKeepStream = 0;
constexpr int kBitsPerPixel = 32;

// Every format that is not indexed: SDL's BMP and TGA loaders answer the one that the file's
// masks name, and the kit converts them into kPictureFormat.
constexpr Uint32 kSharedFormats[] = {
    SDL_PIXELFORMAT_RGB332,
    SDL_PIXELFORMAT_XRGB4444, SDL_PIXELFORMAT_XBGR4444, SDL_PIXELFORMAT_ARGB4444, SDL_PIXELFORMAT_RGBA4444,
    SDL_PIXELFORMAT_ABGR4444, SDL_PIXELFORMAT_BGRA4444, SDL_PIXELFORMAT_XRGB1555, SDL_PIXELFORMAT_XBGR1555,
    SDL_PIXELFORMAT_ARGB1555, SDL_PIXELFORMAT_RGBA5551, SDL_PIXELFORMAT_ABGR1555, SDL_PIXELFORMAT_BGRA5551,
    SDL_PIXELFORMAT_RGB565,   SDL_PIXELFORMAT_BGR565,
    SDL_PIXELFORMAT_RGB24,    SDL_PIXELFORMAT_BGR24,
    SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_BGRX8888,
    SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGRA8888,
    SDL_PIXELFORMAT_ARGB2101010};

std::vector<SDL_PixelFormat*>& HeldFormats() {
  static auto* held = new std::vector<SDL_PixelFormat*>;
  return *held;
}

SDL_Surface* DecodeAs(PictureFormat format, SDL_RWops* stream) {
  switch (format) {
    case PictureFormat::Png:
      return DecodePng(stream);
    case PictureFormat::Bmp:
      return SDL_LoadBMP_RW(stream, kKeepStream);
    case PictureFormat::Jpeg:
      return DecodeJpeg(stream);
    case PictureFormat::Tga:
      return IMG_LoadTGA_RW(stream);
    case PictureFormat::Unknown:
      break;
  }
  return nullptr;
}

// SDL's BMP decoder and SDL_image's TGA decoder go on past the end of a cut file (the TGA one
// even answers a picture), so a stream that ran dry, or pixels of another size than the
// header's, fail here.
SDL_Surface* DecodeStream(SDL_RWops* stream) {
  const PictureHeader header = ReadPictureHeader(stream);
  if (header.width > kMaxPictureSide || header.height > kMaxPictureSide) {
    return nullptr;
  }
  SDL_Surface* decoded = DecodeAs(header.format, stream);
  if (decoded != nullptr && (RanDry(stream) || decoded->w != header.width || decoded->h != header.height)) {
    FreePixels(decoded);
    return nullptr;
  }
  return decoded;
}

// In the kit's format; the surface is taken over.
SDL_Surface* InPictureFormat(SDL_Surface* decoded) {
  if (decoded == nullptr || decoded->format->format == kPictureFormat) {
    return decoded;
  }
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(decoded, kPictureFormat, 0);
  FreePixels(decoded);
  return pixels;
}

void ApplyColourKey(SDL_Surface* surface, Colour key) {
  for (int y = 0; y < surface->h; ++y) {
    Uint32* row = PixelRow(surface, y);
    // A select rather than a branch: the compiler keeps it in vectors.
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 pixel = row[x];
      row[x] = (pixel & kRgbMask) == key ? pixel & kRgbMask : pixel;
    }
  }
}

}  // namespace

SDL_Surface* NewPixels(int width, int height, Uint32 format, size_t spareBytes) {
  const size_t pitch = static_cast<size_t>(width) * sizeof(Uint32);
  void* memory = TakePixelMemory(pitch * static_cast<size_t>(height) + spareBytes);
  if (memory == nullptr) {
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(memory, width, height, kBitsPerPixel, static_cast<int>(pitch), format);
  if (surface == nullptr) {
    GivePixelMemory(memory);
  }
  return surface;
}

void FreePixels(SDL_Surface* surface) {
  if (surface == nullptr) {
    return;
  }
  // SDL frees its own pixels and leaves those it was given, which only NewPixels gives it.
  void* given = (surface->flags & SDL_PREALLOC) != 0 ? surface->pixels : nullptr;
  SDL_FreeSurface(surface);
  if (given != nullptr) {
    GivePixelMemory(given);
  }
}

void HoldPixelFormats() {
  for (Uint32 format : kSharedFormats) {
    // Without memory for one the decoding is as sound: only the sanitizer's view is lost.
    if (SDL_PixelFormat* record = SDL_AllocFormat(format)) {
      HeldFormats().push_back(record);
    }
  }
}

void ReleasePixelFormats() {
  for (SDL_PixelFormat* record : HeldFormats()) {
    SDL_FreeFormat(record);
  }
  HeldFormats().clear();
}

Uint32* PixelRow(SDL_Surface* surface, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

SDL_Surface* DecodePicture(const char* path, Colour colourKey) {
  SDL_RWops* stream = OpenRwStream(path);
  if (stream == nullptr) {
    return nullptr;
  }
  SDL_Surface* pixels = InPictureFormat(DecodeStream(stream));
  SDL_RWclose(stream);
  if (pixels != nullptr) {
    ApplyColourKey(pixels, colourKey);
  }
  return pixels;
}

}  // namespace kit
