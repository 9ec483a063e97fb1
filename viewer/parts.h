// The parts of a viewer stage. Each owns the kit handle it loaded and releases it when it
// is destroyed; nothing in them keeps a path, and only the visible flags change after loading.
#pragma once
#include <cstdint>
#include <string>

namespace viewer {

constexpr int32_t kNoHandle = -1;

// A part drawn from a picture. A failed load shows the read-error box and sets `loadFailed`;
// the loader that made the part then discards it.
struct PicturePart {
  explicit PicturePart(const std::string& path);
  ~PicturePart();
  PicturePart(const PicturePart&) = delete;
  PicturePart& operator=(const PicturePart&) = delete;

  uint8_t loadFailed = 0;
  int32_t picture = kNoHandle;

 protected:
  PicturePart() = default;  // a part without a picture: the default face
};

struct Figure : PicturePart {
  Figure(const std::string& path, int32_t x, int32_t y);
  int32_t x = 0;
  int32_t y = 0;
};

struct Background : PicturePart {
  using PicturePart::PicturePart;
};

struct FashionItem : PicturePart {
  FashionItem(const std::string& path, int32_t category, const std::string& name, int32_t x, int32_t y,
              uint8_t visible);
  std::string GetName() const { return name; }

  int32_t category = 0;  // FashionCategory; other values only change the strip's colours
  std::string name;
  int32_t x = 0;
  int32_t y = 0;
  uint8_t visible = 0;  // 1: worn
};

struct Face : PicturePart {
  Face(const std::string& path, const std::string& name, int32_t x, int32_t y);
  // The default face: the figure without an expression; no picture, at (0, 0).
  explicit Face(const std::string& name);
  std::string GetName() const { return name; }

  uint8_t isDefault = 0;
  std::string name;
  int32_t x = 0;
  int32_t y = 0;
};

struct Word : PicturePart {
  Word(const std::string& path, const std::string& name, int32_t x, int32_t y, uint8_t visible);

  std::string name;
  int32_t x = 0;
  int32_t y = 0;
  uint8_t visible = 0;  // 1: shown
};

// Music streams from its file (its package entry) while it plays.
struct Bgm {
  explicit Bgm(const std::string& path);
  ~Bgm();
  Bgm(const Bgm&) = delete;
  Bgm& operator=(const Bgm&) = delete;

  uint8_t loadFailed = 0;
  int32_t sound = kNoHandle;
};

}  // namespace viewer
