// A link-time double of what the glue manager asks of the shell when it enters the
// world (CGlueMgr.h): a test linking GlueShellDouble has those calls go to the
// functions it sets (the linker wraps them). A null entry, and every entry while none
// are set, is the shell's own function.
#pragma once

#include <cstdint>

struct GLUESHELLDOUBLE {
  void (*loadingScreenEnable)(int32_t mapId);
  bool (*loadingScreenIsShown)();
  void (*loadingScreenDisable)();
  bool (*enterWorld)(uint32_t mapId, const float* position);
  bool (*readsPending)();
  void (*flushCaches)();
};
// Copies the table; null puts the shell's own functions back.
void GlueShellDoubleSet(const GLUESHELLDOUBLE* shell);
