// The parts of a stage: figure, background, music, fashion items, faces and words. Each owns
// the kit handle it loaded and gives it back when it goes. A part whose file fails to load is
// reported, marked `loadFailed` and discarded by whoever built it.
#pragma once
#include <cstdint>
#include <string>

#include "frame/input_state.h"
#include "kit/kit.h"
#include "package/canvas_position.h"
#include "package/record_fields.h"

namespace editor {

constexpr int kNoHandle = -1;
constexpr const char* kDefaultFaceName = "デフォルト";
constexpr const char* kDefaultFacePath = "none";

// Marks the project changed; the window title shows it from the next frame.
void MarkModified();

// What every part begins with: whether its file failed to load and the path it came from.
struct PartSource {
  PartSource() = default;
  PartSource(const PartSource&) = delete;  // the kit handle has one owner
  PartSource& operator=(const PartSource&) = delete;

  uint8_t loadFailed = 0;
  std::string path;  // as chosen; empty when the load failed
};

std::string GetPath(const PartSource& part);

// A picture the author places on the canvas, in window pixels, and drags with the mouse.
struct CanvasPicture : PartSource {
  int32_t picture = kNoHandle;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint8_t dragging = 0;
  int32_t lastMouseX = 0;  // where the mouse was at the last drag step; 0 while idle
  int32_t lastMouseY = 0;
  kit::Colour selectionColour;  // of the last selection frame drawn around it

  // The picture's rectangle; the far edges stop at the end of the 32-bit range.
  frame::HitArea Area() const {
    return {x, y, package::ShiftedPosition(x, width), package::ShiftedPosition(y, height)};
  }
  // Never held to the canvas; only to the range that the files hold.
  void MoveBy(int32_t dx, int32_t dy) {
    x = package::ShiftedPosition(x, dx);
    y = package::ShiftedPosition(y, dy);
  }

 protected:
  // Loads the picture centred on the canvas; a failure is reported and sets `loadFailed`.
  explicit CanvasPicture(const std::string& path);
  CanvasPicture();  // no picture
  ~CanvasPicture();
};

struct Figure : CanvasPicture {
  explicit Figure(const std::string& path);

  // One frame of the canvas drag; sets `moveX`, `moveY`.
  void Drag();
  void Draw(bool framed);

  int32_t moveX = 0;  // how far the figure moved in this frame
  int32_t moveY = 0;
};

struct Background : PartSource {
  explicit Background(const std::string& path);
  ~Background();

  int32_t picture = kNoHandle;
};

struct Bgm : PartSource {
  explicit Bgm(const std::string& path);
  ~Bgm();  // deleting the sound also silences it

  std::string GetName() const { return name; }

  int32_t sound = kNoHandle;
  std::string name;  // the file title
};

// What fashion items, faces and words share: a name the author edits and a visibility.
struct Item : CanvasPicture {
  ~Item();  // every release of an item changes the project, a failed one included

  std::string GetName() const { return name; }
  void SetName(const std::string& text);
  // One frame of the canvas drag; a hidden item takes no part.
  void Drag();

  std::string name;
  uint8_t visible = 1;

 protected:
  explicit Item(const std::string& path);
  Item() = default;
};

using package::FashionCategory;

struct FashionItem : Item {
  FashionItem(const std::string& path, FashionCategory category);

  FashionCategory category;
};

struct Face : Item {
  // The default face: the figure's own face, with no picture; never drawn, never dragged.
  Face();
  explicit Face(const std::string& path);

  void Drag();

  uint8_t isDefault = 0;
};

struct Word : Item {
  explicit Word(const std::string& path);
};

}  // namespace editor
