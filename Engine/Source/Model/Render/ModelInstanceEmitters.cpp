// The instance services' calls on a complex instance's particle and ribbon emitters.
#include <cmath>

#include "Model/Render/ModelInternal.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/ParticleSystem2.h"
#include "Services/Effects/RibbonEmitter.h"

// Applies instance-wide operations to a complex model's particle emitters and ribbons: flags,
// replacement textures, switches, copying and bounds. Both arrays may hold null entries, so the
// loops test for them, and copying preserves them so that an index names the same emitter in
// source and copy. Only particle emitters contribute to the bounds.
void ModelEmittersSetFlags(CModelComplex* unique, uint32_t setMask, uint32_t clearMask) {
  // Of the file's shading bits only unshaded (0x1) and unfogged (0x20) reach emitters.
  for (uint32_t i = 0; i < unique->emitters2.Count(); ++i) {
    CParticleEmitter2* emitter = unique->emitters2[i];
    if (!emitter) continue;
    if (setMask & 0x1) emitter->SetUnshaded(true);
    if (setMask & 0x20) emitter->SetUnfogged(true);
    // Clearing comes after setting, so a bit in both masks ends up off: set 0x21 with clear 0x20
    // leaves the emitter unshaded but not unfogged.
    if (clearMask & 0x1) emitter->SetUnshaded(false);
    if (clearMask & 0x20) emitter->SetUnfogged(false);
  }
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
  // Particle emitters take the texture without counting as a match.
  for (uint32_t i = 0; i < unique->emitters2.Count(); ++i) {
    CParticleEmitter2* emitter = unique->emitters2[i];
    if (emitter && emitter->GetReplaceableId() == replaceableId) emitter->SetTexture(texture);
  }
  return replaced;
}

void ModelEmittersSetEnabled(CModelComplex* unique, bool on) {
  for (uint32_t i = 0; i < unique->emitters2.Count(); ++i)
    if (unique->emitters2[i]) unique->emitters2[i]->SetEnabled(on);
}

void ModelRibbonsSetEmitting(CModelComplex* unique, bool on) {
  for (uint32_t i = 0; i < unique->ribbons.Count(); ++i)
    if (unique->ribbons[i]) unique->ribbons[i]->SetEmitting(on);
}

void ModelCopyEmitters(CModelComplex* to, CModelComplex* from) {
  to->emitters2.SetCount(from->emitters2.Count());
  for (uint32_t i = 0; i < from->emitters2.Count(); ++i) {
    CParticleEmitter2* source = from->emitters2[i];
    to->emitters2[i] = source ? ParticleManagerGet()->CloneEmitter2(source, 0) : nullptr;
  }
  to->ribbons.SetCount(from->ribbons.Count());
  for (uint32_t i = 0; i < from->ribbons.Count(); ++i) {
    CRibbonEmitter* source = from->ribbons[i];
    to->ribbons[i] = source ? RibbonManagerGet()->CopyRibbon(source) : nullptr;
  }
}

// The centre stays that of the first emitter and only the radius grows, so the sphere need not be
// the tightest fit. After a first radius of 2, a sphere 5 away with radius 1 raises it to 6.
// Without emitters both outputs are left untouched.
bool ModelEmittersBounds(CModelComplex* unique, C3Vector* centre, float* radius) {
  C44Matrix inverse = unique->worldMatrix.AffineInverse();
  bool any = false;
  for (uint32_t i = 0; i < unique->emitters2.Count(); ++i) {
    CParticleEmitter2* emitter = unique->emitters2[i];
    if (!emitter) continue;
    C3Vector c;
    float r;
    emitter->GetBounds(c, r);
    C44Matrix toModel;
    emitter->GetDrawTransform(toModel);
    // The emitter's draw transform applies first and the inverse of the model's world matrix
    // second, so the order of the product matters.
    toModel = toModel * inverse;
    c = c * toModel;
    // One row's length stands for the whole scale, which presumes it is uniform: a first row of
    // (2, 0, 0) turns a radius of 3 into 6.
    r *= C3Vector(toModel.a0, toModel.a1, toModel.a2).Mag();
    if (!any) {
      *centre = c;
      *radius = r;
      any = true;
    } else {
      *radius = std::fmax(*radius, (c - *centre).Mag() + r);
    }
  }
  return any;
}
