// The families of the panels' fuzzer: each panel library's file of the fuzzer
// registers one (or more) by name at start-up; the first byte of an input picks a
// family in name order, the rest is its data. A family sets up what it needs on its
// first input and resets its state after each.
#pragma once

#include <cstddef>
#include <cstdint>

using PANELFUZZRUN = void (*)(const uint8_t* data, size_t size);

// Returns true so that a family registers with `const bool s_x = PanelFuzzRegister(...)`.
bool PanelFuzzRegister(const char* name, PANELFUZZRUN run);

// The fuzzer's name (its own file): the folder of its OS files.
const char* PanelFuzzName();

// The OS files, the interpreter and the game-event names every family may need,
// started once whichever family asks first.
void PanelFuzzStartScripts();
