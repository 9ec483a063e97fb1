#include "editor/item_strips.h"

#include "editor/overlay.h"
#include "frame/overlay_panels.h"

namespace editor {
namespace {

using frame::Strip;

bool IsBoxClicked(Strip strip, int index) {
  return IsOverlayShown() && frame::IsStripBoxClicked(kOverlayOrigin, strip, index);
}

void DrawFrame(Strip strip) {
  if (IsOverlayShown()) {
    frame::DrawStripFrame(kOverlayOrigin, strip);
  }
}

// A shown part has a double frame, the selected one a filled centre.
bool DrawBox(Strip strip, int index, bool visible, bool selected,
             const frame::StripColours& colours) {
  return IsOverlayShown() &&
         frame::DrawStripBox(kOverlayOrigin, strip, index, colours, visible, selected);
}

void DrawName(Strip strip, const std::string& name, kit::Colour colour) {
  if (IsOverlayShown()) {
    frame::DrawStripName(kOverlayOrigin, strip, name.c_str(), colour);
  }
}

}  // namespace

bool FashionStrip::IsBoxClicked(int index) {
  return editor::IsBoxClicked(Strip::Fashion, index);
}
void FashionStrip::DrawFrame() {
  editor::DrawFrame(Strip::Fashion);
}
bool FashionStrip::DrawBox(int index, bool visible, bool selected, int32_t category) {
  return editor::DrawBox(Strip::Fashion, index, visible, selected,
                         frame::FashionCategoryColours(category));
}
void FashionStrip::DrawName(const std::string& name, int32_t category) {
  editor::DrawName(Strip::Fashion, name, frame::FashionCategoryColours(category).ink);
}

bool FaceStrip::IsBoxClicked(int index) {
  return editor::IsBoxClicked(Strip::Face, index);
}
void FaceStrip::DrawFrame() {
  editor::DrawFrame(Strip::Face);
}
bool FaceStrip::DrawBox(int index, bool visible, bool selected) {
  return editor::DrawBox(Strip::Face, index, visible, selected, frame::PlainStripColours());
}
void FaceStrip::DrawName(const std::string& name) {
  editor::DrawName(Strip::Face, name, frame::PlainStripColours().ink);
}

bool WordStrip::IsBoxClicked(int index) {
  return editor::IsBoxClicked(Strip::Word, index);
}
void WordStrip::DrawFrame() {
  editor::DrawFrame(Strip::Word);
}
bool WordStrip::DrawBox(int index, bool visible, bool selected) {
  return editor::DrawBox(Strip::Word, index, visible, selected, frame::PlainStripColours());
}
void WordStrip::DrawName(const std::string& name) {
  editor::DrawName(Strip::Word, name, frame::PlainStripColours().ink);
}

}  // namespace editor
