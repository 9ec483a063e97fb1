// Pictures, blend mode, colours, boxes and lines.
#pragma once
#include <cstdint>

namespace kit {

using Colour = uint32_t;  // 0x00RRGGBB

enum class BlendMode { None, Alpha };

Colour GetColour(int red, int green, int blue);

// Wider or higher pictures are refused: not every renderer takes them, and each costs a
// quarter of a gigabyte or more.
constexpr int kMaxPictureSide = 8192;

int LoadPicture(const char* path);  // handle, -1 on failure
int GetPictureSize(int picture, int* width, int* height);  // 0, -1 for a bad handle
int DrawPicture(int x, int y, int picture, bool transparent);
int DeletePicture(int picture);
void DeleteAllPictures();

void SetBlendMode(BlendMode mode, int alpha);  // alpha 0..255, used with BlendMode::Alpha
void DrawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled);  // covers x1 <= x < x2
void DrawLine(int x1, int y1, int x2, int y2, Colour colour);

}  // namespace kit
