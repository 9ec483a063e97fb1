// The text of a single-line key input and its cursor, with the limits the record fields need.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

struct EditLimits {
  int maxBytes = 0;  // measured in Shift-JIS, the form the text takes on disk
  bool singleByteOnly = false;
  bool numbersOnly = false;
};

class EditBuffer {
 public:
  explicit EditBuffer(const EditLimits& limits) : limits_(limits) {}

  // Replaces the text with what of `utf8` the limits let in; the cursor goes to the end.
  void SetText(std::string_view utf8);
  // Inserts at the cursor each character that Shift-JIS holds as itself (not as a look-alike
  // that would come back instead) and that still fits.
  void Insert(std::string_view utf8);
  void Backspace();
  void Delete();
  void Left();
  void Right();
  void Home();
  void End();

  const std::string& Text() const { return text_; }
  size_t Cursor() const { return cursor_; }  // a byte offset into Text()

 private:
  bool Accepts(std::string_view character) const;

  EditLimits limits_;
  std::string text_;
  size_t cursor_ = 0;
};

}  // namespace kit
