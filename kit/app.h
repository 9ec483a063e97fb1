// Start-up settings, initialisation, the frame (present, message pump, clear) and the
// odds and ends of the kit that belong to the window.
#pragma once
#include <cstdint>

namespace kit {

// Settings made before Initialize.
void SetLogFile(bool on);
void SetRefuseSecondInstance(bool refuse);
void SetWindowTitle(const char* utf8);  // also changes the title of an open window
void SetScreenMode(int width, int height, int colourBits, int refreshRate);
void SetDrawArea(int x1, int y1, int x2, int y2);  // drawing is clipped to it; also while running
// The draw area set last; the whole screen while none has been set.
void GetDrawArea(int* x1, int* y1, int* x2, int* y2);
int ChangeWindowMode(bool windowed);  // 0 = success

int Initialize();  // 0 = success; -1 also when a second instance is refused
int End();         // harmless when the kit is not running
bool IsRunning();

int SetDrawTargetBackBuffer();  // 0 = success
int PresentBackBuffer();        // 0 = success
int ProcessMessages();          // 0 = go on; -1 once the window has been closed
int ClearDrawTarget();          // 0 = success
// After a modal dialog over the window: the input and close requests that reached the window
// while the dialog ran are dropped, and the mouse and keys read as they are now.
void DropQueuedInput();

void ShowMouseCursor(bool show);
void SetColourKey(int red, int green, int blue);
void SetGraphicsResetFlag(bool on);
void SetSoundsStreamFromFile();
void SetKeyInputCursorBlink(bool on);

int32_t Clock();  // milliseconds
void* MainWindowHandle();  // the SDL_Window
void WriteErrorLog(const char* utf8);

}  // namespace kit
