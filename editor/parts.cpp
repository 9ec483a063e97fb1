/*
 * Loads and releases the kit resources behind each stage part. Pictures and sounds go through one
 * loader that refuses paths too long for the saved fields and reports each failure; a constructor
 * then sets loadFailed and returns early, or records the path and marks the project changed.
 * Destructors give back only handles that loaded, so a failed part can be destroyed like any
 * other.
 */
#include "editor/parts.h"

#include "editor/dragging.h"
#include "editor/screen_layout.h"
#include "frame/app_state.h"
#include "frame/error_report.h"
#include "kit/kit.h"
#include "system/paths.h"
#include "system/text.h"

namespace editor {
namespace {

// The kit's handle for the file, or kNoHandle after the read-error box. The work file and the
// export keep every path in a 256-byte Shift-JIS field: a path that does not fit is refused as
// an unreadable file is, so that whatever loads can be saved.
template <typename Load>
int32_t LoadOrReport(const std::string& path, Load load) {
  // A path that would not fit never reaches the kit, so it fails and is reported as a missing file
  // would be.
  int32_t handle = sys::FitsTextField(path) ? load(path.c_str()) : kNoHandle;
  if (handle == kNoHandle) {
    frame::ShowFileReadError(path);
  }
  return handle;
}

int32_t LoadPicture(const std::string& path) {
  return LoadOrReport(path, [](const char* file) { return kit::LoadPicture(file); });
}

void UnloadPicture(int32_t picture) {
  if (picture != kNoHandle) {
    kit::UnloadPicture(picture);
  }
}

}  // namespace

void MarkModified() {
  frame::AppState::Instance().modified = 1;
}

std::string GetPath(const PartSource& part) {
  return part.path;
}

CanvasPicture::CanvasPicture(const std::string& path)
    : picture(LoadPicture(path)), selectionColour(kit::GetColour(255, 255, 255)) {
  // On failure the picture keeps no path, size or position, and the project is not marked changed.
  if (picture == kNoHandle) {
    loadFailed = 1;
    return;
  }
  this->path = path;
  kit::GetPictureSize(picture, &width, &height);
  // Integer halves centre the picture: a 200 by 100 picture gets x = kCanvasCentreX - 100 and y =
  // kCanvasCentreY - 50; an odd size rounds its half down.
  x = kCanvasCentreX - width / 2;
  y = kCanvasCentreY - height / 2;
  MarkModified();
}

// Leaves picture at kNoHandle, so the destructor skips the unload.
CanvasPicture::CanvasPicture() : selectionColour(kit::GetColour(255, 255, 255)) {}

CanvasPicture::~CanvasPicture() {
  UnloadPicture(picture);
}

Figure::Figure(const std::string& path) : CanvasPicture(path) {}

void Figure::Drag() {
  // The frame's move is kept for callers to read after Drag returns.
  CanvasMove move = DragOnCanvas(*this);
  moveX = move.x;
  moveY = move.y;
}

Background::Background(const std::string& path) : picture(LoadPicture(path)) {
  if (picture == kNoHandle) {
    loadFailed = 1;
    return;
  }
  this->path = path;
  MarkModified();
}

Background::~Background() {
  UnloadPicture(picture);
}

Bgm::Bgm(const std::string& path)
    : sound(LoadOrReport(path, [](const char* file) { return kit::LoadSound(file); })) {
  if (sound == kNoHandle) {
    loadFailed = 1;
    return;
  }
  this->path = path;
  // Only a sound that loaded is named after its file title.
  name = sys::FileTitle(path);
  MarkModified();
}

Bgm::~Bgm() {
  if (sound != kNoHandle) {
    kit::UnloadSound(sound);
  }
}

Item::Item(const std::string& path) : CanvasPicture(path) {
  // A failed item keeps an empty name.
  if (loadFailed == 0) {
    name = sys::FileTitle(path);
  }
}

Item::~Item() {
  MarkModified();
}

void Item::SetName(const std::string& text) {
  name = text;
  // Every call marks the project changed.
  MarkModified();  // also when the name is unchanged
}

void Item::Drag() {
  if (visible == 1) {
    DragOnCanvas(*this);
  }
}

FashionItem::FashionItem(const std::string& path, FashionCategory category)
    : Item(path), category(category) {}

Face::Face() : isDefault(1) {
  // The default face's path and name are fixed strings and it loads no picture, so picture stays
  // kNoHandle.
  path = kDefaultFacePath;
  name = kDefaultFaceName;
}

Face::Face(const std::string& path) : Item(path) {}

void Face::Drag() {
  // Other faces follow Item's rule and skip the drag while hidden.
  if (isDefault == 0) {
    Item::Drag();
  }
}

Word::Word(const std::string& path) : Item(path) {}

}  // namespace editor
