/*
 * Keeps one program-wide hook table, replaced whole on each install.
 */
#include "Model/ModelHooks.h"

namespace {

MODELHOOKS s_hooks = {};

}  // namespace

void ModelSetHooks(const MODELHOOKS* hooks) { s_hooks = hooks ? *hooks : MODELHOOKS{}; }

const MODELHOOKS& ModelHooks() { return s_hooks; }
