// The families of the panels' fuzzer: each panel library's file of the fuzzer
// registers one (or more) by name at start-up; the first byte of an input picks a
// family in name order, the rest is its data. A family sets up what it needs on its
// first input and resets its state after each. The frame also keeps what the families
// share: the one table of recorded message handlers, the borrowing of a body and the
// word reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Net/NetClient.h"

using PANELFUZZRUN = void (*)(const uint8_t* data, size_t size);

// Returns true so that a family registers with `const bool s_x = PanelFuzzRegister(...)`.
bool PanelFuzzRegister(const char* name, PANELFUZZRUN run);

// The fuzzer's name (its own file): the folder of its OS files.
const char* PanelFuzzName();

// The OS files, the interpreter and the game-event names every family may need,
// started once whichever family asks first.
void PanelFuzzStartScripts();

// Installs the network hooks that record into the fuzzer's one table the handlers the
// modules set and drop the ones they clear; a send succeeds and goes nowhere. One table,
// so that every family finds its handlers whichever family installed the hooks last.
void PanelFuzzRecordHandlers();

// The recorded handler of the opcode, or null.
MESSAGE_HANDLER PanelFuzzHandler(uint32_t opcode);

// Hands a copy of the body (exactly its size, so that an over-read is seen) to the
// recorded handler of the opcode; false when none is recorded.
bool PanelFuzzDeliver(uint32_t opcode, const uint8_t* body, size_t size);

// Points msg at the body without copying or owning it; returns &msg.
CDataStore* PanelFuzzBorrow(CDataStore& msg, const uint8_t* body, size_t size);

// The little-endian word at `at`, the bytes past the end taken as zero.
uint32_t PanelFuzzWord(const uint8_t* data, size_t size, size_t at);
