// The creator's OK / Cancel box, drawn over its screen while a command waits for the
// author. It does not block: its owner decides when it shows, hit-tests it and draws it.
#pragma once
#include <cstdint>
#include <string>

#include "frame/button.h"
#include "kit/kit.h"

namespace frame {

constexpr int kConfirmOk = 0;
constexpr int kConfirmCancel = 1;
constexpr int kConfirmNone = -1;

struct ConfirmDialog {
  // (x, y): the box's top left on the owner's screen.
  ConfirmDialog(const std::string& title, int x, int y);

  // kConfirmOk, kConfirmCancel or kConfirmNone for this frame; "OK" is tested first.
  int32_t HitTest();
  // The message is drawn as it is: neither wrapped nor clipped by the box.
  void Draw(const std::string& message) const;

  int32_t x;
  int32_t y;
  static constexpr int32_t width = 400;
  static constexpr int32_t height = 120;
  std::string title;
  kit::Colour fillColour;
  kit::Colour lineColour;
  Button okButton;
  Button cancelButton;
};

}  // namespace frame
