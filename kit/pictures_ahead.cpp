#include "kit/internal/pictures_ahead.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "kit/internal/decoding/picture_decoding.h"
#include "kit/internal/state.h"

namespace kit {
namespace {

// Decodes held per thread before the caller takes them. The caller takes them in order, so one
// slow decode at the head stops the others once they are this far ahead. A decode becomes the
// picture itself, so what is held is memory the open keeps anyway; at fewer the threads stood
// waiting for the caller in every stage of a package.
constexpr size_t kHeldPerThread = 32;

enum class AheadState { Waiting, Decoding, Done, Taken };

struct AheadPicture {
  std::string path;
  AheadState state = AheadState::Waiting;
  SDL_Surface* pixels = nullptr;
  std::exception_ptr thrown;  // by the stream set: it reaches the caller as from its own decode
};

// The fields below `lock` change under it. The threads are made for the first list and kept for
// the later ones: making one takes longer than decoding a small picture, and a stage copy lists
// only some fifty.
struct Ahead {
  int threadCount = -1;     // negative: one per processor
  int threadsMayMake = -1;  // how many more threads may be made before one is refused; negative: any
  std::vector<std::thread> threads;
  std::mutex lock;
  std::condition_variable changed;
  std::vector<AheadPicture> pictures;
  Colour colourKey = 0;
  size_t next = 0;          // the first picture that no thread has started
  size_t firstUntaken = 0;  // every picture before it is taken
  size_t held = 0;          // how far past firstUntaken the threads may go
  int decoding = 0;         // threads between taking a picture and handing in its decode
  bool dropping = false;    // no thread starts another picture of the list
  bool ending = false;      // the threads end, to be made again in another number
};

// Never destroyed, as the picture table: a program may end with a list still held.
Ahead& TheAhead() {
  static auto* ahead = new Ahead;
  return *ahead;
}

bool MayStart(const Ahead& ahead) {
  return !ahead.dropping && ahead.next < ahead.pictures.size() && ahead.next < ahead.firstUntaken + ahead.held;
}

void DecodeInTurn(Ahead& ahead) {
  std::unique_lock<std::mutex> hold(ahead.lock);
  while (true) {
    ahead.changed.wait(hold, [&] { return ahead.ending || MayStart(ahead); });
    if (ahead.ending) {
      return;
    }
    AheadPicture& picture = ahead.pictures[ahead.next++];
    if (picture.state != AheadState::Waiting) {
      continue;  // taken out of turn: the caller decodes it itself
    }
    picture.state = AheadState::Decoding;
    ++ahead.decoding;
    hold.unlock();
    SDL_Surface* pixels = nullptr;
    std::exception_ptr thrown;
    try {
      pixels = DecodePicture(picture.path.c_str(), ahead.colourKey);
    } catch (...) {
      thrown = std::current_exception();
    }
    hold.lock();
    picture.pixels = pixels;
    picture.thrown = thrown;
    picture.state = AheadState::Done;
    --ahead.decoding;
    ahead.changed.notify_all();
  }
}

void EndThreads(Ahead& ahead) {
  {
    std::lock_guard<std::mutex> hold(ahead.lock);
    ahead.ending = true;
    ahead.changed.notify_all();
  }
  for (std::thread& thread : ahead.threads) {
    thread.join();
  }
  ahead.threads.clear();
  std::lock_guard<std::mutex> hold(ahead.lock);
  ahead.ending = false;
}

// Call under the lock.
void MarkTaken(Ahead& ahead, AheadPicture& picture) {
  picture.state = AheadState::Taken;
  while (ahead.firstUntaken < ahead.pictures.size() &&
         ahead.pictures[ahead.firstUntaken].state == AheadState::Taken) {
    ++ahead.firstUntaken;
  }
  ahead.changed.notify_all();
}

int ThreadsToStart(const Ahead& ahead) {
  if (ahead.threadCount >= 0) {
    return ahead.threadCount;
  }
  const unsigned processors = std::thread::hardware_concurrency();
  return processors > 0 ? static_cast<int>(processors) : 1;
}

// Call under the lock. False when the system refuses another thread (no memory for its stack
// or record): the decoding goes on with the threads there are.
bool MakeThread(Ahead& ahead) {
  try {
    if (ahead.threadsMayMake == 0) {
      throw std::system_error(EAGAIN, std::generic_category());
    }
    ahead.threads.emplace_back([&ahead] {
      DecodeInTurn(ahead);
      // SDL frees what it keeps per thread (its error text) by itself only for threads of its own.
      SDL_TLSCleanup();
    });
  } catch (const std::exception&) {  // std::system_error, or std::bad_alloc for the thread's record
    return false;
  }
  if (ahead.threadsMayMake > 0) {
    --ahead.threadsMayMake;
  }
  return true;
}

}  // namespace

void DecodePicturesAhead(const std::vector<std::string>& paths) {
  DropPicturesAhead();
  Ahead& ahead = TheAhead();
  const auto threads = static_cast<size_t>(ThreadsToStart(ahead));
  if (ahead.threads.size() > threads) {
    EndThreads(ahead);
  }
  if (threads == 0 || paths.empty() || !State().running) {
    return;
  }
  std::vector<AheadPicture> pictures(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    pictures[i].path = paths[i];
  }
  std::lock_guard<std::mutex> hold(ahead.lock);
  // Made under the lock: a thread that decodes takes the memory map's lock for its page faults,
  // which the making of the next thread's stack then waits for (up to 5 ms a thread). Fewer
  // than asked for after a refusal: a later list tries the missing ones again.
  while (ahead.threads.size() < threads && MakeThread(ahead)) {
  }
  if (ahead.threads.empty()) {
    return;  // LoadPicture decodes every picture itself
  }
  ahead.pictures = std::move(pictures);
  ahead.colourKey = State().settings.colourKey;
  ahead.held = kHeldPerThread * ahead.threads.size();
  ahead.changed.notify_all();
}

void DropPicturesAhead() {
  Ahead& ahead = TheAhead();
  std::unique_lock<std::mutex> hold(ahead.lock);
  ahead.dropping = true;
  ahead.changed.wait(hold, [&] { return ahead.decoding == 0; });
  for (AheadPicture& picture : ahead.pictures) {
    FreePixels(picture.pixels);
  }
  ahead.pictures.clear();
  ahead.next = 0;
  ahead.firstUntaken = 0;
  ahead.dropping = false;
}

bool TakePictureAhead(const char* path, Colour colourKey, SDL_Surface** pixels) {
  Ahead& ahead = TheAhead();
  std::unique_lock<std::mutex> hold(ahead.lock);
  size_t index = ahead.firstUntaken;
  while (index < ahead.pictures.size() &&
         (ahead.pictures[index].state == AheadState::Taken || ahead.pictures[index].path != path)) {
    ++index;
  }
  if (index == ahead.pictures.size()) {
    return false;
  }
  AheadPicture& picture = ahead.pictures[index];
  // A picture past the held ones waits for the caller to take those before it: taken out of
  // turn, the caller decodes it now.
  if (picture.state == AheadState::Waiting && index >= ahead.firstUntaken + ahead.held) {
    MarkTaken(ahead, picture);
    return false;
  }
  ahead.changed.wait(hold, [&] { return picture.state == AheadState::Done; });
  SDL_Surface* decoded = picture.pixels;
  picture.pixels = nullptr;
  MarkTaken(ahead, picture);
  if (picture.thrown) {
    std::rethrow_exception(picture.thrown);
  }
  if (colourKey != ahead.colourKey) {
    FreePixels(decoded);
    return false;
  }
  *pixels = decoded;
  return true;
}

int& DecodeAheadThreads() { return TheAhead().threadCount; }
int& DecodeThreadsMayMake() { return TheAhead().threadsMayMake; }
}  // namespace kit
