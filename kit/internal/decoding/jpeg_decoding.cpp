#include "kit/internal/decoding/jpeg_decoding.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h uses FILE without including it

#include <jpeglib.h>
#include <jerror.h>

#include "kit/internal/decoding/picture_decoding.h"

namespace kit {
namespace {

constexpr size_t kBufferSize = 4096;
constexpr int kWarning = -1;  // the message level of warnings; above it, trace chatter
// The warnings that tell of damaged pixel data; libjpeg would go on with the rest made up.
constexpr int kDamageWarnings[] = {JWRN_HIT_MARKER, JWRN_HUFF_BAD_CODE, JWRN_ARITH_BAD_CODE, JWRN_MUST_RESYNC,
                                   JWRN_JPEG_EOF};

struct Source {
  jpeg_source_mgr manager;
  SDL_RWops* stream;
  JOCTET buffer[kBufferSize];
};

struct Failure {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

// libjpeg's own handlers print to stderr and exit the process.
[[noreturn]] void Fail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1);
}

void FailOnDamage(j_common_ptr info, int level) {
  if (level != kWarning) {
    return;
  }
  for (int code : kDamageWarnings) {
    if (info->err->msg_code == code) {
      Fail(info);
    }
  }
}

void StartSource(j_decompress_ptr /*info*/) {}
void EndSource(j_decompress_ptr /*info*/) {}

boolean FillInput(j_decompress_ptr info) {
  auto* source = reinterpret_cast<Source*>(info->src);
  const size_t read = SDL_RWread(source->stream, source->buffer, 1, kBufferSize);
  if (read == 0) {
    Fail(reinterpret_cast<j_common_ptr>(info));
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = read;
  return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
  if (count <= 0) {
    return;
  }
  jpeg_source_mgr& manager = *info->src;
  size_t left = static_cast<size_t>(count);
  while (left > manager.bytes_in_buffer) {
    left -= manager.bytes_in_buffer;
    FillInput(info);
  }
  manager.next_input_byte += left;
  manager.bytes_in_buffer -= left;
}

void UseStream(jpeg_decompress_struct* info, Source* source, SDL_RWops* stream) {
  source->manager.init_source = StartSource;
  source->manager.fill_input_buffer = FillInput;
  source->manager.skip_input_data = SkipInput;
  source->manager.resync_to_restart = jpeg_resync_to_restart;
  source->manager.term_source = EndSource;
  source->manager.bytes_in_buffer = 0;
  source->manager.next_input_byte = nullptr;
  source->stream = stream;
  info->src = &source->manager;
}

// setjmp lives in a function of its own that keeps no objects with destructors. The surface is
// handed out as soon as it exists, so that a failure after it still frees it.
bool Decode(jpeg_decompress_struct* info, Failure* failure, Source* source, SDL_RWops* stream,
            SDL_Surface** decoded) {
  info->err = jpeg_std_error(&failure->manager);
  failure->manager.error_exit = Fail;
  failure->manager.emit_message = FailOnDamage;
  if (setjmp(failure->jump) != 0) {
    return false;
  }
  jpeg_create_decompress(info);
  UseStream(info, source, stream);
  jpeg_read_header(info, TRUE);
  info->out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(info);
  *decoded = NewPixels(static_cast<int>(info->output_width), static_cast<int>(info->output_height),
                       SDL_PIXELFORMAT_BGRA32);
  if (*decoded == nullptr) {
    Fail(reinterpret_cast<j_common_ptr>(info));
  }
  SDL_Surface* surface = *decoded;
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = static_cast<JSAMPLE*>(surface->pixels) + static_cast<size_t>(info->output_scanline) * surface->pitch;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

SDL_Surface* DecodeJpeg(SDL_RWops* stream) {
  jpeg_decompress_struct info{};
  Failure failure{};
  Source source{};
  SDL_Surface* decoded = nullptr;
  if (!Decode(&info, &failure, &source, stream, &decoded)) {
    FreePixels(decoded);
    decoded = nullptr;
  }
  jpeg_destroy_decompress(&info);
  return decoded;
}

}  // namespace kit
