/*
 * Adapts the kit's stream table to SDL_RWops. OpenRwStream opens the file through the current set
 * and keeps a heap RwStream in the context's data1, which StreamOf gets back in each callback.
 * Reads note when they find nothing, for RanDry. Writes are refused. RwClose closes the file, then
 * deletes the RwStream and frees the context.
 */
#include "kit/internal/rw_stream.h"

#include "kit/kit.h"

namespace kit {
namespace {

constexpr int kUseCache = 0;
constexpr int kBlockRead = 1;
constexpr int kAsync = 0;

// The set is kept from the open: a file is closed by the set that opened it even when another
// set has been installed since.
struct RwStream {
  StreamFunctions set;
  StreamHandle handle;
  bool ranDry = false;
};

RwStream& StreamOf(SDL_RWops* context) {
  return *static_cast<RwStream*>(context->hidden.unknown.data1);
}

// SDL wants the new position back; SDL_SetError returns -1 on failure.
Sint64 RwSeek(SDL_RWops* context, Sint64 offset, int whence) {
  RwStream& stream = StreamOf(context);
  if (stream.set.Seek(stream.handle, offset, whence) != 0) {
    return SDL_SetError("seek failed");
  }
  return stream.set.Tell(stream.handle);
}

// The size is found by seeking to the end and back to where the stream was.
Sint64 RwSize(SDL_RWops* context) {
  RwStream& stream = StreamOf(context);
  int64_t here = stream.set.Tell(stream.handle);
  if (here < 0 || stream.set.Seek(stream.handle, 0, kSeekEnd) != 0) {
    return -1;
  }
  int64_t size = stream.set.Tell(stream.handle);
  stream.set.Seek(stream.handle, here, kSeekSet);
  return size;
}

size_t RwRead(SDL_RWops* context, void* buffer, size_t size, size_t count) {
  RwStream& stream = StreamOf(context);
  size_t read = stream.set.Read(buffer, size, count, stream.handle);
  // A failed read is reported to SDL as nothing read.
  if (read == kReadFailed) {
    read = 0;
  }
  // Once set, ranDry stays set for the life of the stream.
  if (read == 0 && size > 0 && count > 0) {
    stream.ranDry = true;
  }
  return read;
}

size_t RwWrite(SDL_RWops* /*context*/, const void* /*buffer*/, size_t /*size*/, size_t /*count*/) {
  SDL_SetError("read-only stream");
  return 0;
}

int RwClose(SDL_RWops* context) {
  RwStream* stream = &StreamOf(context);
  int result = stream->set.Close(stream->handle);
  delete stream;
  SDL_FreeRW(context);
  return result == 0 ? 0 : -1;
}

}  // namespace

SDL_RWops* OpenRwStream(const char* path) {
  const StreamFunctions& set = CurrentStreamFunctions();
  StreamHandle handle = set.Open(path, kUseCache, kBlockRead, kAsync);
  // A handle of 0 means the open failed.
  if (handle == 0) {
    return nullptr;
  }
  SDL_RWops* context = SDL_AllocRW();
  if (context == nullptr) {
    // The file is closed here, as no context will own it.
    set.Close(handle);
    return nullptr;
  }
  context->type = SDL_RWOPS_UNKNOWN;
  context->size = RwSize;
  context->seek = RwSeek;
  context->read = RwRead;
  context->write = RwWrite;
  context->close = RwClose;
  context->hidden.unknown.data1 = new RwStream{set, handle};
  return context;
}

bool RanDry(SDL_RWops* stream) {
  return StreamOf(stream).ranDry;
}

}  // namespace kit
