/*
 * Defines the viewer parts' constructors and destructors. Each picture or sound part sends the
 * kit's load result through Loaded, which shows the read-error box and sets loadFailed on failure.
 * A destructor releases a handle only if it was loaded.
 */
#include "viewer/parts.h"

#include "frame/error_report.h"
#include "kit/kit.h"

namespace viewer {
namespace {

// The handle, or kNoHandle after the read-error box, with `loadFailed` set.
int32_t Loaded(int32_t handle, const std::string& path, uint8_t& loadFailed) {
  // kNoHandle is what these kit loads return on failure.
  if (handle == kNoHandle) {
    frame::ShowFileReadError(path);
    loadFailed = 1;
  }
  return handle;
}

}  // namespace

// loadFailed is declared before picture, so its default of 0 is set first and Loaded may then set
// it to 1.
PicturePart::PicturePart(const std::string& path)
    : picture(Loaded(kit::LoadPicture(path.c_str()), path, loadFailed)) {}

PicturePart::~PicturePart() {
  if (picture != kNoHandle) {
    kit::UnloadPicture(picture);
  }
}

Figure::Figure(const std::string& path, int32_t x, int32_t y) : PicturePart(path), x(x), y(y) {}

FashionItem::FashionItem(const std::string& path, int32_t category, const std::string& name, int32_t x,
                         int32_t y, uint8_t visible)
    : PicturePart(path), category(category), name(name), x(x), y(y), visible(visible) {}

Face::Face(const std::string& path, const std::string& name, int32_t x, int32_t y)
    : PicturePart(path), name(name), x(x), y(y) {}

// Leaves picture at kNoHandle, so the destructor unloads nothing.
Face::Face(const std::string& name) : isDefault(1), name(name) {}

Word::Word(const std::string& path, const std::string& name, int32_t x, int32_t y, uint8_t visible)
    : PicturePart(path), name(name), x(x), y(y), visible(visible) {}

// Same order as PicturePart: loadFailed is set up before sound, so Loaded's write to it is kept.
Bgm::Bgm(const std::string& path)
    : sound(Loaded(kit::LoadSound(path.c_str()), path, loadFailed)) {}

Bgm::~Bgm() {
  if (sound != kNoHandle) {
    kit::UnloadSound(sound);
  }
}

}  // namespace viewer
