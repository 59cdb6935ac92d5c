/*
 * Keeps the shown, override and default kinds in three variables. CursorSetMode changes only the
 * shown one, while CursorSetOverrideMode changes all three.
 */
#include "Cursor.h"

namespace {

uint32_t s_kind = CURSOR_KIND_POINT;
uint32_t s_override = CURSOR_KIND_POINT;
uint32_t s_default = CURSOR_KIND_POINT;

}  // namespace

void CursorSetMode(uint32_t kind) {
  if (kind >= NUM_CURSOR_KINDS) return;
  if (s_override == CURSOR_KIND_CAST && kind != CURSOR_KIND_CAST &&
      kind != CURSOR_KIND_CAST + CURSOR_KIND_UNABLE_OFFSET)
    return;
  s_kind = kind;
}

void CursorResetMode(uint32_t flag) {
  if (flag) s_kind = s_default;
}

void CursorSetOverrideMode(uint32_t kind) {
  if (kind >= NUM_CURSOR_KINDS) return;
  uint32_t before = s_kind;
  uint32_t oldOverride = s_override;
  s_default = kind;
  s_override = kind;
  CursorResetMode(1);
  // With override 0 and kind 5 shown, a new override 2 first shows 2 and then 5 again. Under a new
  // cast override CursorSetMode refuses the 5, so the cast cursor stays.
  if (before != oldOverride && before != oldOverride + CURSOR_KIND_UNABLE_OFFSET) CursorSetMode(before);
}

uint32_t CursorGetMode() { return s_kind; }

uint32_t CursorGetOverrideMode() { return s_override; }
