/*
 * Turns a row of the chain effects table into lightning objects and runs them until their time is
 * up. LightningChainCreate and LightningChainProcImpacts go through SpellVisualCreateLightning to
 * LightningObjectsCreate, which plans one bolt per target along the chain. LightningUpdateAll then
 * creates, moves and deletes those bolts in the shared manager. One reference to an object goes
 * with the list, and a caller that is handed a continuous object holds another.
 * LightningInitialize has to run first, as no object is made without the manager.
 */
#include "Lightning.h"

#include <cstring>

#include "Base/Handle.h"
#include "Base/Status.h"
#include "DBClient.h"
#include "Missiles.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "SErr.h"
#include "Services/Effects/Lightning.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "WorldFrameHooks.h"

using NQuorrel::C3Vector;

// Null before LightningInitialize and again after LightningShutdown.
CLightningManager* s_lightningManager = nullptr;

namespace {

TSList<LightningObject> s_objects;
uint32_t s_objectCount = 0;

constexpr uint32_t kMaxObjects = 3;
// Bolt ends are 16-bit GUID indices, 0xFFFF meaning none.
constexpr uint32_t kMaxTargets = 0xFFFEu;
// The key object a chain leaves its caster from.
constexpr uint32_t kKeyCastSource = 20;
// Height added to a unit's position when its model gives no cast source point.
constexpr float kCastSourceRise = 1.5f;

// Times wrap with the tick count: a is at or after b.
bool NotBefore(uint32_t a, uint32_t b) { return int32_t(a - b) >= 0; }

CGObject_C* Object(uint64_t guid) { return guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr; }

// Null for null or for an object that is not a unit, so a failed lookup can be passed straight in.
CGUnit_C* AsUnit(CGObject_C* object) {
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

// The object must not be null. A unit is struck at its impact point for the spell, other objects
// at their position.
C3Vector HitPoint(CGObject_C* object, uint32_t spell) {
  CGUnit_C* unit = AsUnit(object);
  if (!unit) return object->GetPosition();
  C3Vector point;
  UnitGetImpactPoint(unit, SpellGetMissileHitLocation(unit->m_guid, spell), &point);
  return point;
}

// The row's bolt parameters are 32-bit floats kept in integer columns.
float ParamAsFloat(int32_t word) {
  float value;
  // Copies the bits; a cast would convert the number, making 0x3F800000 into 1065353216.0 instead
  // of 1.0.
  memcpy(&value, &word, sizeof(value));
  return value;
}

void Destroy(LightningObject* object) {
  BRASK_VALIDATE(s_lightningManager, "s_lightningManager");
  for (uint32_t i = 0; i < object->m_bolts.Count(); ++i) {
    uint32_t id = object->m_bolts[i].lightningId;
    // BADBOLT marks a bolt that was never created or has already ended, so there is nothing to
    // delete.
    if (id != CLightningManager::BADBOLT) s_lightningManager->DeleteBolt(id);
  }
  if (object->m_texture) HandleRelease(object->m_texture);
  // LightningUpdateAll unlinks the object before releasing it, while LightningShutdown arrives
  // here with it still linked.
  if (object->m_link.IsLinked()) s_objects.UnlinkNode(object);
  --s_objectCount;
  delete object;
}

}  // namespace

// Returns whether the object stays on the list. Each bolt shows from its startTime up to, but not
// including, its endTime: with a delay of 100 and a duration of 500, bolt 2 runs from 200 to 700
// after creation. A continuous object ignores these windows.
bool LightningObject::Update(uint32_t now) {
  for (uint32_t i = 0; i < m_bolts.Count(); ++i) {
    Bolt& bolt = m_bolts[i];
    // Also skips the index 0xFFFF, as the GUID array never has more than 0xFFFF entries.
    if (bolt.source >= m_guids.Count() || bolt.target >= m_guids.Count()) continue;
    CGObject_C* source = Object(m_guids[bolt.source]);
    CGObject_C* target = Object(m_guids[bolt.target]);
    bool created = bolt.lightningId != CLightningManager::BADBOLT;
    if (m_continuous || (NotBefore(now, bolt.startTime) && !NotBefore(now, bolt.endTime))) {
      if (!source || !target) {
        // Hidden, not deleted, so the bolt can show again when the missing object returns.
        if (created) s_lightningManager->SetVisible(bolt.lightningId, false);
      } else {
        CGUnit_C* sourceUnit = AsUnit(source);
        // Only the first bolt leaves from the caster's cast point; later ones start where the bolt
        // before them struck.
        C3Vector from = sourceUnit && i == 0 ? UnitGetCastSourcePoint(sourceUnit) : HitPoint(source, m_spell);
        C3Vector to = HitPoint(target, m_spell);
        // A bolt is created on the first update that finds it due with both ends present. If the
        // manager answers BADBOLT, the next update tries again.
        if (!created) {
          bolt.lightningId =
              s_lightningManager->CreateBolt(from, to, ParamAsFloat(m_params[0]), ParamAsFloat(m_params[1]),
                                             NQuorrel::CImVector(0xFF, 0xFF, 0xFF, 0xFF), ParamAsFloat(m_params[2]),
                                             ParamAsFloat(m_params[3]), m_durationSeconds, m_texture, nullptr, nullptr);
          created = bolt.lightningId != CLightningManager::BADBOLT;
        } else {
          s_lightningManager->SetEndpoints(bolt.lightningId, &from, &to);
        }
        if (created) s_lightningManager->SetVisible(bolt.lightningId, true);
      }
    }
    // Stands outside the window test, so an expired bolt goes even when its source or target is
    // missing.
    if (!m_continuous && NotBefore(now, bolt.endTime) && created) {
      s_lightningManager->DeleteBolt(bolt.lightningId);
      bolt.lightningId = CLightningManager::BADBOLT;
    }
  }
  return m_continuous || !NotBefore(now, m_endTime);
}

// Ends a continuous object and gives back the caller's reference, so the caller must not use the
// pointer again. The next update at or after m_endTime drops the list's reference. Release comes
// last because it may delete this object.
void LightningObject::Stop() {
  m_endTime = MovementNow();
  m_continuous = false;
  Release();
}

void LightningObject::AddRef() { ++m_refCount; }

void LightningObject::Release() {
  BRASK_VALIDATE(m_refCount > 0, "refCount > 0");
  if (--m_refCount == 0) Destroy(this);
}

void LightningInitialize() {
  if (!s_lightningManager) s_lightningManager = new CLightningManager();
}

// Destroys the listed objects whatever their reference count, so pointers still held by callers
// end here. The manager goes last, since Destroy deletes bolts through it.
void LightningShutdown() {
  while (LightningObject* object = s_objects.Head()) Destroy(object);
  delete s_lightningManager;
  s_lightningManager = nullptr;
}

void LightningUpdateAll(uint32_t now, float elapsedSeconds) {
  for (LightningObject* object = s_objects.Head(); object;) {
    // Fetched first, because Release may delete the object and its links with it.
    LightningObject* next = s_objects.Next(object);
    if (!object->Update(now)) {
      s_objects.UnlinkNode(object);
      object->Release();
    }
    object = next;
  }
  // Runs after the objects, so the manager works with the end points set in this update.
  if (s_lightningManager) s_lightningManager->UpdateAll(elapsedSeconds);
}

void LightningRenderAll(const C3Vector& cameraPosition) {
  if (s_lightningManager) s_lightningManager->RenderAll(cameraPosition);
}

uint32_t LightningObjectCount() { return s_objectCount; }

void SpellVisualCreateLightning(CGUnit_C* caster, uint32_t chainEffect, uint32_t objectCount, bool continuous,
                                uint32_t spell, const uint64_t* targets, uint32_t targetCount, LightningObject** out,
                                uint32_t outCapacity) {
  if (!caster || !targets || !targetCount) return;
  LightningObjectsCreate(caster, chainEffect, objectCount, continuous, spell, targets, targetCount, out, outCapacity);
}

void LightningObjectsCreate(const CGUnit_C* caster, uint32_t chainEffect, uint32_t objectCount, bool continuous,
                            uint32_t spell, const uint64_t* targets, uint32_t targetCount, LightningObject** out,
                            uint32_t outCapacity) {
  const SpellChainEffectsRec* row = g_spellChainEffectsDB.GetRecord(int32_t(chainEffect));
  if (!row || !s_lightningManager || !caster || !targets || !targetCount) return;
  // The GUID array holds the caster too: 0xFFFE targets make 0xFFFF entries with 0xFFFE as the
  // highest index, which leaves 0xFFFF free to mean none.
  if (targetCount > kMaxTargets) targetCount = kMaxTargets;
  // With no array to fill, a capacity of 0 keeps out from being written.
  if (!out) outCapacity = 0;
  if (objectCount > kMaxObjects) objectCount = kMaxObjects;
  uint32_t duration = uint32_t(row->m_col5);
  uint32_t delay = uint32_t(row->m_col6);
  CStatus status;
  uint32_t now = MovementNow();
  uint32_t made = 0, stored = 0;
  // Runs at least once, even for an objectCount of 0. More objects follow only while out has room,
  // and only continuous ones use it up: with objectCount 3, a continuous call with capacity 1
  // makes one object, and one with capacity 2 makes two.
  do {
    auto* object = new LightningObject();
    s_objects.LinkNode(object, BTPL_LINK_BEFORE);
    ++s_objectCount;
    object->m_guids.SetCount(targetCount + 1);
    object->m_bolts.SetCount(targetCount);
    object->m_guids[0] = caster->m_guid;
    // Long enough for the whole chain while the delay is no longer than the duration: three
    // targets at 500 ms give 1500, and with a delay of 100 the last bolt ends at 700.
    object->m_endTime = now + duration * targetCount;
    object->m_params[0] = row->m_col1;
    object->m_params[1] = row->m_col2;
    object->m_params[2] = row->m_col3;
    object->m_params[3] = row->m_col4;
    // The column is in milliseconds, the manager's bolt takes seconds.
    object->m_durationSeconds = float(row->m_col5) * 0.001f;
    object->m_continuous = continuous;
    object->m_spell = spell;
    // A null or empty name leaves the object without a texture.
    if (row->m_col7 && *row->m_col7) {
      CGxTexFlags flags;
      flags.m_filter = 1;
      flags.m_wrapU = 1;
      flags.m_maxAnisotropy = 1;
      object->m_texture = TextureCreate(row->m_col7, flags, &status, 0);
    }
    for (uint32_t i = 0; i < targetCount; ++i) {
      object->m_guids[i + 1] = targets[i];
      LightningObject::Bolt& bolt = object->m_bolts[i];
      // Entry 0 is the caster and target i sits at i + 1, so bolt i joins each link to the next:
      // caster to first target, first to second.
      bolt.source = uint16_t(i);
      bolt.target = uint16_t(i + 1);
      bolt.startTime = now + i * delay;
      bolt.endTime = bolt.startTime + duration;
      bolt.lightningId = CLightningManager::BADBOLT;
    }
    // The caller's reference exists only where it can be given back.
    if (continuous && stored < outCapacity) {
      object->AddRef();
      out[stored++] = object;
    }
    ++made;
  } while (stored < outCapacity && made < objectCount);
  // One status gathers the texture messages of the objects made above and is reported once.
  SysMsgAddStatus(status, SYSMSG_CAT_WORLD);
}

// Without a model the unit's position has to do. Otherwise the key object's point is used, which
// comes relative to the camera and so needs the camera's position added; if the model lacks it,
// the position is raised instead.
C3Vector UnitGetCastSourcePoint(const CGUnit_C* unit) {
  C3Vector point = unit->GetPosition();
  if (!unit->m_model) return point;
  C3Vector relative;
  if (ObjectModelGetEventObjectPosition(unit->m_model, kKeyCastSource, false, &relative))
    return relative + WorldFrameCameraPosition();
  point.z += kCastSourceRise;
  return point;
}

// The result holds a reference that LightningChainStop gives back. It is null when nothing was
// made, and also for a chain that is not continuous, which ends by itself.
void* LightningChainCreate(uint64_t caster, uint32_t spell, const uint64_t* targets, uint32_t count,
                           uint32_t chainEffect, uint32_t objectCount, bool continuous) {
  LightningObject* kept = nullptr;
  SpellVisualCreateLightning(AsUnit(Object(caster)), chainEffect, objectCount, continuous, spell, targets, count, &kept,
                             1);
  return kept;
}

// Accepts null. Any other pointer must come from LightningChainCreate and be passed once, as Stop
// gives up its reference.
void LightningChainStop(void* chain) {
  if (chain) static_cast<LightningObject*>(chain)->Stop();
}

void LightningChainProcImpacts(uint64_t caster, uint32_t spell, uint8_t chainEffect, uint8_t objectCount,
                               const DEFERREDPROCIMPACT* impacts, uint32_t count) {
  if (!impacts || !count) return;
  TSGrowableArray<uint64_t> victims;
  victims.SetCount(count);
  // The order of the impacts becomes the order of the chain, the first victim being the one struck
  // from the caster.
  for (uint32_t i = 0; i < count; ++i) victims[i] = impacts[i].victim;
  // If the caster is gone or not a unit, null is passed and no lightning is made.
  SpellVisualCreateLightning(AsUnit(Object(caster)), chainEffect, objectCount, false, spell, victims.Ptr(), count,
                             nullptr, 0);
}
