// The three strips over the top of the canvas: one box per fashion item, face or word of the
// current stage, the name of the hovered or selected one above them. Shown, and answering
// clicks, only while the overlay is on; they keep no state.
#pragma once
#include <cstdint>
#include <string>

namespace editor {

struct FashionStrip {
  // True in the frame in which a click on box `index` completes.
  static bool IsBoxClicked(int index);
  static void DrawFrame();
  // True when the mouse is over the box.
  static bool DrawBox(int index, bool visible, bool selected, int32_t category);
  static void DrawName(const std::string& name, int32_t category);
};

struct FaceStrip {
  static bool IsBoxClicked(int index);
  static void DrawFrame();
  static bool DrawBox(int index, bool visible, bool selected);
  static void DrawName(const std::string& name);
};

struct WordStrip {
  static bool IsBoxClicked(int index);
  static void DrawFrame();
  static bool DrawBox(int index, bool visible, bool selected);
  static void DrawName(const std::string& name);
};

}  // namespace editor
