/*
 * Tracks the cursor kind in force and the override kind it falls back to. Both sit in file
 * statics, while the record made by CursorInitialize holds the played kind and gates the setters,
 * which change nothing without it. CursorSetOverrideMode works through CursorResetMode and
 * CursorSetMode, so the refusal rule of the cast kind applies there too.
 */
#include "Cursor/Cursor.h"

namespace {

struct CURSORRECORD {
  HMODEL model = nullptr;
  CURSORGRAB grab = CURSOR_GRAB_NOTHING;
  uint32_t defaultKind = CURSOR_KIND_POINT;
  uint32_t playedKind = CURSOR_KIND_NONE;
};

CURSORRECORD* s_cursor = nullptr;
uint32_t s_kind = CURSOR_KIND_POINT;
uint32_t s_override = CURSOR_KIND_POINT;

}  // namespace

void CursorInitialize() {
  // Frees the record of an earlier call, which would otherwise leak.
  CursorShutdown();
  s_cursor = new CURSORRECORD;
}

void CursorShutdown() {
  delete s_cursor;
  s_cursor = nullptr;
}

void CursorSetMode(uint32_t kind) {
  if (!s_cursor || kind >= NUM_CURSOR_KINDS) return;
  // Under a cast override just the cast kind and its offset twin get through.
  if (s_override == CURSOR_KIND_CAST && kind != CURSOR_KIND_CAST &&
      kind != CURSOR_KIND_CAST + CURSOR_KIND_UNABLE_OFFSET)
    return;
  s_kind = kind;
  s_cursor->playedKind = kind;
}

void CursorResetMode(int32_t force) {
  if (!s_cursor) return;
  if (s_override != CURSOR_KIND_CAST || force) {
    s_kind = s_override;
    s_cursor->playedKind = CURSOR_KIND_NONE;
  }
}

void CursorSetOverrideMode(uint32_t kind) {
  if (!s_cursor || kind >= NUM_CURSOR_KINDS) return;
  uint32_t before = s_kind;
  uint32_t oldOverride = s_override;
  s_cursor->defaultKind = kind;
  s_override = kind;
  CursorResetMode(1);
  // A kind set apart from the old override outlives the change, unless the new override is the
  // cast kind and CursorSetMode refuses it.
  if (before != oldOverride && before != oldOverride + CURSOR_KIND_UNABLE_OFFSET) CursorSetMode(before);
}

uint32_t CursorKindFromName(const char*) { return CURSOR_KIND_NONE; }
uint32_t CursorGetMode() { return s_kind; }
uint32_t CursorGetOverrideMode() { return s_override; }
uint32_t CursorGetPlayedKind() { return s_cursor ? s_cursor->playedKind : CURSOR_KIND_NONE; }
CURSORGRAB CursorGetGrabState() { return s_cursor ? s_cursor->grab : CURSOR_GRAB_NOTHING; }
HMODEL CursorGetModel() { return s_cursor ? s_cursor->model : nullptr; }
HMODEL CursorGetGrabModel() { return nullptr; }
void CursorAttachItemIcon(uint64_t) {}
void CursorAttachItemDisplayIcon(uint32_t) {}
int32_t CursorAttachMoneyIcon(int32_t) { return 0; }
int32_t CursorAttachIconTexture(const char*) { return 0; }
void CursorDetachMoneyIcon() {}
void CursorDetachIconTexture() {}
