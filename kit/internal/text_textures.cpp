/*
 * Caches one owned texture per colour and text pair, each stamped with the frame it was last found
 * or added in. Find refreshes the stamp. Add first frees entries unused for more than
 * kTextTextureFrames frames and then, at the cap, the least recently used one.
 */
#include "kit/internal/text_textures.h"

#include <iterator>

#include "kit/internal/state.h"

namespace kit {

TextTextures::~TextTextures() {
  // Once the kit has ended, its renderer took the textures with it, or the display was lost
  // and the process is ending.
  if (!State().running) {
    return;
  }
  for (auto& [key, entry] : entries_) {
    SDL_DestroyTexture(entry.texture);
  }
}

SDL_Texture* TextTextures::Find(Colour colour, std::string_view text) {
  auto found = entries_.find(KeyView{colour, text});
  if (found == entries_.end()) {
    return nullptr;
  }
  found->second.lastFrame = State().frames;
  return found->second.texture;
}

void TextTextures::Add(Colour colour, std::string_view text, SDL_Texture* texture) {
  DropStale();
  entries_.emplace(Key{colour, std::string(text)}, Entry{texture, State().frames});
}

void TextTextures::Erase(Entries::iterator entry) {
  SDL_DestroyTexture(entry->second.texture);
  entries_.erase(entry);
}

void TextTextures::DropStale() {
  const Uint32 now = State().frames;
  auto oldest = entries_.end();
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    // Unsigned subtraction stays right when the frame counter wraps; with now at 20, a stamp of 11
    // gives 9 and is freed, while 12 gives 8 and is kept.
    if (now - entry->second.lastFrame > kTextTextureFrames) {
      // The iterator moves on before its entry is erased, so the loop never steps from an erased
      // entry.
      Erase(entry++);
      continue;
    }
    if (oldest == entries_.end() || entry->second.lastFrame < oldest->second.lastFrame) {
      oldest = entry;
    }
    ++entry;
  }
  if (entries_.size() >= kMaxTextTextures) {
    Erase(oldest);
  }
}

}  // namespace kit
