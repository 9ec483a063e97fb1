// Mouse and keys as levels, kept from the events the message pump reads.
#pragma once

namespace kit {

constexpr int kMouseLeft = 0x0001;

void GetMousePosition(int* x, int* y);
int GetMouseButtons();  // kMouseLeft bit while the left button is down
// 1 while the key with this DirectInput scan code is down, else 0.
int GetKeyState(int keyCode);

}  // namespace kit
