#include "editor/item_strips.h"

namespace editor {

// Left empty until the creator's screen brings the strips.
bool FashionStrip::IsBoxClicked(int /*index*/) { return false; }
void FashionStrip::DrawFrame() {}
bool FashionStrip::DrawBox(int /*index*/, bool /*visible*/, bool /*selected*/, int32_t /*category*/) {
  return false;
}
void FashionStrip::DrawName(const std::string& /*name*/, int32_t /*category*/) {}

bool FaceStrip::IsBoxClicked(int /*index*/) { return false; }
void FaceStrip::DrawFrame() {}
bool FaceStrip::DrawBox(int /*index*/, bool /*visible*/, bool /*selected*/) { return false; }
void FaceStrip::DrawName(const std::string& /*name*/) {}

bool WordStrip::IsBoxClicked(int /*index*/) { return false; }
void WordStrip::DrawFrame() {}
bool WordStrip::DrawBox(int /*index*/, bool /*visible*/, bool /*selected*/) { return false; }
void WordStrip::DrawName(const std::string& /*name*/) {}

}  // namespace editor
