// The keys InputState tracks, by the kit's key codes (DirectInput scan codes).
#pragma once
#include <array>

namespace frame::key {

// KeyReleased finds a key by searching kTracked, so a key is tracked only when it appears in that
// list as well as here.
constexpr int kEscape = 0x01;
constexpr int k0 = 0x0B;  // main keyboard
constexpr int kBackspace = 0x0E;
constexpr int kQ = 0x10;
constexpr int kW = 0x11;
constexpr int kY = 0x15;
constexpr int kU = 0x16;
constexpr int kI = 0x17;
constexpr int kO = 0x18;
constexpr int kReturn = 0x1C;
constexpr int kA = 0x1E;
constexpr int kS = 0x1F;
constexpr int kF = 0x21;
constexpr int kG = 0x22;
constexpr int kH = 0x23;
constexpr int kJ = 0x24;
constexpr int kK = 0x25;
constexpr int kL = 0x26;
constexpr int kZ = 0x2C;
constexpr int kX = 0x2D;
constexpr int kC = 0x2E;
constexpr int kV = 0x2F;
constexpr int kB = 0x30;
constexpr int kN = 0x31;
constexpr int kM = 0x32;
constexpr int kLeftAlt = 0x38;
constexpr int kF1 = 0x3B;
constexpr int kF2 = 0x3C;
constexpr int kF3 = 0x3D;
constexpr int kF4 = 0x3E;
constexpr int kF5 = 0x3F;
constexpr int kF6 = 0x40;
constexpr int kF7 = 0x41;
constexpr int kF8 = 0x42;
constexpr int kF9 = 0x43;
constexpr int kF10 = 0x44;
constexpr int kF11 = 0x57;
constexpr int kF12 = 0x58;
constexpr int kRightAlt = 0xB8;
constexpr int kUp = 0xC8;
constexpr int kLeft = 0xCB;
constexpr int kRight = 0xCD;
constexpr int kDown = 0xD0;

// The order gives each key its slot in InputState::keyHeld. The size must equal the number of
// initialisers, 43 here, because a shorter list would leave zero entries. Adding a key means
// adding it here and raising the size, which also widens keyHeld.
constexpr std::array<int, 43> kTracked = {
    kEscape, k0, kBackspace, kQ, kW, kY, kU, kI, kO, kReturn, kA, kS, kF, kG, kH,
    kJ, kK, kL, kZ, kX, kC, kV, kB, kN, kM, kLeftAlt, kF1, kF2, kF3, kF4, kF5,
    kF6, kF7, kF8, kF9, kF10, kF11, kF12, kRightAlt, kUp, kLeft, kRight, kDown,
};

}  // namespace frame::key
