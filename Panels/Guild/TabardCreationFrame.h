// The tabard designer's window: the vendor's interaction and the player's model
// wearing the tabard being designed (the model frame draws it).
//
// Main thread only.
#pragma once

#include <cstdint>

// Keeps the vendor, has the player's body texture recomposited with the tabard,
// begins the interaction and fires OPEN_TABARD_FRAME.
void TabardCreationFrameOpen(uint64_t vendor);
// When a vendor is kept: the worn tabard's look restored, CLOSE_TABARD_FRAME, the
// interaction ended.
void TabardCreationFrameClose();
uint64_t TabardCreationFrameGetVendor();
void TabardCreationFrameEnterWorld();
void TabardCreationFrameLeaveWorld();
void TabardCreationFrameRegisterScriptFunctions();
void TabardCreationFrameUnregisterScriptFunctions();
