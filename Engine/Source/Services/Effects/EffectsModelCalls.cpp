// The table of model calls the effects use.
#include "Services/Effects/EffectsModelCalls.h"

namespace {

EFFECTSMODELCALLS s_calls = {};

}  // namespace

void EffectsSetModelCalls(const EFFECTSMODELCALLS* calls) { s_calls = calls ? *calls : EFFECTSMODELCALLS{}; }

const EFFECTSMODELCALLS& EffectsModelCalls() { return s_calls; }
