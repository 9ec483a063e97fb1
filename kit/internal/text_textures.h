// The textures of strings already drawn with one font, so a frame that draws the same labels as
// the last one renders nothing anew.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "kit/kit.h"

namespace kit {

// A string not drawn for this many frames is freed when a new one is added, so texts that change
// (a name being typed) do not pile up; no font keeps more than kMaxTextTextures.
constexpr Uint32 kTextTextureFrames = 8;
constexpr size_t kMaxTextTextures = 256;

class TextTextures {
 public:
  TextTextures() = default;
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;
  ~TextTextures();

  // The texture kept for `text` in `colour`, marked as drawn this frame; nullptr if none.
  SDL_Texture* Find(Colour colour, std::string_view text);
  // Keeps `texture` (now owned here) for `text` in `colour`.
  void Add(Colour colour, std::string_view text, SDL_Texture* texture);
  size_t Count() const { return entries_.size(); }

 private:
  using Key = std::pair<Colour, std::string>;
  using KeyView = std::pair<Colour, std::string_view>;
  // Lookups by a view of the text, so a string found costs no allocation.
  struct KeyLess {
    using is_transparent = void;
    static KeyView View(const Key& key) { return {key.first, key.second}; }
    static const KeyView& View(const KeyView& key) { return key; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return View(a) < View(b);
    }
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    Uint32 lastFrame = 0;
  };
  using Entries = std::map<Key, Entry, KeyLess>;

  void Erase(Entries::iterator entry);
  void DropStale();

  Entries entries_;
};

}  // namespace kit
