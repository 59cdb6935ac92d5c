// Standalone effects: effect models placed in the world, at most
// maxOneShotUnitEffects at once; the one nearest the camera's subject gives way to
// a farther new one.
#include <cstring>
#include <new>

#include "Base/CDataAllocator.h"
#include "CGObject_C.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "MapEntity.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "SStr.h"
#include "UnitEffectsInternal.h"
#include "World.h"

namespace {

CDataAllocator s_standaloneAllocator(sizeof(ONESHOTSTANDALONEEFFECTNODE), 64);
TSList<ONESHOTSTANDALONEEFFECTNODE> s_standaloneEffects;
uint32_t s_standaloneCount;
bool s_standaloneEnding;
CVar* s_maxOneShotUnitEffects;
UNITEFFECTHOOKS s_hooks;

void DestroyStandalone(ONESHOTSTANDALONEEFFECTNODE* node) {
  node->targets.Clear();
  // The entity went with the world's pools if they are gone.
  if (node->worldObject && CWorld::HasPools()) CWorld::RemoveObject(node->worldObject);
  if (node->model) {
    ObjectModelSetSequenceCallback(node->model, 0, nullptr, nullptr);
    ObjectModelSetEventCallback(node->model, nullptr, nullptr, false);
    ObjectModelRelease(node->model);
  }
  node->m_link.Unlink();
  node->~ONESHOTSTANDALONEEFFECTNODE();
  std::memset(static_cast<void*>(node), 0xDD, sizeof(*node));
  s_standaloneAllocator.PutData(node);
  --s_standaloneCount;
}

void UnitEffectStandaloneOnModelEvent(const char* name, const C3Vector& position, void* user, int32_t) {
  const ONESHOTSTANDALONEEFFECTNODE* node = static_cast<const ONESHOTSTANDALONEEFFECTNODE*>(user);
  if (!node || !name) return;
  if (!std::strncmp(name, "$SND", 4)) {
    UnitEffectPlayEventSound(name + 4, node->position + position);
  } else if (!std::strncmp(name, "$HIT", 4)) {
    for (uint32_t i = 0; i < node->targets.Count(); ++i) UnitEffectHitReaction(node->targets[i]);
  }
}

// The effect goes with its first sequence, once a frame has drawn it.
int UnitEffectStandaloneOnSequenceEnd(HMODEL, void* param) {
  if (!param) return 1;
  ONESHOTSTANDALONEEFFECTNODE* node = static_cast<ONESHOTSTANDALONEEFFECTNODE*>(param);
  if (node->ending) return 1;
  if (node->bornFrame == UnitEffectsFrame()) {
    node->ending = 1;
    s_standaloneEnding = true;
    return 1;
  }
  DestroyStandalone(node);
  return 0;
}

// The point the eviction measures from: the camera's subject, else the camera.
bool ReferencePoint(C3Vector* point) {
  uint64_t target = s_hooks.cameraTarget ? s_hooks.cameraTarget() : 0;
  if (CGObject_C* object = target ? ClntObjMgrFindObject(target) : nullptr) {
    *point = object->GetPosition();
    return true;
  }
  return s_hooks.cameraPosition && s_hooks.cameraPosition(point);
}

float SquaredDistance(const C3Vector& a, const C3Vector& b) {
  C3Vector d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Destroys the live effect nearest the reference point when it is nearer than the
// new one; false when none is.
bool UnitEffectEvictStandalone(const C3Vector& position) {
  C3Vector reference;
  if (!ReferencePoint(&reference)) return false;
  float best = SquaredDistance(reference, position);
  ONESHOTSTANDALONEEFFECTNODE* nearest = nullptr;
  for (ONESHOTSTANDALONEEFFECTNODE* node = s_standaloneEffects.Head(); node; node = s_standaloneEffects.Next(node)) {
    float d = SquaredDistance(reference, node->position);
    if (d < best) {
      best = d;
      nearest = node;
    }
  }
  if (!nearest) return false;
  DestroyStandalone(nearest);
  return true;
}

}  // namespace

void UnitEffectsSetHooks(const UNITEFFECTHOOKS* hooks) { s_hooks = hooks ? *hooks : UNITEFFECTHOOKS{}; }

void UnitEffectsRegisterMaxOneShot() {
  s_maxOneShotUnitEffects =
      CVar_Register("maxOneShotUnitEffects", "maximum number of one shot unit effects allowed to play at once", 1, "64",
                    nullptr, 1, false, 0);
}

uint32_t UnitEffectsMaxOneShot() {
  if (!s_maxOneShotUnitEffects) return 64;
  return s_maxOneShotUnitEffects->m_intValue > 0 ? uint32_t(s_maxOneShotUnitEffects->m_intValue) : 0;
}

uint32_t UnitEffectStandaloneCount() { return s_standaloneCount; }

void UnitEffectPlayAt(const SpellVisualEffectNameRec* record, const C3Vector& position, const uint64_t* targets,
                      uint32_t targetCount, float facing, float scale) {
  if (!record) return;
  while (s_standaloneCount >= UnitEffectsMaxOneShot())
    if (!UnitEffectEvictStandalone(position)) return;
  // An empty file name shows the placeholder, as an attached effect does.
  char fileName[UNITEFFECT_FILENAME_CHARS];
  SStrCopy(fileName, record->m_col2 && *record->m_col2 ? record->m_col2 : UNITEFFECT_PLACEHOLDER_MODEL,
           sizeof(fileName));
  ONESHOTSTANDALONEEFFECTNODE* node =
      new (s_standaloneAllocator.GetData(1, "ONESHOTSTANDALONEEFFECTNODE", -2)) ONESHOTSTANDALONEEFFECTNODE;
  HMODEL model = UnitEffectCreateModel(fileName, UnitEffectStandaloneOnModelEvent, node);
  s_standaloneEffects.LinkNode(node, BTPL_LINK_BEFORE);
  ++s_standaloneCount;
  node->position = position;
  node->model = model;
  node->bornFrame = UnitEffectsFrame();
  // Without a model nothing would ever end the effect.
  if (!model) {
    DestroyStandalone(node);
    return;
  }
  NQuorrel::C44Matrix matrix;
  matrix.Translate(position);
  matrix.Rotate(facing, C3Vector(0.0f, 0.0f, 1.0f), true);
  matrix.Scale(scale);
  if (CWorld::HasPools()) node->worldObject = CWorld::AddEntity(0, 0, nullptr, model, 0);
  if (node->worldObject) {
    // The world places the model's own box by the matrix.
    NQuorrel::CAaBox box(C3Vector(-0.5f, -0.5f, 0.0f), C3Vector(0.5f, 0.5f, 1.0f));
    ObjectModelGetBoundingBox(model, &box);
    CWorld::SetObjectTransform(node->worldObject, &matrix, &box);
  }
  for (uint32_t i = 0; targets && i < targetCount; ++i) *node->targets.New() = targets[i];
  ObjectModelSetSequenceCallback(model, 0, UnitEffectStandaloneOnSequenceEnd, node);
}

void UnitEffectsEndStandalone() {
  if (!s_standaloneEnding) return;
  s_standaloneEnding = false;
  for (ONESHOTSTANDALONEEFFECTNODE* node = s_standaloneEffects.Head(); node;) {
    ONESHOTSTANDALONEEFFECTNODE* next = s_standaloneEffects.Next(node);
    if (node->ending) DestroyStandalone(node);
    node = next;
  }
}

void UnitEffectsReleaseStandalone() {
  while (ONESHOTSTANDALONEEFFECTNODE* node = s_standaloneEffects.Head()) DestroyStandalone(node);
  s_standaloneCount = 0;
  s_standaloneAllocator.Destroy("27ONESHOTSTANDALONEEFFECTNODE", -2);
}
