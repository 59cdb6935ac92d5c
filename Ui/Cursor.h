// The cursor's kind (0..29: point, cast, attack …): the kind shown, the override
// kind that casting and targeting put above it and the default kind it falls back
// to. The cursor's model is not built: only the kinds are kept. Main thread only.
#pragma once

#include <cstdint>

#define NUM_CURSOR_KINDS 30u
#define CURSOR_KIND_POINT 0u
#define CURSOR_KIND_CAST 1u
#define CURSOR_KIND_UNABLE_OFFSET 15u

// Ignored above 29; under the cast override only the cast kinds (1, 16) are taken.
void CursorSetMode(uint32_t kind);
// Ignored from 30 on. The override and default kind become kind and the cursor
// returns to it; a kind set before that was not the old override (or its unable
// form) is set again.
void CursorSetOverrideMode(uint32_t kind);
// Back to the default kind (flag 1), or to nothing new while an override holds
// (flag 0).
void CursorResetMode(uint32_t flag);
uint32_t CursorGetMode();
uint32_t CursorGetOverrideMode();
