// What the parts of the kit share: the start-up settings, the window and the drawing state.
#pragma once
#include <SDL.h>

#include <string>

#include "kit/kit.h"

namespace kit {

constexpr int kDefaultScreenWidth = 640;
constexpr int kDefaultScreenHeight = 480;

struct Settings {
  std::string title;
  int width = kDefaultScreenWidth;
  int height = kDefaultScreenHeight;
  bool windowed = true;
  bool refuseSecondInstance = false;
  bool logOn = true;
  bool hasDrawArea = false;
  SDL_Rect drawArea = {0, 0, 0, 0};
  Colour colourKey = 0;
  bool keyInputCursorBlink = false;
};

struct KitState {
  Settings settings;
  bool running = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* backBuffer = nullptr;  // the renderer draws into it; pictures are blitted onto it
  BlendMode blendMode = BlendMode::None;
  Uint8 blendAlpha = kOpaqueAlpha;
  Uint32 frames = 0;  // back buffers presented, the age of cached text textures
};

KitState& State();

// Gives the renderer the draw area as its clip rectangle.
void ClipToDrawArea();

// The alpha that SetBlendMode gives to everything drawn now: opaque while blending is off.
Uint8 DrawAlpha();
// Sets the renderer's colour and blend mode for a box or line in `colour`.
void UseShapeColour(Colour colour);
// Copies a texture to (x, y) at its own size. With blendByPixelAlpha off and no blend alpha set it
// is copied as it is; any blending also follows the texture's alpha channel.
void CopyTexture(SDL_Texture* texture, int x, int y, bool blendByPixelAlpha);
// The same for pixels kept in memory, blitted onto the back buffer after what is drawn before.
void CopyPixels(SDL_Surface* pixels, int x, int y, bool blendByPixelAlpha);

Uint8 RedOf(Colour colour);
Uint8 GreenOf(Colour colour);
Uint8 BlueOf(Colour colour);

}  // namespace kit
