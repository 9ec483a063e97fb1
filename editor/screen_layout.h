// The creator's window in window pixels: the command column at the left edge, the 800x600
// editing area right of it, and the edit panel below that.
#pragma once
#include "frame/input_state.h"

namespace editor {

constexpr int kCreatorScreenWidth = 1024;
constexpr int kCreatorScreenHeight = 768;
constexpr int kCommandColumnWidth = 224;
constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

constexpr frame::HitArea kMenuArea{0, 0, kCommandColumnWidth, kCreatorScreenHeight};
constexpr frame::HitArea kCanvas{kCommandColumnWidth, 0, kCommandColumnWidth + kCanvasWidth,
                                 kCanvasHeight};
constexpr frame::HitArea kEditPanelArea{kCanvas.x1, kCanvas.y2, kCreatorScreenWidth,
                                        kCreatorScreenHeight};
// A newly loaded picture is centred here.
constexpr int kCanvasCentreX = (kCanvas.x1 + kCanvas.x2) / 2;
constexpr int kCanvasCentreY = (kCanvas.y1 + kCanvas.y2) / 2;

}  // namespace editor
