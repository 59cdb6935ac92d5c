// Particle emitters of the second kind from the emitter records of either file form:
// one emitter of the particle registry per record, of the record's shape, with its
// settings, keys and material; a record's second file lends up to four child
// emitters, and a geometry model makes model particles. Emitters start hidden: the
// animation shows them through their visibility tracks.
#include "Model/Anim/Anim.h"
#include "Model/File/MdlFile.h"
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelRecords.h"
#include "SStr.h"
#include "Services/Effects/EffectManager.h"
#include "Services/Effects/ParticleShapes.h"
#include "Services/Texture/Texture.h"

namespace {

// The fixed part after the node, up to and with the spline point count.
constexpr uint32_t EMITTER2_FIXED_BYTES = 791;
constexpr uint32_t TEXS_RECORD_BYTES = 268;
// Files lending child emitters may lend from files of their own; a chain that leads
// back to itself stops at this depth.
constexpr uint32_t MODEL_MAX_EMITTER_DEPTH = 8;
constexpr uint32_t MODEL_MAX_CHILD_EMITTERS = CParticleEmitter2::MAX_CHILD_EMITTERS;

// Geometry models being built within one another's emitters; files naming each other
// would otherwise build without end.
uint32_t s_geometryDepth = 0;

enum : uint32_t {
  EMITTER2_UNSHADED = 0x8000,
  EMITTER2_SORT_FAR_Z = 0x10000,
  EMITTER2_UNFOGGED = 0x40000,
  EMITTER2_MODEL_SPACE = 0x80000,
  EMITTER2_INHERIT_SCALE = 0x100000,
  EMITTER2_IVEL_LIN = 0x200000,
  EMITTER2_0X_KILL = 0x400000,
  EMITTER2_Z_VEL_ONLY = 0x800000,
  EMITTER2_TUMBLE_R = 0x1000000,
  EMITTER2_TAIL_GROWS = 0x2000000,
  EMITTER2_EXTRUDE = 0x4000000,
  EMITTER2_XY_QUADS = 0x8000000,
  EMITTER2_PROJECT = 0x10000000,
  EMITTER2_FOLLOW = 0x20000000,
};

// The fields of a binary record, read in file order.
struct CFieldCursor {
  const uint8_t* p;
  uint32_t U32() {
    uint32_t v = ImageU32(p);
    p += 4;
    return v;
  }
  float F32() {
    float v = ImageF32(p);
    p += 4;
    return v;
  }
  void Name(char* out) {
    memcpy(out, p, 260);
    out[259] = 0;
    p += 260;
  }
};

// A binary record's fixed values as the text form's record (its tracks empty): false
// when its spline points run past the record.
bool DecodeRecord(const uint8_t* record, MDLPARTICLEEMITTER2& e) {
  uint32_t recordBytes = ImageU32(record);
  e.obj.flags = ModelRecordNodeFlags(record);
  e.obj.objectId = ModelRecordObjectId(record);
  const uint8_t* fields = ModelRecordFields(record, true);
  uint64_t left = recordBytes - uint64_t(fields - record);
  CFieldCursor c{fields + 4};
  e.type = c.U32();
  for (float* f : {&e.speed, &e.variation, &e.latitude, &e.longitude, &e.gravity, &e.zSource, &e.lifeSpan,
                   &e.emissionRate, &e.length, &e.width})
    *f = c.F32();
  e.rows = c.U32();
  e.columns = c.U32();
  e.headOrTail = c.U32();
  e.tailLength = c.F32();
  e.time = c.F32();
  for (C3Color& color : e.segmentColor) {
    color.r = c.F32();
    color.g = c.F32();
    color.b = c.F32();
  }
  for (uint8_t& a : e.alpha) a = *c.p++;
  for (float& s : e.particleScaling) s = c.F32();
  for (uint32_t* uv : {e.lifeSpanUVAnim, e.decayUVAnim, e.tailUVAnim, e.tailDecayUVAnim})
    for (int i = 0; i < 3; ++i) uv[i] = c.U32();
  e.filterMode = c.U32();
  e.textureId = c.U32();
  e.priorityPlane = int32_t(c.U32());
  e.replaceableId = c.U32();
  c.Name(e.geometryModel);
  c.Name(e.recursionModel);
  e.fps = c.F32();
  e.twinkleOnOff = c.F32();
  e.twinkleScale[0] = c.F32();
  e.twinkleScale[1] = c.F32();
  e.iVelScale = c.F32();
  for (float& f : e.tumble) f = c.F32();
  e.drag = c.F32();
  e.rotation = c.F32();
  for (float& f : e.wind) f = c.F32();
  e.windTime = c.F32();
  for (float& f : e.followParams) f = c.F32();
  uint32_t points = c.U32();
  if (uint64_t(EMITTER2_FIXED_BYTES) + 12 * uint64_t(points) > left) return false;
  e.splinePoints.SetCount(points);
  for (uint32_t i = 0; i < points; ++i, c.p += 12) e.splinePoints[i] = ImageVector(c.p);
  return true;
}

// Where a record's textures and second files come from: a binary image's texture
// section, or a text model's texture list.
struct CEmitterFile {
  const uint8_t* texs = nullptr;
  uint32_t numTexs = 0;
  const MDLDATA* tree = nullptr;
  uint32_t options = 0;
  const char* fileName = "";
  CStatus* status = nullptr;
  const CEmitterFile* lentBy = nullptr;  // the file whose record named this one
  uint32_t depth = 0;

  // Whether a file lending children is this one or one that led here: lending it again
  // would go round without end.
  bool InChain(const char* name) const {
    for (const CEmitterFile* f = this; f; f = f->lentBy)
      if (ModelSameFile(name, f->fileName)) return true;
    return false;
  }

  // The texture file of an id; false for an id naming none.
  bool TextureName(uint32_t id, char (&name)[261]) const {
    name[0] = 0;
    if (tree) {
      if (id >= tree->textures.Count()) return false;
      memcpy(name, tree->textures[id].image, 260);
    } else {
      if (id >= numTexs) return false;
      memcpy(name, texs + id * TEXS_RECORD_BYTES + 4, 260);
    }
    name[260] = 0;
    return name[0] != 0;
  }
};

NQuorrel::CImVector KeyColor(const MDLPARTICLEEMITTER2& e, uint32_t i) {
  const C3Color& c = e.segmentColor[i];
  return NQuorrel::CImVector(AnimColorByte(c.b), AnimColorByte(c.g), AnimColorByte(c.r), e.alpha[i]);
}

uint8_t EmitFlags(uint32_t flags, uint32_t type) {
  uint8_t f = 0;
  if (flags & EMITTER2_MODEL_SPACE) f |= CParticleEmitter2::EMIT_MODEL_SPACE;
  if (flags & EMITTER2_INHERIT_SCALE) f |= CParticleEmitter2::EMIT_INHERIT_SCALE;
  if (flags & EMITTER2_IVEL_LIN) f |= CParticleEmitter2::EMIT_INHERIT_VELOCITY;
  if (flags & EMITTER2_EXTRUDE) f |= CParticleEmitter2::EMIT_EXTRUDE;
  if (flags & EMITTER2_XY_QUADS) f |= CParticleEmitter2::EMIT_XY_QUADS;
  if (type == CParticleEmitter2::TYPE_SPHERE && (flags & EMITTER2_0X_KILL)) f |= CParticleEmitter2::EMIT_KILL_OUTWARD;
  if (type == CParticleEmitter2::TYPE_SPHERE && (flags & EMITTER2_Z_VEL_ONLY)) f |= CParticleEmitter2::EMIT_STRAIGHT_UP;
  if (flags & EMITTER2_TUMBLE_R) f |= CParticleEmitter2::EMIT_RANDOM_SIGN;
  return f;
}

CParticleEmitter2::MATERIAL EmitterMaterial(const MDLPARTICLEEMITTER2& e) {
  CParticleEmitter2::MATERIAL m{GxBlend_Opaque,
                                uint8_t(CParticleEmitter2::RENDER_LIT | CParticleEmitter2::RENDER_FOGGED |
                                        CParticleEmitter2::RENDER_DEPTH_WRITE)};
  static const EGxBlend s_blends[4] = {GxBlend_Alpha, GxBlend_Add, GxBlend_Mod, GxBlend_Mod2x};
  if (e.filterMode < 4) {
    m.blendMode = s_blends[e.filterMode];
    m.renderFlags &= uint8_t(~CParticleEmitter2::RENDER_DEPTH_WRITE);
  } else if (e.filterMode == 4) {
    m.blendMode = GxBlend_AlphaKey;
  }
  if (e.obj.flags & EMITTER2_UNSHADED) m.renderFlags &= uint8_t(~CParticleEmitter2::RENDER_LIT);
  if (e.obj.flags & EMITTER2_UNFOGGED) m.renderFlags &= uint8_t(~CParticleEmitter2::RENDER_FOGGED);
  return m;
}

// A registered emitter (the registry steps it) or, for a child, a private one its
// parent steps and releases.
CParticleEmitter2* NewEmitter(uint32_t type, bool child) {
  if (child) {
    if (type == CParticleEmitter2::TYPE_SPHERE) return new CSphereParticleEmitter;
    if (type == CParticleEmitter2::TYPE_SPLINE) return new CSplineParticleEmitter;
    return new CPlaneParticleEmitter;
  }
  return CreateParticleEmitter2(type);
}

void AddChildren(CParticleEmitter2* parent, const MDLPARTICLEEMITTER2& e, const CEmitterFile& file);

CParticleEmitter2* SetupEmitter(const MDLPARTICLEEMITTER2& e, const CEmitterFile& file, bool child) {
  CParticleEmitter2* emitter = NewEmitter(e.type, child);
  emitter->SetVisible(false);
  emitter->SetSpeed(e.speed);
  emitter->SetVariation(e.variation);
  emitter->SetLatitude(e.latitude);
  emitter->SetLongitude(e.longitude);
  emitter->SetGravity(e.gravity);
  emitter->SetZSource(e.zSource);
  emitter->SetLifeSpan(e.lifeSpan);
  // A spline's rate depends on its length: rate first.
  emitter->SetEmissionRate(e.emissionRate);
  emitter->SetLength(e.length);
  emitter->SetWidth(e.width);
  emitter->SetTextureCells(e.rows, e.columns);
  emitter->SetFlags(EmitFlags(e.obj.flags, e.type));
  uint8_t flags2 = 0;
  if (e.obj.flags & EMITTER2_PROJECT) flags2 |= CParticleEmitter2::EMIT2_PROJECT;
  if (e.obj.flags & EMITTER2_FOLLOW) flags2 |= CParticleEmitter2::EMIT2_FOLLOW;
  emitter->SetFlags2(flags2);
  if (e.headOrTail <= 2)
    emitter->SetHeadTail(e.headOrTail != 1, e.headOrTail != 0, e.tailLength, (e.obj.flags & EMITTER2_TAIL_GROWS) != 0);

  const uint32_t* head[2] = {e.lifeSpanUVAnim, e.decayUVAnim};
  const uint32_t* tail[2] = {e.tailUVAnim, e.tailDecayUVAnim};
  for (uint32_t k = 0; k < 2; ++k) {
    CParticleKey key;
    key.SetTimes(k ? e.time : 0.0f, k ? 1.0f : e.time);
    key.SetLifeSpan(e.lifeSpan);
    key.SetColors(KeyColor(e, k), KeyColor(e, k + 1));
    key.SetScales(e.particleScaling[k], e.particleScaling[k + 1]);
    key.SetHeadCells(int32_t(head[k][0] > 255 ? 255 : head[k][0]), int32_t(head[k][1] > 255 ? 255 : head[k][1]));
    key.SetTailCells(int32_t(tail[k][0] > 255 ? 255 : tail[k][0]), int32_t(tail[k][1] > 255 ? 255 : tail[k][1]));
    key.SetRepeat(float(head[k][2]));
    emitter->SetParticleKey(k, key);
  }

  CParticleEmitter2::MATERIAL material = EmitterMaterial(e);
  if (e.obj.flags & EMITTER2_SORT_FAR_Z) emitter->SetSorted(true);
  char name[261];
  HTEXTURE texture = nullptr;
  if (file.TextureName(e.textureId, name)) {
    CGxTexFlags flags;
    flags.m_filter = GxTex_Linear;
    flags.m_maxAnisotropy = 1;
    texture = TextureCreate(name, flags, file.status, 1);
  }
  emitter->SetMaterial(material, texture);
  if (texture) HandleRelease(texture);
  emitter->SetPriorityPlane(e.priorityPlane);
  emitter->SetReplaceableId(e.replaceableId);

  // The text form lends the children before it loads the geometry model.
  if (file.tree && e.recursionModel[0]) AddChildren(emitter, e, file);
  if (e.geometryModel[0] && !file.InChain(e.geometryModel) && s_geometryDepth < MODEL_MAX_EMITTER_DEPTH) {
    MODELCREATEOPTIONS options;
    options.flags = file.options & ~uint32_t(MODEL_OPT_SEQUENCE_NAMES | MODEL_OPT_BONE_NAMES | MODEL_OPT_CAMERA_NAMES);
    ++s_geometryDepth;
    HMODEL model = ModelCreate(e.geometryModel, &options, file.status);
    --s_geometryDepth;
    if (model) {
      emitter->SetModel(model);
      HandleRelease(model);
    }
  }
  if (!file.tree && e.recursionModel[0]) AddChildren(emitter, e, file);

  emitter->SetTwinkle(e.fps, e.twinkleOnOff, e.twinkleScale[0], e.twinkleScale[1]);
  if (e.twinkleOnOff == 0.0f) file.status->Add(1, "Particle system with 0 twinkle\n");
  emitter->SetInheritVelocityScale(e.iVelScale);
  for (uint32_t i = 0; i < 3; ++i) emitter->SetTumble(i, e.tumble[2 * i], e.tumble[2 * i + 1] - e.tumble[2 * i]);
  emitter->SetDrag(e.drag);
  emitter->SetSpin(e.rotation);
  emitter->SetWind(C3Vector(e.wind[0], e.wind[1], e.wind[2]), e.windTime);
  emitter->SetFollowParams(e.followParams[0], e.followParams[1], e.followParams[2], e.followParams[3]);
  if (e.splinePoints.Count() && e.type == CParticleEmitter2::TYPE_SPLINE)
    static_cast<CSplineParticleEmitter*>(emitter)->SetSplinePoints(e.splinePoints.Ptr(), e.splinePoints.Count());
  return emitter;
}

void Adopt(CParticleEmitter2* parent, CParticleEmitter2* child) {
  child->SetVisible(true);
  if (!parent->AddChild(child)) child->Release();
}

// The first emitters of the record's second file, each visible at once. A file that
// cannot be read, or a chain of files too deep, lends none.
void AddChildren(CParticleEmitter2* parent, const MDLPARTICLEEMITTER2& e, const CEmitterFile& file) {
  if (file.depth + 1 >= MODEL_MAX_EMITTER_DEPTH || file.InChain(e.recursionModel)) return;
  CNullStatus quiet;
  if (file.tree) {
    MDLDATA* tree = new MDLDATA;
    if (MDLFileLoad(e.recursionModel, tree, nullptr)) {
      CEmitterFile lender{nullptr, 0, tree, file.options, e.recursionModel, file.status, &file, file.depth + 1};
      for (uint32_t i = 0; i < tree->particleEmitters2.Count() && i < MODEL_MAX_CHILD_EMITTERS; ++i)
        Adopt(parent, SetupEmitter(tree->particleEmitters2[i], lender, true));
    }
    delete tree;
    return;
  }
  uint32_t size = 0;
  void* image = MDLFileLoadBinaryConst(e.recursionModel, &size, &quiet);
  if (!image) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(image);
  uint32_t texsBytes = 0;
  const uint8_t* texs = ModelFindPayload(bytes, size, "TEXS", &texsBytes);
  CModelRecords records;
  if (texs && ModelFindRecords(bytes, size, "PRE2", true, EMITTER2_FIXED_BYTES, e.recursionModel, &quiet, &records)) {
    CEmitterFile lender{
        texs,          texsBytes / TEXS_RECORD_BYTES, nullptr, file.options, e.recursionModel, file.status, &file,
        file.depth + 1};
    const uint8_t* r = records.first;
    for (uint32_t i = 0; i < records.count && i < MODEL_MAX_CHILD_EMITTERS; ++i, r = CModelRecords::Next(r)) {
      MDLPARTICLEEMITTER2 record;
      if (DecodeRecord(r, record)) Adopt(parent, SetupEmitter(record, lender, true));
    }
  }
  MDLFileFreeBinary(image);
}

}  // namespace

CParticleEmitter2* CreateParticleEmitter2(uint32_t type) {
  CParticleManager* manager = ParticleManagerGet();
  BRASK_VALIDATE(manager, "partMgr");
  if (type == CParticleEmitter2::TYPE_SPHERE) return manager->CreateSphereEmitter();
  if (type == CParticleEmitter2::TYPE_SPLINE) return manager->CreateSplineEmitter();
  return manager->CreatePlaneEmitter();
}

bool ModelReadParticleEmitters2(const uint8_t* image, uint32_t size, uint32_t options, CModelComplex* unique,
                                CModelShared* shared, const char* fileName, CStatus* status) {
  CModelRecords records;
  if (!ModelFindRecords(image, size, "PRE2", true, EMITTER2_FIXED_BYTES, fileName, status, &records)) return false;
  if (!records.first) return true;
  uint32_t texsBytes = 0;
  const uint8_t* texs = ModelFindPayload(image, size, "TEXS", &texsBytes);
  CEmitterFile file{texs, texs ? texsBytes / TEXS_RECORD_BYTES : 0, nullptr, options, fileName, status, nullptr, 0};
  unique->emitters2.SetCount(records.count);
  shared->emitterObjects.SetCount(records.count);
  const uint8_t* r = records.first;
  for (uint32_t i = 0; i < records.count; ++i, r = CModelRecords::Next(r)) {
    shared->emitterObjects[i] = ModelRecordObjectId(r);
    MDLPARTICLEEMITTER2 record;
    if (!DecodeRecord(r, record)) {
      status->Add(1, "Model %s: a particle emitter's spline runs past its record; it is left out.\n", fileName);
      continue;
    }
    unique->emitters2[i] = SetupEmitter(record, file, false);
  }
  return true;
}

void ModelBuildParticleEmitters2(const MDLDATA* tree, uint32_t options, CModelComplex* unique, CModelShared* shared,
                                 const char* fileName, CStatus* status) {
  uint32_t n = tree->particleEmitters2.Count();
  CEmitterFile file{nullptr, 0, tree, options, fileName, status, nullptr, 0};
  unique->emitters2.SetCount(n);
  shared->emitterObjects.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    shared->emitterObjects[i] = tree->particleEmitters2[i].obj.objectId;
    unique->emitters2[i] = SetupEmitter(tree->particleEmitters2[i], file, false);
  }
}

void ModelDetachEmitters2(TSFixedArray<CParticleEmitter2*>& emitters) {
  for (uint32_t i = 0; i < emitters.Count(); ++i)
    if (emitters[i]) ParticleManagerGet()->DetachEmitter2(emitters[i]);
  emitters.SetCount(0);
}
