// Effect models: their file names, their creation with the effect options, their
// placement in the world, and the preloading that leaves a spell's models cached.
#include <cstring>

#include "DBClient.h"
#include "MapEntity.h"
#include "Model/Render/ModelRender.h"
#include "SErr.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitEffectsInternal.h"
#include "World.h"

namespace {

// Creates effect models with one fixed set of options, for showing and for preloading alike.
// CreateModel does the work and collects load problems in a CStatus, which UnitEffectCreateModel
// and PreloadSpell pass to the system messages. Preloading goes from a spell to its visual, to the
// visual's kits, to their effect names, creating each model and releasing it at once. A record id
// without a row ends its branch quietly, so callers need not filter their columns.
const char* const kEffectSequenceNames[] = {"Stand", "Hold", "Decay"};
const char* const kEffectEventNames[] = {"$DTH"};

// Accepts null, so the result of a failed creation can be passed straight in.
void Release(HMODEL model) {
  if (model) ObjectModelRelease(model);
}

// The caller owns the returned reference. The event callback is installed before animation 0 is
// set, so userValue must already be usable when this is called.
HMODEL CreateModel(const char* fileName, ModelEvent eventCallback, void* userValue, CStatus* status) {
  MODELCREATEOPTIONS options;
  options.flags = MODEL_OPT_FALLBACK | MODEL_OPT_BONE_NAMES | MODEL_OPT_SEQUENCE_NAMES;
  options.sequenceNames = kEffectSequenceNames;
  // This count and numBoneNames are written by hand and must follow the lengths of the arrays
  // above.
  options.numSequenceNames = 3;
  options.boneNames = kEffectEventNames;
  options.numBoneNames = 1;
  HMODEL model = ObjectModelCreateWithOptions(fileName, &options, status);
  if (!model) return nullptr;
  if (eventCallback) ObjectModelSetEventCallback(model, eventCallback, userValue, false);
  ObjectModelSetAnimation(model, 0, 0);
  return model;
}

// The world matrix of a point turned by a facing about the vertical.
NQuorrel::C44Matrix PlacedAt(const C3Vector& point, float facing) {
  NQuorrel::C44Matrix matrix;
  matrix.Translate(point);
  matrix.Rotate(facing, C3Vector(0.0f, 0.0f, 1.0f), true);
  return matrix;
}

// The effect names of a kit, in preload order.
void KitEffects(const SpellVisualKitRec* kit, int32_t out[10]) {
  // Not in column order: m_col12 comes fourth. The caller's array must have room for ten, and ids
  // without a row may stay in, since UnitEffectPreloadName skips them.
  const int32_t names[10] = {kit->m_col3, kit->m_col4, kit->m_col5,    kit->m_col12,   kit->m_col6,
                             kit->m_col7, kit->m_col8, kit->m_col9[0], kit->m_col9[1], kit->m_col9[2]};
  std::memcpy(out, names, sizeof(names));
}

// A spell's triggered spells are preloaded too; the depth bounds a table whose
// spells trigger each other.
const uint32_t kMaxPreloadDepth = 8;

// Each level keeps its own status and posts it before going deeper. A spell without a visual row
// returns early, so the spells it triggers are not followed either.
void PreloadSpell(uint32_t spellId, uint32_t depth) {
  const SpellRec* spell = g_spellDB.GetRecord(int32_t(spellId));
  if (!spell) return;
  const SpellVisualRec* visual = g_spellVisualDB.GetRecord(spell->m_col107);
  if (!visual) return;
  CStatus status;
  // m_col11 works as a switch for the effect named in m_col12; the line below needs both m_col6
  // and a nonzero m_col7.
  if (visual->m_col11) UnitEffectPreloadName(uint32_t(visual->m_col12), &status);
  if (visual->m_col6 && visual->m_col7) UnitEffectPreloadName(uint32_t(visual->m_col7), &status);
  const int32_t kits[5] = {visual->m_col1, visual->m_col2, visual->m_col3, visual->m_col4, visual->m_col5};
  for (int32_t kit : kits) UnitEffectPreloadKit(uint32_t(kit), &status);
  SysMsgAddStatus(status, 16);
  // Tested after the loading, so depth 8 still loads its own models but goes no deeper. Two spells
  // that trigger each other therefore stop after nine levels, 0 to 8.
  if (depth >= kMaxPreloadDepth) return;
  for (uint32_t i = 0; i < 3; ++i) {
    int32_t effect = spell->m_col56[i];
    // The three columns are read at the same index: m_effectMiscValue[i] is followed as a spell id
    // only when effect i is one of these kinds.
    if (effect == 32 || effect == 64 || (effect == 6 && spell->m_col83[i] == 23))
      PreloadSpell(uint32_t(spell->m_effectMiscValue[i]), depth + 1);
  }
}

}  // namespace

// The object is only checked and has no part in the name. A null fileName fails its check, while
// an empty one is replaced by the placeholder; the copy is bounded by bufferChars.
void UnitEffectGetModelFileName(const char* fileName, CGObject_C* object, char* buffer, uint32_t bufferChars) {
  BRASK_VALIDATE(object, "object");
  BRASK_VALIDATE(buffer, "buffer");
  BRASK_VALIDATE(bufferChars, "size");
  BRASK_VALIDATE(fileName, "fileName");
  SStrCopy(buffer, *fileName ? fileName : UNITEFFECT_PLACEHOLDER_MODEL, bufferChars);
}

HMODEL UnitEffectCreateModel(const char* fileName, ModelEvent eventCallback, void* userValue) {
  CStatus status;
  HMODEL model = CreateModel(fileName, eventCallback, userValue, &status);
  SysMsgAddStatus(status, 16);
  return model;
}

// A record without a file name gives null here, where UnitEffectAttach would show the placeholder.
HMODEL SpellVisualEffectNameCreateModel(const SpellVisualEffectNameRec* record) {
  return record && record->m_col2 ? UnitEffectCreateModel(record->m_col2, nullptr, nullptr) : nullptr;
}

// Null means that there was no model or no entity. The pointer returned is the world's entity and
// never the model.
void* SpellVisualEffectNameAddToWorld(const SpellVisualEffectNameRec* record, const C3Vector& point, float facing) {
  HMODEL model = SpellVisualEffectNameCreateModel(record);
  if (!model) return nullptr;
  // The world's entity, as the shard objects' doodads are; none before the world's pools exist.
  CMapEntity* object = CWorld::HasPools() ? CWorld::AddEntity(0, 0, nullptr, model, 0) : nullptr;
  if (object) {
    NQuorrel::CAaBox box(C3Vector(-0.5f, -0.5f, 0.0f), C3Vector(0.5f, 0.5f, 1.0f));
    ObjectModelGetBoundingBox(model, &box);
    const NQuorrel::C44Matrix placed = PlacedAt(point, facing);
    const NQuorrel::CAaBox bounds(point + box.min, point + box.max);
    CWorld::SetObjectTransform(object, &placed, &bounds);
  }
  // This function's own reference is dropped whether or not an entity was made.
  Release(model);
  return object;
}

void UnitEffectPreloadName(uint32_t recordId, CStatus* status) {
  const SpellVisualEffectNameRec* record = g_spellVisualEffectNameDB.GetRecord(int32_t(recordId));
  if (!record || !record->m_col2) return;
  CStatus own;
  // Without a caller's status the load problems land in the local one and are not reported. A
  // failed load passes null to Release.
  Release(CreateModel(record->m_col2, nullptr, nullptr, status ? status : &own));
}

void UnitEffectPreloadKit(uint32_t kitId, CStatus* status) {
  const SpellVisualKitRec* kit = g_spellVisualKitDB.GetRecord(int32_t(kitId));
  if (!kit) return;
  int32_t names[10];
  KitEffects(kit, names);
  // Repeated names are not filtered; each occurrence is created and released again.
  for (int32_t name : names) UnitEffectPreloadName(uint32_t(name), status);
}

void SpellVisualPreloadSpell(uint32_t spellId) { PreloadSpell(spellId, 0); }
