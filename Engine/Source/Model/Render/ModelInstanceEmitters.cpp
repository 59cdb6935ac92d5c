// The instance services' calls on a complex instance's particle and ribbon emitters.
#include "Model/Render/ModelInternal.h"
#include "Services/Effects/RibbonEmitter.h"

void ModelEmittersSetFlags(CModelComplex*, uint32_t, uint32_t) {}

uint32_t ModelEmittersReplaceTexture(CModelComplex*, uint32_t, HTEXTURE) { return 0; }

void ModelEmittersSetEnabled(CModelComplex*, bool) {}

void ModelRibbonsSetEmitting(CModelComplex* unique, bool on) {
  for (uint32_t i = 0; i < unique->ribbons.Count(); ++i)
    if (unique->ribbons[i]) unique->ribbons[i]->SetEmitting(on);
}
