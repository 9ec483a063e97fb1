/*
 * Draws the test pictures into 32-bit RGBA surfaces with SDL and writes them as PNG files with
 * SDL_image. Each private writer makes a surface that starts fully transparent, paints it with
 * Fill, Shade and Disc, then hands it to Save. WritePictures runs the five named writers in a
 * fixed order. WriteSolidPicture and WriteNoisyPicture write to any path the caller gives.
 */
#include "tests/samples/sample_pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <random>

namespace samples {
namespace {

struct Rgba {
  Uint8 r, g, b, a;
};

// Differs from black only in blue, so keying out (0, 0, 1) removes this square while the opaque
// black eyes stay.
constexpr Rgba kKeyColour = {0, 0, 1, 255};
constexpr Rgba kBlack = {0, 0, 0, 255};
constexpr Rgba kSkin = {250, 214, 186, 255};
constexpr Rgba kSky = {kSkyRed, kSkyGreen, kSkyBlue, 255};
constexpr Rgba kWordWhite = {255, 255, 255, kWordAlpha};
constexpr Rgba kInk = {60, 60, 160, 255};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Every pixel starts transparent black.
Surface NewPicture(int width, int height) {
  return Surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                 SDL_FreeSurface);
}

void Fill(SDL_Surface* picture, int x, int y, int width, int height, Rgba colour) {
  SDL_Rect area = {x, y, width, height};
  SDL_FillRect(picture, &area, SDL_MapRGBA(picture->format, colour.r, colour.g, colour.b, colour.a));
}

// Rows shading from `top` to `bottom`, so the pictures are not all flat colour.
void Shade(SDL_Surface* picture, int x, int y, int width, int height, Rgba top, Rgba bottom) {
  for (int row = 0; row < height; ++row) {
    // Integer steps: row / height stays below 1, so the last row falls just short of `bottom`;
    // e.g. red from 200 to 150 over 260 rows gives 200 + (-50 * 130) / 260 = 175 at row 130.
    auto mix = [&](Uint8 from, Uint8 to) { return static_cast<Uint8>(from + (to - from) * row / height); };
    Fill(picture, x, y + row, width, 1,
         {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)});
  }
}

void Disc(SDL_Surface* picture, int centreX, int centreY, int radius, Rgba colour) {
  for (int dy = -radius; dy <= radius; ++dy) {
    int dx = 0;
    // Widens dx while dx² + dy² stays within radius²; for radius 56 the middle row spans 113
    // pixels and the top and bottom rows one pixel each.
    while ((dx + 1) * (dx + 1) + dy * dy <= radius * radius) {
      ++dx;
    }
    Fill(picture, centreX - dx, centreY + dy, 2 * dx + 1, 1, colour);
  }
}

bool Save(const Surface& picture, const std::string& folder, const char* name) {
  return picture != nullptr && IMG_SavePNG(picture.get(), (folder + "/" + name).c_str()) == 0;
}

bool WriteFigure(const std::string& folder) {
  Surface figure = NewPicture(kFigureWidth, kFigureHeight);
  if (figure == nullptr) {
    return false;
  }
  SDL_Surface* f = figure.get();
  // Nothing drawn later reaches row 0 left of x = 104, so the pixel at (21, 0) keeps its
  // transparent black.
  Fill(f, 0, 0, kKeySquareSide, kKeySquareSide, kKeyColour);
  Shade(f, 104, 150, 112, 260, {200, 60, 80, 255}, {150, 40, 60, 255});
  Fill(f, 112, 410, 40, 140, {90, 90, 140, 255});
  Fill(f, 168, 410, 40, 140, {90, 90, 140, 255});
  Disc(f, 160, 90, 56, kSkin);
  // The second eye mirrors the first about x = 160, the head disc's centre: 140 and 180, each a 9
  // x 9 square centred there.
  for (int eyeX : {kFigureEyeX, 2 * 160 - kFigureEyeX}) {
    Fill(f, eyeX - 4, kFigureEyeY - 4, 9, 9, kBlack);
  }
  return Save(figure, folder, "figure.png");
}

bool WriteBack(const std::string& folder) {
  Surface back = NewPicture(kFigureWidth, kFigureHeight);
  if (back == nullptr) {
    return false;
  }
  Fill(back.get(), 0, 0, kFigureWidth, 400, kSky);
  Shade(back.get(), 0, 400, kFigureWidth, 160, {120, 200, 100, 255}, {60, 120, 50, 255});
  return Save(back, folder, "back.png");
}

bool WriteHead(const std::string& folder) {
  Surface head = NewPicture(120, 120);
  if (head == nullptr) {
    return false;
  }
  Disc(head.get(), 60, 60, 56, kSkin);
  Shade(head.get(), 20, 4, 80, 30, {70, 40, 20, 255}, {110, 70, 40, 255});
  return Save(head, folder, "head.png");
}

bool WriteTops(const std::string& folder) {
  Surface tops = NewPicture(160, 200);
  if (tops == nullptr) {
    return false;
  }
  Shade(tops.get(), 20, 0, 120, 200, {40, 120, 200, 255}, {20, 60, 140, 255});
  Fill(tops.get(), 0, 10, 20, 80, {40, 120, 200, 255});
  Fill(tops.get(), 140, 10, 20, 80, {40, 120, 200, 255});
  return Save(tops, folder, "tops.png");
}

bool WriteWord(const std::string& folder) {
  Surface word = NewPicture(240, 60);
  if (word == nullptr) {
    return false;
  }
  Fill(word.get(), 4, 4, 232, 52, kWordWhite);
  for (int x = 20; x < 220; x += 40) {
    Fill(word.get(), x, 14, 6, 32, kInk);
  }
  return Save(word, folder, "word_hello.png");
}

}  // namespace

bool WriteSolidPicture(const std::string& path, int width, int height, int red, int green, int blue) {
  Surface picture = NewPicture(width, height);
  if (picture == nullptr) {
    return false;
  }
  Fill(picture.get(), 0, 0, width, height,
       {static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 255});
  return IMG_SavePNG(picture.get(), path.c_str()) == 0;
}

bool WriteNoisyPicture(const std::string& path, int width, int height, unsigned seed) {
  Surface picture = NewPicture(width, height);
  // The surface must be locked before its pixels are written directly.
  if (picture == nullptr || SDL_LockSurface(picture.get()) != 0) {
    return false;
  }
  std::mt19937 engine(seed);
  for (int y = 0; y < height; ++y) {
    // Pitch counts bytes and may exceed width times four, so each row starts at y times pitch, not
    // y times width; every random word fills all four channels, alpha included.
    auto* row = static_cast<Uint32*>(picture->pixels) + y * picture->pitch / sizeof(Uint32);
    std::generate(row, row + width, [&] { return static_cast<Uint32>(engine()); });
  }
  SDL_UnlockSurface(picture.get());
  return IMG_SavePNG(picture.get(), path.c_str()) == 0;
}

bool WritePictures(const std::string& folder) {
  // The && chain stops at the first writer that fails, leaving any later pictures unwritten.
  return WriteFigure(folder) && WriteBack(folder) && WriteHead(folder) && WriteTops(folder) &&
         WriteWord(folder);
}

}  // namespace samples
