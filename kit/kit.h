// The kit: window, drawing, text, input, sounds and file streams for both programs, grouped by
// role. Handles are plain integers, -1 for failure; texts are UTF-8. No SDL here, so the
// display-free archive layer can build on the file streams alone (library kit_streams).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// ---- Start-up settings, made before StartKit ----

void SetLogFile(bool on);
void SetRefuseSecondInstance(bool refuse);
void SetWindowTitle(const char* utf8);  // also changes the title of an open window
void SetScreenMode(int width, int height, int colourBits, int refreshRate);
void SetDrawArea(int x1, int y1, int x2, int y2);  // drawing is clipped to it; also while running
// The draw area set last; the whole screen while none has been set.
void GetDrawArea(int* x1, int* y1, int* x2, int* y2);
int ChangeWindowMode(bool windowed);  // 0 = success
// Archive reading on or off; changes the installed set only while it is a default set. 0.
int SetUseArchive(bool on);

// ---- Start and end ----

int StartKit();  // 0 = success; -1 also when a second instance is refused
int EndKit();    // 0; harmless when the kit is not running
bool IsKitRunning();

// ---- The frame ----

int SetDrawTargetBackBuffer();  // 0 = success
int PresentBackBuffer();        // 0 = success
int ProcessMessages();          // 0 = go on; -1 once an end signal has come
// True once for each time the window's close box was pressed (or the desktop asked the program
// to quit) since the last call; the program decides whether it ends.
bool TakeCloseRequest();
int ClearDrawTarget();          // 0 = success
// After a modal dialog over the window: the input that reached the window while the dialog ran
// is dropped, and the mouse and keys read as they are now. A close request made meanwhile stays
// for the next message pump.
void DropQueuedInput();

void ShowMouseCursor(bool show);
void SetColourKey(int red, int green, int blue);
void SetKeyInputCursorBlink(bool on);

int32_t GetClock();  // milliseconds
void* GetMainWindowHandle();  // the SDL_Window
void WriteErrorLog(const char* utf8);

// ---- Colours and shapes ----

using Colour = uint32_t;  // 0x00RRGGBB

enum class BlendMode { None, Alpha };
// The top of SetBlendMode's alpha range: fully covering.
constexpr int kOpaqueAlpha = 255;

Colour GetColour(int red, int green, int blue);

void SetBlendMode(BlendMode mode, int alpha);  // alpha 0..kOpaqueAlpha, used with BlendMode::Alpha
void DrawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled);  // covers x1 <= x < x2
void DrawLine(int x1, int y1, int x2, int y2, Colour colour);

// ---- Pictures ----

// Wider or higher pictures are refused: not every renderer takes them, and each costs a
// quarter of a gigabyte or more.
constexpr int kMaxPictureSide = 8192;

int LoadPicture(const char* path);  // handle, -1 on failure
int GetPictureSize(int picture, int* width, int* height);  // 0, -1 for a bad handle
int DrawPicture(int picture, int x, int y, bool transparent);
int UnloadPicture(int picture);
void UnloadAllPictures();

// Pictures decoded on every core ahead of the LoadPicture calls that will ask for them. A program
// that knows its files before it loads them lists them here; LoadPicture then takes the decode
// made for its path (or its failure) instead of decoding, while the pictures, and whatever the
// caller reports, stay on the caller's thread in the caller's order.
// Starts decoding the files at `paths` in their order, with the colour key set now, on one
// thread per processor, and returns at once. Only a few decodes are held ahead of the first one
// not yet taken, so waiting pixels never fill the memory. Drops what an earlier list left.
void DecodePicturesAhead(const std::vector<std::string>& paths);
// Ends the decoding and frees every decode that no LoadPicture has taken.
void DropPicturesAhead();

// Decodes ahead while it lives.
class PicturesAheadScope {
 public:
  explicit PicturesAheadScope(const std::vector<std::string>& paths) { DecodePicturesAhead(paths); }
  ~PicturesAheadScope() { DropPicturesAhead(); }
  PicturesAheadScope(const PicturesAheadScope&) = delete;
  PicturesAheadScope& operator=(const PicturesAheadScope&) = delete;
};

// ---- Fonts and text ----

enum class FontType { Normal, Antialiased };

// face nullptr = the default face. -1 when the face cannot be found or loaded.
int CreateFontToHandle(const char* face, int size, int thickness, FontType type);
int DeleteFont(int font);
void DeleteAllFonts();

int GetStringWidth(int font, const char* text);
int GetFormattedStringWidth(int font, const char* format, ...) __attribute__((format(printf, 2, 3)));
int DrawString(int font, int x, int y, const char* text, Colour colour);
int DrawFormattedString(int font, int x, int y, Colour colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// ---- Mouse and keys: levels kept from the events the message pump reads ----

constexpr int kMouseLeft = 0x0001;

void GetMousePosition(int* x, int* y);
int GetMouseButtons();  // kMouseLeft bit while the left button is down
// kMouseLeft bit when the left button went down or up in the last message pump.
int GetMouseButtonsChanged();
// Whether the key with this DirectInput scan code is down.
bool IsKeyDown(int keyCode);

// ---- Sounds: streamed from their files while they play; each handle keeps its position ----

enum class PlayMode { Normal, Background, Loop };

int LoadSound(const char* path);  // handle, -1 on failure
int PlaySound(int sound, PlayMode mode, bool fromTop);
int StopSound(int sound);
bool IsSoundPlaying(int sound);  // false also for a bad handle
int UnloadSound(int sound);
void UnloadAllSounds();

// ---- Key input: one line of text with the input method ----

// At most maxBytes measured in Shift-JIS; characters that Shift-JIS cannot hold are refused.
int CreateKeyInput(int maxBytes, bool cancelValid, bool singleByteOnly, bool numbersOnly);
int DeleteKeyInput(int input);
int SetKeyInputString(int input, const char* utf8);
int SetActiveKeyInput(int input);  // -1 = none
// While held, no key, text or composition reaches any key input: the active one keeps its text
// and cursor and is drawn as before, and takes the keys again once let go.
void HoldKeyInput(bool held);
// What GetKeyInputState answers; -1 for a bad handle.
constexpr int kKeyInputEditing = 0;
constexpr int kKeyInputFinished = 1;  // Enter was pressed
constexpr int kKeyInputCancelled = 2;
int GetKeyInputState(int input);
int GetKeyInputString(int input, char* buffer, int bufferSize);
int DrawKeyInputString(int input, int x, int y);

// In the kit's order. The text being converted by the input method is drawn in `text` over a
// background of `imeText`, underlined in `imeLine`, with its cursor in `imeCursor`. The input
// method draws its own candidate list and mode, and the kit's fonts have no edges, so the other
// colours are kept but have nothing to colour here.
struct KeyInputColours {
  Colour text, cursor, imeText, imeCursor, imeLine, imeSelected, modeText, textEdge,
      imeTextEdge, modeTextEdge, candidateBack, candidateText;
};
void SetKeyInputColours(const KeyInputColours& colours);

// ---- File streams: the table of twelve operations through which the kit opens every file ----
// (library kit_streams; the plain file set is built in)

using StreamHandle = uintptr_t;  // 0 = failure
using FindHandle = intptr_t;     // -1 = failure

struct LocalDateTime {
  uint16_t year, month, day, hour, minute, second, milliseconds;
};

// The kit's find record.
struct FileInfo {
  char name[260];  // UTF-8
  int isDirectory;
  int64_t size;
  LocalDateTime creationTime;
  LocalDateTime lastWriteTime;
};

constexpr int kSeekSet = 0;
constexpr int kSeekCurrent = 1;
constexpr int kSeekEnd = 2;
constexpr int kDirectoryBufferSize = 256;
// What Read answers for a handle that names no open file.
constexpr size_t kReadFailed = static_cast<size_t>(-1);

struct StreamFunctions {
  StreamHandle (*Open)(const char* path, int useCache, int blockRead, int async);
  int (*Close)(StreamHandle handle);
  int64_t (*Tell)(StreamHandle handle);
  int (*Seek)(StreamHandle handle, int64_t offset, int origin);
  size_t (*Read)(void* buffer, size_t elementSize, size_t count, StreamHandle handle);
  int (*Eof)(StreamHandle handle);
  int (*IdleCheck)(StreamHandle handle);
  int (*ChangeDirectory)(const char* path);
  int (*GetDirectory)(char* buffer);  // kDirectoryBufferSize bytes
  FindHandle (*FindFirst)(const char* pathPattern, FileInfo* info);
  int (*FindNext)(FindHandle find, FileInfo* info);
  int (*FindClose)(FindHandle find);
};

// The set that reads plain files from disk.
const StreamFunctions& PlainFileSet();

// The table as installed now.
const StreamFunctions& CurrentStreamFunctions();
// Installs a caller's set; nullptr installs the default set of the present state.
void SetStreamFunctions(const StreamFunctions* set);

// The archive layer registers its set and its life-cycle hooks here; while archive reading is
// on, that set is the default. Both hooks answer 0 on success.
struct ArchiveStreamSet {
  const StreamFunctions* set;
  int (*initialize)();
  int (*terminate)();
};
// A set of nullptr takes the registration back.
void RegisterArchiveStreamSet(const ArchiveStreamSet& archive);

}  // namespace kit
