// The per-frame evaluation pass: texture, geoset and layer animations, then the object
// hierarchy on the model matrix stack (each object's transform about its pivot), the
// bone and attachment matrices, and the consuming of the sequence-changed flags.
#include <cmath>

#include "Gx/GxuLight.h"
#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/AnimTrackEval.h"
#include "Model/Anim/AnimTransform.h"
#include "Services/Effects/ParticleSystem2.h"
#include "Services/Effects/RibbonEmitter.h"

namespace {

// The masks equal their SEQSTATE bits in a normal pass and are zero in an override pass, which
// turns look-ats off. They are shared by all instances and set anew by each AnimEvaluateInstance.
uint32_t s_lookAtMask = 0x02;
uint32_t s_lookAtAfterMask = 0x40;
ANIMGROUNDCALLBACK s_groundCallback = nullptr;
float s_groundRange = 0.0f;

const C3Vector kZero(0.0f, 0.0f, 0.0f);
const C3Vector kOne(1.0f, 1.0f, 1.0f);
const C4Quaternion kIdentity(0.0f, 0.0f, 0.0f, 1.0f);

// Splits the root matrix into scale, axes and translation for objects that do not inherit from
// their parent. It has to run while the root is still on top of the stack. A row (0, 2, 0) gives
// scale 2 and axis (0, 1, 0).
void DecomposeRoot(ANIMINFO& info) {
  const C44Matrix& m = MatrixStackTop();
  const float* rows[3] = {&m.a0, &m.b0, &m.c0};
  float* scale[3] = {&info.rootScale.x, &info.rootScale.y, &info.rootScale.z};
  for (int i = 0; i < 3; ++i) {
    C3Vector r(rows[i][0], rows[i][1], rows[i][2]);
    float s = r.Mag();
    *scale[i] = s;
    // A row of zero length stays zero instead of being divided by its length.
    info.rootAxes[i] = s != 0.0f ? r * (1.0f / s) : r;
  }
  info.rootTranslation = C3Vector(m.d0, m.d1, m.d2);
}

// Null when the state names no existing sequence; ObjectTransform then counts a step of 0.
const SEQSTATUS* SeqOf(const ANIMINFO& info, const SEQSTATE& st) {
  uint8_t q = s_evalOverride ? info.overrideState.seqIndex : st.seqIndex;
  return q < info.unique->seqStatus.Count() ? &info.unique->seqStatus[q] : nullptr;
}

// Leaves the stack top with the object's pivot p as its origin, which is what the children expect
// when they pass p as their pp. The steps are translation, ground, look-at or billboard and
// rotation, then scale, and their order decides which parent parts each one still feels.
void ObjectTransform(ANIMINFO& info, CAnimObj* obj, CTransformStatus* st, const C3Vector& p, const C3Vector& pp) {
  CAnim* unique = info.unique;
  OBJECTBLEND* blend = (unique->flags & ANIM_BLENDING) && obj->objectId < unique->objectSeqStatus.Count()
                           ? &unique->objectSeqStatus[obj->objectId]
                           : nullptr;
  uint32_t blendTime = 0;
  if (blend) {
    // The snapshot must come before the cur values are overwritten below. It holds the pose last
    // shown, from which the new sequence fades in.
    if (st->state.flags & (SEQSTATE_CHANGED | SEQSTATE_LOOKAT_CHANGED)) {
      blend->prevTranslation = blend->curTranslation;
      blend->prevRotation = blend->curRotation;
      blend->prevScaling = blend->curScaling;
    }
    const SEQSTATUS* s = SeqOf(info, st->state);
    int32_t step = s ? (s->step < 0 ? -s->step : s->step) : 0;
    // With 150 remaining and a step of 33, 117 is left. A step past the end stops at 0.
    blend->blendRemaining = blend->blendRemaining > step ? blend->blendRemaining - step : 0;
    uint8_t q = st->state.seqIndex;
    if (q < info.shared->seq.Count()) blendTime = info.shared->seq[q].blendTime;
    // Without a blend time the fade ends here, so the blend functions are not called with a zero
    // duration.
    if (!blendTime) blend->blendRemaining = 0;
  }
  bool blending = blend && blend->blendRemaining > 0;
  uint8_t f = obj->flags;

  C3Vector t;
  AnimEvaluate(obj->translation, info, st->state, st->translation, kZero, t);
  if (blending) AnimBlendVector(blend->prevTranslation, t, blend->blendRemaining, blendTime);
  // Stored after blending: if the sequence changes again in mid-fade, the next fade starts from
  // the mixed pose and does not jump.
  if (blend) blend->curTranslation = t;
  // Without the parent's translation the object is placed from the root. Excluded scale and axes
  // are replaced before the move here, so that t + p is measured in the root's frame.
  if (f & 0x01) {
    MatrixStackAdjust(1);
    MatrixStackTranslate(info.rootTranslation);
    switch (f & 0x06) {
      case 0x04:
        MatrixStackAdjust(4);
        MatrixStackSetAxes(info.rootAxes[0], info.rootAxes[1], info.rootAxes[2]);
        break;
      case 0x06:
        MatrixStackAdjust(6);
        MatrixStackScale(info.rootScale);
        MatrixStackSetAxes(info.rootAxes[0], info.rootAxes[1], info.rootAxes[2]);
        break;
      case 0x02:
        MatrixStackAdjust(2);
        MatrixStackScale(info.rootScale);
        break;
    }
    MatrixStackTranslate(t + p);
  } else {
    // The parent's origin is its own pivot, so only the difference counts: p (0, 0, 50), pp (0, 0,
    // 40) and no keys move by (0, 0, 10).
    MatrixStackTranslate(t + p - pp);
  }

  if ((f & 0x40) && s_groundCallback) {
    C3Vector w;
    MatrixStackGetRow(3, w);
    // Stack matrices are relative to info.position. It is added for the ground query and taken off
    // again when the row is written back. With a range of 10, a height of 100 is probed from 90 to
    // 110.
    w = w + info.position;
    float h = 0.0f;
    if (s_groundCallback(C3Vector(w.x, w.y, w.z - s_groundRange), C3Vector(w.x, w.y, w.z + s_groundRange), &h))
      MatrixStackSetRow(3, C3Vector(w.x - info.position.x, w.y - info.position.y, h - info.position.z));
  }

  // Cleared only after the snapshot above has read it, so one look-at change starts from one
  // snapshot.
  st->state.flags &= ~SEQSTATE_LOOKAT_CHANGED;
  const TSGrowableArray<C3Vector>& targets = unique->lookAtTarget;
  // A slot the target list does not hold (no target set) means no look-at.
  bool hasTarget = st->lookAt < targets.Count();
  // A look-at replaces both the rotation track and the billboard. In an override pass the mask is
  // zero and the track is used.
  if ((st->state.flags & SEQSTATE_LOOKAT) && s_lookAtMask == SEQSTATE_LOOKAT && hasTarget) {
    C4Quaternion q = AnimLookAtRotation(info, p + info.rootTranslation, targets[st->lookAt]);
    if (blending) AnimBlendQuaternion(blend->prevRotation, q, blend->blendRemaining, blendTime);
    if (blend) blend->curRotation = q;
    MatrixStackRotate(q);
  } else {
    // A full billboard turns first and the rotation track within it; a locked axis
    // overrides the rotation track's orientation afterwards.
    if ((f & 0x38) == 0x38) AnimBillboard(info, f);
    // Only the axes are excluded here. They are replaced after the translation, so the object's
    // position still follows the parent's rotation while its orientation does not.
    if ((f & 0x07) == 0x04) {
      MatrixStackAdjust(4);
      MatrixStackSetAxes(info.rootAxes[0], info.rootAxes[1], info.rootAxes[2]);
    }
    C4Quaternion r;
    int32_t got = AnimEvaluate(obj->rotation, info, st->state, st->rotation, kIdentity, r);
    if (blending) AnimBlendQuaternion(blend->prevRotation, r, blend->blendRemaining, blendTime);
    if (blend) blend->curRotation = r;
    // Without a key value r is the identity and the turn can be left out. During a fade r is a mix
    // with the old rotation and must be applied even then.
    if (got || blending) MatrixStackRotate(r);
    if ((f & 0x38) && (f & 0x38) != 0x38) AnimBillboard(info, f);
    if ((st->state.flags & SEQSTATE_LOOKAT_AFTER) && s_lookAtAfterMask == SEQSTATE_LOOKAT_AFTER && hasTarget) {
      const C44Matrix& m = MatrixStackTop();
      const C3Vector& v = targets[st->lookAt];
      // The target goes through the rotation and scale rows of the current matrix but not its
      // translation, which is why the look-at starts from the zero point.
      C3Vector to(v.x * m.a0 + v.y * m.b0 + v.z * m.c0, v.x * m.a1 + v.y * m.b1 + v.z * m.c1,
                  v.x * m.a2 + v.y * m.b2 + v.z * m.c2);
      MatrixStackRotate(AnimLookAtRotation(info, kZero, to));
    }
  }

  // With bit 0 set the scale was already replaced above. Otherwise it is replaced only now, so
  // that the offset from the parent is still measured at the parent's scale.
  if ((f & 0x03) == 0x02) {
    if (f & 0x04) {
      MatrixStackAdjust(6);
      MatrixStackScale(info.rootScale);
      MatrixStackSetAxes(info.rootAxes[0], info.rootAxes[1], info.rootAxes[2]);
    } else {
      MatrixStackAdjust(2);
      MatrixStackScale(info.rootScale);
    }
  }
  C3Vector s;
  int32_t got = AnimEvaluate(obj->scaling, info, st->state, st->scaling, kOne, s);
  if (blending) AnimBlendVector(blend->prevScaling, s, blend->blendRemaining, blendTime);
  if (blend) blend->curScaling = s;
  if (got || blending) MatrixStackScale(s);
}

void ColorBytes(const C3Vector& c, NQuorrel::CImVector& out) {
  // The track's x goes to blue and z to red: (1, 0, 0) is pure blue.
  out.b = AnimColorByte(c.x), out.g = AnimColorByte(c.y), out.r = AnimColorByte(c.z);
}

// The light of an object through the installed light management's lock and unlock.
void LightOutput(ANIMINFO& info, CAnimLight* obj, CLightStatus* st, const C3Vector& p) {
  const ANIMEVALDATA& data = *info.data;
  if (!data.lights || obj->splitIndex >= data.lights->Count()) return;
  HGXULIGHT handle = (*data.lights)[obj->splitIndex];
  if (!handle) return;
  // From here on each way out must unlock the handle, including the early return for a hidden
  // light.
  CGxLight* rec = GxuLightHooks.lock(handle);
  BRASK_ASSERT(rec);
  float v;
  int32_t got = AnimEvaluate(obj->visibility, info, st->state, st->visibility, 1.0f, v);
  // A light without visibility keys takes the default 1 and is enabled. With keys but no value
  // from them, the enabled state stays as it is.
  if (got || !obj->visibility.TotalKeys()) {
    rec->m_isEnabled = v > 0.0f;
    if (!(v > 0.0f)) {
      GxuLightHooks.unlock(handle);
      return;
    }
  }
  C3Vector c;
  if (AnimEvaluateIfChanged(obj->color, info, st->state, st->color, kZero, c)) ColorBytes(c, rec->m_dirColor);
  if (AnimEvaluateIfChanged(obj->ambColor, info, st->state, st->ambColor, kZero, c)) ColorBytes(c, rec->m_ambColor);
  AnimEvaluateIfChanged(obj->intensity, info, st->state, st->intensity, 0.0f, rec->m_dirIntensity);
  AnimEvaluateIfChanged(obj->ambIntensity, info, st->state, st->ambIntensity, 0.0f, rec->m_ambIntensity);
  // Written as a negated comparison so that NaN becomes 0 along with negative values.
  if (!(rec->m_dirIntensity >= 0.0f)) rec->m_dirIntensity = 0.0f;
  if (!(rec->m_ambIntensity >= 0.0f)) rec->m_ambIntensity = 0.0f;
  // A directional light stores its direction here, the negated third row of the matrix. A point
  // light stores its pivot, carried through the matrix and moved by info.position.
  if (!rec->m_isPoint) {
    const C44Matrix& m = MatrixStackTop();
    rec->m_position = C3Vector(-m.c0, -m.c1, -m.c2);
  } else {
    C3Vector pos = p;
    MatrixStackTransformPoint(pos);
    rec->m_position = pos + info.position;
  }
  GxuLightHooks.unlock(handle);
}

// The emitter's parameters, each handed over only when its track changed, then its
// placement and update.
void EmitterOutput(ANIMINFO& info, CAnimEmitter2* obj, CEmitterStatus* st) {
  const ANIMEVALDATA& data = *info.data;
  if (!data.emitters2 || obj->splitIndex >= data.emitters2->Count()) return;
  CParticleEmitter2* e = (*data.emitters2)[obj->splitIndex];
  if (!e) return;
  float v = 1.0f;
  // Read before the visibility track is applied; the end of the function needs it to tell whether
  // this pass hid the emitter.
  bool wasVisible = e->IsVisible();
  if (AnimEvaluateIfChanged(obj->visibility, info, st->state, st->visibility, 1.0f, v) || !obj->visibility.TotalKeys())
    e->SetVisible(v > 0.0f && !obj->squirt);
  struct {
    int track;
    void (CParticleEmitter2::*set)(float);
  } order[] = {{EMIT_VARIATION, &CParticleEmitter2::SetVariation}, {EMIT_SPEED, &CParticleEmitter2::SetSpeed},
               {EMIT_RATE, &CParticleEmitter2::SetEmissionRate},   {EMIT_GRAVITY, &CParticleEmitter2::SetGravity},
               {EMIT_LATITUDE, &CParticleEmitter2::SetLatitude},   {EMIT_LONGITUDE, &CParticleEmitter2::SetLongitude},
               {EMIT_WIDTH, &CParticleEmitter2::SetWidth},         {EMIT_LENGTH, &CParticleEmitter2::SetLength},
               {EMIT_ZSOURCE, &CParticleEmitter2::SetZSource},     {EMIT_LIFESPAN, &CParticleEmitter2::SetLifeSpan}};
  for (auto& o : order) {
    float def = o.track == EMIT_LIFESPAN ? 1.0f : 0.0f, value = def;
    if (!AnimEvaluateIfChanged(obj->tracks[o.track], info, st->state, st->tracks[o.track], def, value)) continue;
    // Must precede the setter, since it compares the new rate with the old one. For a squirt
    // emitter a change from 0 to 20 throws one burst, and a later change from 20 to 30 throws
    // none.
    if (o.track == EMIT_RATE && value > 0.0f && e->GetEmissionRate() == 0.0f && obj->squirt) e->Burst();
    (e->*o.set)(value);
  }
  // A copy, so the quarter turn about z does not reach the stack.
  C44Matrix m = MatrixStackTop();
  m.Rotate(float(M_PI / 2), C3Vector(0, 0, 1), true);
  // A key that hid the emitter within this pass still lets it emit up to the key: a
  // burst shorter than one slow frame would otherwise throw nothing at all.
  float shown = st->time - float(st->visibility.elapsed) * 0.001f;
  // With a time of 0.1 and a hiding key 40 units back, shown is 0.06: the emitter runs 0.06
  // visible and 0.04 hidden, the same total. The upper bound rejects a negative elapsed value.
  if (wasVisible && !e->IsVisible() && !s_evalOverride && shown > 0.0f && shown <= st->time) {
    e->SetVisible(true);
    e->Update(shown, m, info.position);
    e->SetVisible(false);
    e->Update(st->time - shown, m, info.position);
    return;
  }
  e->Update(st->time, m, info.position);
}

void RibbonOutput(ANIMINFO& info, CAnimRibbon* obj, CRibbonStatus* st) {
  const ANIMEVALDATA& data = *info.data;
  if (!data.ribbons || obj->splitIndex >= data.ribbons->Count()) return;
  CRibbonEmitter* r = (*data.ribbons)[obj->splitIndex];
  if (!r) return;
  float v = 1.0f;
  if (AnimEvaluateIfChanged(obj->visibility, info, st->state, st->visibility, 1.0f, v) || !obj->visibility.TotalKeys())
    r->SetEmitting(v > 0.0f);
  if (AnimEvaluateIfChanged(obj->above, info, st->state, st->above, 0.0f, v)) r->SetAbove(v);
  if (AnimEvaluateIfChanged(obj->below, info, st->state, st->below, 0.0f, v)) r->SetBelow(v);
  int32_t slot = 0;
  if (AnimEvaluateIfChanged(obj->textureSlot, info, st->state, st->textureSlot, 0, slot))
    r->SetTextureSlot(uint32_t(slot));
  C3Vector c;
  // The components are passed in reverse, as in ColorBytes.
  if (AnimEvaluateIfChanged(obj->color, info, st->state, st->color, kZero, c)) r->SetColor(c.z, c.y, c.x);
  if (AnimEvaluateIfChanged(obj->alpha, info, st->state, st->alpha, 0.0f, v)) r->SetAlpha(v);
  r->SetTransform(MatrixStackTop(), info.position);
  r->Update(st->time, 0);
}

C3Vector PivotOf(const ANIMINFO& info, uint32_t objectId) {
  // Pivots come from the model file: an object without one turns about the origin.
  if (!info.pivots || objectId >= info.pivots->Count()) return kZero;
  return (*info.pivots)[objectId];
}

// Visits the object's children before its own output, while the matrix still has the pivot as
// origin; the bone, light and event cases below shift it. depth starts at the number of objects,
// enough for the longest possible chain, and ends the recursion if the links form a loop.
void Walk(ANIMINFO& info, CAnimObj* c, const C3Vector& pp, uint32_t depth) {
  CAnim* unique = info.unique;
  if (!depth) return;
  CTransformStatus* st = unique->status[c->objectId];
  // Bones under a hidden geoset are skipped with their whole subtree, and their matrices are not
  // written. This returns before the push, so the stack stays balanced.
  if (c->type == OBJ_TYPE_BONE && c->geosetAnim != 255 && c->geosetAnim < unique->geosetAnimStatus.Count() &&
      !(unique->geosetAnimStatus[c->geosetAnim].state.flags & SEQSTATE_VISIBLE))
    return;
  bool saved = s_evalOverride;
  MatrixStackPush();
  C3Vector p = PivotOf(info, c->objectId);
  // An object marked to keep its own sequence leaves the override together with its subtree. The
  // saved value is restored at the end, so its siblings are still overridden.
  if (s_evalOverride && (st->state.flags & SEQSTATE_KEEP)) s_evalOverride = false;
  ObjectTransform(info, c, st, p, pp);
  for (uint32_t i = 0; i < c->children.Count(); ++i) Walk(info, c->children[i], p, depth - 1);
  const ANIMEVALDATA& data = *info.data;
  switch (c->type) {
    case OBJ_TYPE_MODEL: {
      CModelStatus* ms = static_cast<CModelStatus*>(st);
      CAnimAttachment* a = static_cast<CAnimAttachment*>(c);
      AnimEvaluateIfChanged(a->visibility, info, st->state, ms->visibility, 1.0f, ms->visibilityValue);
      // An attachment keeps the pivot as its origin, so whatever is attached sits on the pivot.
      if (data.attachMtx && c->splitIndex < data.numAttached) MatrixStackGet(data.attachMtx[c->splitIndex]);
      break;
    }
    case OBJ_TYPE_BONE:
      // Moves the origin back from the pivot, so the matrix takes points in model space, as
      // vertices are given.
      MatrixStackTranslate(kZero - p);
      if (data.boneMtx && c->splitIndex < data.numBones) MatrixStackGet(data.boneMtx[c->splitIndex]);
      break;
    case OBJ_TYPE_EMITTER2:
      EmitterOutput(info, static_cast<CAnimEmitter2*>(c), static_cast<CEmitterStatus*>(st));
      break;
    case OBJ_TYPE_RIBBON: RibbonOutput(info, static_cast<CAnimRibbon*>(c), static_cast<CRibbonStatus*>(st)); break;
    case OBJ_TYPE_LIGHT:
      MatrixStackTranslate(kZero - p);
      LightOutput(info, static_cast<CAnimLight*>(c), static_cast<CLightStatus*>(st), p);
      break;
    case OBJ_TYPE_EVENT: {
      // Kept in the model's own space: back through the root matrix of the pass.
      MatrixStackTranslate(kZero - p);
      C3Vector pos = p;
      MatrixStackTransformPoint(pos);
      C44Matrix root;
      const C3Vector* ax = info.rootAxes;
      const C3Vector& sc = info.rootScale;
      root.a0 = ax[0].x * sc.x, root.a1 = ax[0].y * sc.x, root.a2 = ax[0].z * sc.x;
      root.b0 = ax[1].x * sc.y, root.b1 = ax[1].y * sc.y, root.b2 = ax[1].z * sc.y;
      root.c0 = ax[2].x * sc.z, root.c1 = ax[2].y * sc.z, root.c2 = ax[2].z * sc.z;
      root.d0 = info.rootTranslation.x, root.d1 = info.rootTranslation.y, root.d2 = info.rootTranslation.z;
      // The stack matrix contains the root transform. Multiplying by the inverse of the rebuilt
      // root takes it out again.
      static_cast<CEventStatus*>(st)->position = pos * root.AffineInverseScaled(sc);
      break;
    }
    default: break;
  }
  s_evalOverride = saved;
  MatrixStackPop();
}

void TextureAnims(ANIMINFO& info) {
  const ANIMEVALDATA& data = *info.data;
  if (!data.textureMtx) return;
  CAnimData* shared = info.shared;
  const C3Vector centre(0.5f, 0.5f, 0.0f);
  // Matrices beyond the number of texture animations are left untouched. An animation without keys
  // still writes an identity matrix.
  for (uint32_t i = 0; i < shared->texAnims.Count() && i < data.numTexBones; ++i) {
    CAnimTransform& ta = shared->texAnims[i];
    CTransformStatus& st = info.unique->texAnimStatus[i];
    C44Matrix m;
    C4Quaternion q;
    C3Vector v;
    if (AnimEvaluate(ta.rotation, info, st.state, st.rotation, kIdentity, q)) {
      // Rotation and scaling turn about the middle of the texture, not its corner: half a turn
      // takes (0, 0) to (1, 1).
      m.Translate(centre);
      m.Rotate(q);
      m.Translate(kZero - centre);
    }
    if (AnimEvaluate(ta.scaling, info, st.state, st.scaling, kOne, v)) {
      m.Translate(centre);
      m.Scale(v);
      m.Translate(kZero - centre);
    }
    if (AnimEvaluate(ta.translation, info, st.state, st.translation, kZero, v)) m.Translate(v);
    data.textureMtx[i] = m;
  }
}

// Has to run before Walk, which reads the visible bit set here to decide which bones to skip.
void GeosetAnims(ANIMINFO& info) {
  const ANIMEVALDATA& data = *info.data;
  CAnimData* shared = info.shared;
  CAnim* unique = info.unique;
  for (uint32_t i = 0; i < shared->geosetAnims.Count(); ++i) {
    CAnimGeosetAnim& ga = shared->geosetAnims[i];
    CGeosetAnimStatus& st = unique->geosetAnimStatus[i];
    if (!data.geosetColors) continue;
    CGeosetColor& r = data.geosetColors[ga.geosetId];
    float a;
    if (AnimEvaluateIfChanged(ga.alpha, info, st.state, st.alpha, 1.0f, a)) {
      // Clamps to 0..1, and NaN fails the first test and becomes 0.
      a = a > 0.0f ? (a < 1.0f ? a : 1.0f) : 0.0f;
      r.geosetAlpha = a;
      // geosetAlpha keeps the track's value alone, while alpha includes the instance's: 0.5 on an
      // instance at 0.5 is drawn at 0.25.
      r.alpha = AnimColorByte(a * r.instanceAlpha);
    }
    C3Vector c;
    if (AnimEvaluateIfChanged(ga.color, info, st.state, st.color, kZero, c)) {
      r.color[0] = AnimColorByte(c.x);
      r.color[1] = AnimColorByte(c.y);
      r.color[2] = AnimColorByte(c.z);
    }
    // Tests the final byte, so a geoset also counts as hidden when the instance's alpha is zero or
    // the product rounds down to zero.
    uint8_t visible = r.alpha ? SEQSTATE_VISIBLE : 0;
    if ((st.state.flags & SEQSTATE_VISIBLE) != visible) {
      st.state.flags = uint8_t((st.state.flags & ~SEQSTATE_VISIBLE) | visible);
      // Bones that kept their changed flag while hidden may now be walked, so ConsumeChanged has
      // to run again.
      unique->flags &= ~ANIM_CONSUMED_HIDDEN;
    }
  }
}

void Layers(ANIMINFO& info) {
  const ANIMEVALDATA& data = *info.data;
  CAnimData* shared = info.shared;
  uint32_t n = shared->layerAnims.Count();
  for (uint32_t j = 0; j < n; ++j) {
    CAnimLayer& layer = shared->layerAnims[j];
    CLayerStatus& st = info.unique->layerStatus[j];
    float a;
    if (data.layerAlphas && AnimEvaluateIfChanged(layer.alpha, info, st.state, st.alpha, 1.0f, a))
      data.layerAlphas[layer.layerIndex] = AnimColorByte(a);
    if (data.layerTextureIds) {
      // Texture ids are stored in reverse order of the records: with n = 3, record 0 writes slot
      // 2. Alphas go by layerIndex instead.
      int32_t& id = data.layerTextureIds[n - 1 - j];
      // Preset to -1, so the slot does not carry an id from an earlier pass.
      id = -1;
      AnimEvaluateIfChanged(layer.textureId, info, st.state, st.textureId, 0, id);
    }
  }
}

template <class S>
void Consume(TAnimArray<S>& arr) {
  for (uint32_t i = 0; i < arr.Count(); ++i) arr[i].state.flags &= ~SEQSTATE_CHANGED;
}

// Clears the changed flags once the pass has used them, so unchanged tracks need not be handed
// over again. Either consumed bit means this was done already, and the function returns at once.
void ConsumeChanged(ANIMINFO& info) {
  CAnim* unique = info.unique;
  CAnimData* shared = info.shared;
  if (unique->flags & (ANIM_CONSUMED | ANIM_CONSUMED_HIDDEN)) return;
  bool kept = false;
  for (uint32_t i = 0; i < shared->obj.Count(); ++i) {
    CAnimObj* o = shared->obj[i];
    CTransformStatus* st = unique->status[i];
    if (o->type == OBJ_TYPE_EVENT) continue;
    if (o->type == OBJ_TYPE_BONE && o->geosetAnim != 255 && o->geosetAnim < unique->geosetAnimStatus.Count() &&
        !(unique->geosetAnimStatus[o->geosetAnim].state.flags & SEQSTATE_VISIBLE)) {
      // Walk skipped this bone, so it has not yet seen the sequence change. The flag stays until
      // its geoset is shown.
      kept = true;
      continue;
    }
    st->state.flags &= ~SEQSTATE_CHANGED;
  }
  Consume(unique->texAnimStatus);
  Consume(unique->cameraStatus);
  Consume(unique->geosetAnimStatus);
  unique->flags |= kept ? ANIM_CONSUMED_HIDDEN : ANIM_CONSUMED;
}

}  // namespace

uint8_t AnimColorByte(float v, float scale) {
  if (!(v > 0.0f)) return 0;  // NaN and negatives
  if (v > 1.0f) v = 1.0f;
  float x = v * scale;
  // Truncates instead of rounding: 0.5 at a scale of 255 is 127.5 and gives 127. The cap matters
  // for scales above 255, where the conversion would not fit a byte.
  return uint8_t(x > 255.0f ? 255.0f : x);
}

void AnimSetGroundCallback(ANIMGROUNDCALLBACK callback, float range) {
  s_groundCallback = callback;
  s_groundRange = range;
}

// The caller must have the model's root matrix on top of the stack. An override id other than -1
// evaluates the instance as if that animation were playing, with look-ats and blending off.
void AnimEvaluateInstance(HANIM h, const ANIMEVALDATA& data) {
  BRASK_ASSERT(h);
  CAnim* unique = AnimFromHandle(h);
  CAnimData* shared = unique->Shared();
  BRASK_ASSERT(shared);
  BRASK_ASSERT(shared->flags & ANIMDATA_BUILT);
  BRASK_ASSERT((shared->flags & ANIMDATA_STATIC) == 0);
  BRASK_ASSERT(data.boneMtx || !data.numBones);
  BRASK_ASSERT(data.textureMtx || !data.numTexBones);
  ANIMINFO info;
  info.unique = unique;
  info.shared = shared;
  info.pivots = data.pivots;
  info.data = &data;
  if (data.position) info.position = *data.position;
  if (data.cameraVector) {
    info.cameraVector = *data.cameraVector;
    float sq = info.cameraVector.SquaredMag();
    // A vector of almost no length is left as it is, because dividing by its length would blow it
    // up.
    if (sq >= 2.3841858e-7f) info.cameraVector = info.cameraVector * (1.0f / std::sqrt(sq));
  }
  DecomposeRoot(info);
  uint8_t flags = unique->flags;
  if (data.overrideAnimId == -1) {
    s_evalOverride = false;
    s_lookAtMask = 0x02, s_lookAtAfterMask = 0x40;
  } else {
    s_evalOverride = true;
    // Sequence 0 stands in when the id is out of range or the model lacks that animation. The cast
    // to unsigned turns other negative ids into huge ones, which fail the range check.
    uint32_t q = 0;
    if (unique->seqMapIndex < shared->seqOrder.Count()) {
      CSeqOrdering& o = shared->seqOrder[unique->seqMapIndex];
      if (uint32_t(data.overrideAnimId) < o.order.Count() && o.order[uint32_t(data.overrideAnimId)].seqIndex != 255)
        q = o.order[uint32_t(data.overrideAnimId)].seqIndex;
    }
    info.overrideState = {uint8_t(q), SEQSTATE_CHANGED};
    if (q < unique->seqStatus.Count()) unique->seqStatus[q].advanceAlways = 1;
    s_lookAtMask = 0, s_lookAtAfterMask = 0;
    // Keeps the override pose out of the cross-fade records. The saved flags bring blending back
    // at the end.
    unique->flags &= ~ANIM_BLENDING;
  }
  TextureAnims(info);
  GeosetAnims(info);
  Layers(info);
  // Roots have no parent pivot, so zero is passed.
  for (uint32_t i = 0; i < shared->rootObjs.Count(); ++i) Walk(info, shared->rootObjs[i], kZero, shared->obj.Count());
  ConsumeChanged(info);
  // Also discards a consumed bit set during the override pass, so the next normal pass consumes
  // the flags itself.
  if (data.overrideAnimId != -1) unique->flags = flags;
}
