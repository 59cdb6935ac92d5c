// The instance services' calls on a complex instance's particle and ribbon emitters.
#include "Model/Render/ModelInternal.h"
#include "Services/Effects/RibbonEmitter.h"

void ModelEmittersSetFlags(CModelComplex* unique, uint32_t setMask, uint32_t clearMask) {
  // Of the file's shading bits only unshaded (0x1) and unfogged (0x20) reach emitters.
  for (uint32_t i = 0; i < unique->ribbons.Count(); ++i) {
    CRibbonEmitter* ribbon = unique->ribbons[i];
    if (!ribbon) continue;
    if (setMask & 0x1) ribbon->SetUnlit(1);
    if (setMask & 0x20) ribbon->SetUnfogged(1);
    if (clearMask & 0x1) ribbon->SetUnlit(0);
    if (clearMask & 0x20) ribbon->SetUnfogged(0);
  }
}

uint32_t ModelEmittersReplaceTexture(CModelComplex* unique, uint32_t replaceableId, HTEXTURE texture) {
  uint32_t replaced = 0;
  for (uint32_t i = 0; i < unique->ribbons.Count(); ++i)
    if (unique->ribbons[i]) replaced += unique->ribbons[i]->ReplaceTexture(replaceableId, texture);
  return replaced;
}

void ModelEmittersSetEnabled(CModelComplex*, bool) {}

void ModelRibbonsSetEmitting(CModelComplex* unique, bool on) {
  for (uint32_t i = 0; i < unique->ribbons.Count(); ++i)
    if (unique->ribbons[i]) unique->ribbons[i]->SetEmitting(on);
}
