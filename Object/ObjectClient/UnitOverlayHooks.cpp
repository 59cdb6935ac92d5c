/*
 * Keeps one static hook table, replaced whole on install and read by reference.
 */
#include "UnitOverlayHooks.h"

static UNITOVERLAYHOOKS s_overlayHooks;

void UnitOverlaySetHooks(const UNITOVERLAYHOOKS* hooks) { s_overlayHooks = hooks ? *hooks : UNITOVERLAYHOOKS{}; }
const UNITOVERLAYHOOKS& UnitOverlayHooks() { return s_overlayHooks; }
