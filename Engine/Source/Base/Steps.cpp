#include "Base/Steps.h"

namespace {

STEPHOOKS s_hooks = {};

}  // namespace

void StepSetHooks(const STEPHOOKS* hooks) { s_hooks = hooks ? *hooks : STEPHOOKS{}; }

void StepReport(const char* name) {
  if (s_hooks.step) s_hooks.step(name);
}
