/*
 * Keeps the macro hook table and wraps its icon path call.
 */
#include "GameUIMacroHooks.h"

static GAMEUIMACROHOOKS s_hooks;

void GameUIMacroSetHooks(const GAMEUIMACROHOOKS* hooks) { s_hooks = hooks ? *hooks : GAMEUIMACROHOOKS{}; }

const GAMEUIMACROHOOKS& GameUIMacros() { return s_hooks; }

void GameUIMacroIconPath(int32_t id, char* buffer, uint32_t size) {
  if (!buffer || !size) return;
  buffer[0] = 0;
  if (s_hooks.iconPath) s_hooks.iconPath(id, buffer, size);
  // Ends the text even if the hook filled the whole buffer.
  buffer[size - 1] = 0;
}
