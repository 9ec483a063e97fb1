// Blend mode, colour values, boxes and lines.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kit/internal/state.h"
#include "kit/kit.h"

namespace kit {

// Each channel is clamped to 0..255 and packed as 0xRRGGBB, so (300, -5, 16) gives 0xFF0010.
Colour GetColour(int red, int green, int blue) {
  auto channel = [](int value) { return static_cast<Colour>(std::clamp(value, 0, 255)); };
  return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// Only stores the mode and clamped alpha for later drawing.
void SetBlendMode(BlendMode mode, int alpha) {
  KitState& state = State();
  state.blendMode = mode;
  state.blendAlpha = static_cast<Uint8>(std::clamp(alpha, 0, 255));
}

// x2 and y2 are exclusive, so an empty or inverted box draws nothing.
void DrawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled) {
  KitState& state = State();
  int width = x2 - x1;
  int height = y2 - y1;
  if (!state.running || width <= 0 || height <= 0) {
    return;
  }
  UseShapeColour(colour);
  if (filled) {
    SDL_Rect area = {x1, y1, width, height};
    SDL_RenderFillRect(state.renderer, &area);
    return;
  }
  // Four strips that never overlap, so a blended frame is blended once in every pixel.
  std::vector<SDL_Rect> sides = {{x1, y1, width, 1}};
  // A 3×2 box gets only its top and bottom rows, and a box one pixel tall only its top row.
  if (height > 1) {
    sides.push_back({x1, y2 - 1, width, 1});
  }
  if (height > 2) {
    sides.push_back({x1, y1 + 1, 1, height - 2});
    // A box one pixel wide keeps its left strip alone, which the right would overlap.
    if (width > 1) {
      sides.push_back({x2 - 1, y1 + 1, 1, height - 2});
    }
  }
  SDL_RenderFillRects(state.renderer, sides.data(), static_cast<int>(sides.size()));
}

void DrawLine(int x1, int y1, int x2, int y2, Colour colour) {
  KitState& state = State();
  if (!state.running) {
    return;
  }
  // Bresenham's walk from the start up to, but not including, the end point.
  std::vector<SDL_Point> points;
  int dx = std::abs(x2 - x1);
  int dy = -std::abs(y2 - y1);
  int stepX = x1 < x2 ? 1 : -1;
  int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1;
  int y = y1;
  // Equal end points draw nothing; `doubled` decides whether x, y or both step toward the end.
  while (x != x2 || y != y2) {
    points.push_back({x, y});
    int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y += stepY;
    }
  }
  if (points.empty()) {
    return;
  }
  UseShapeColour(colour);
  SDL_RenderDrawPoints(state.renderer, points.data(), static_cast<int>(points.size()));
}

}  // namespace kit
