// The game's mouse cursor: a model whose animations are the cursor kinds (a
// pointing hand, a sword, a speech bubble … and an "unable" form of each), the kind
// it shows, the override kind that spell targeting and item use put above it, and
// a small textured square at its attachment point 0 carrying the icon of what the
// cursor holds. The frame root draws the model. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"

#define NUM_CURSOR_KINDS 30u
#define CURSOR_KIND_POINT 0u
#define CURSOR_KIND_CAST 1u
#define CURSOR_KIND_ATTACK 3u
#define CURSOR_KIND_UNABLE_OFFSET 15u
// No kind: the model's default animation shows.
#define CURSOR_KIND_NONE 31u

// What the cursor holds.
enum CURSORGRAB : uint32_t {
  CURSOR_GRAB_NOTHING = 0,
  CURSOR_GRAB_ITEM = 1,
  CURSOR_GRAB_MONEY = 2,
  CURSOR_GRAB_ICON = 3,
};

// Shuts down what a previous load left, then makes the record and loads the cursor
// model (string lookup 1) with the kind names as its sequence names, handing it to
// the frame root. A missing model file leaves the record without a model.
void CursorInitialize();
// Releases the cursor model, the record and the icon square.
void CursorShutdown();

// Ignored without a record or above 29; under the Cast override only the cast kinds
// (1, 16) are taken.
void CursorSetMode(uint32_t kind);
// Back to the default kind, unless the Cast override holds and force is 0.
void CursorResetMode(int32_t force);
// Ignored without a record or from 30 on. The default and override kind become
// kind; a kind shown before that was not the old override (or its unable form) is
// set again.
void CursorSetOverrideMode(uint32_t kind);
// The kind named (case ignored); CURSOR_KIND_NONE for null, empty or unknown.
uint32_t CursorKindFromName(const char* name);

uint32_t CursorGetMode();
uint32_t CursorGetOverrideMode();
// The kind whose animation plays (CURSOR_KIND_NONE while the default shows).
uint32_t CursorGetPlayedKind();
CURSORGRAB CursorGetGrabState();
HMODEL CursorGetModel();
// The icon square (null until an icon was first attached).
HMODEL CursorGetGrabModel();

// Icons. An item of the object manager by GUID, or by item display id: a missing
// one detaches. Money and a texture path attach only when nothing is attached and
// answer 1 then; they retexture the square regardless.
void CursorAttachItemIcon(uint64_t itemGuid);
void CursorAttachItemDisplayIcon(uint32_t displayId);
int32_t CursorAttachMoneyIcon(int32_t amount);
int32_t CursorAttachIconTexture(const char* path);
void CursorDetachMoneyIcon();
void CursorDetachIconTexture();
