// Effects attached to units: one list of nodes per unit, each an effect model on
// the unit's (or its mount's) model at an attachment point.
#include "UnitEffects.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "DBClient.h"
#include "Missiles.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "SErr.h"
#include "SMem.h"
#include "Services/SysMsg/SysMsg.h"
#include "Sound/SoundInterface.h"
#include "UnitEffectsInternal.h"

namespace {

// Hangs effect models on the models of units and takes them down again. UnitEffectAttach finds the
// parent model and point, then links a node into the unit's list in s_unitEffects, keyed by GUID.
// That node is the user value of the effect model's callbacks, so events and the end of a sequence
// lead back to it. Nodes die in DestroyNode, at once or, when no frame has been counted since
// their birth, at the next UnitEffectsEndFrame. Effects placed in the world are handed to
// UnitEffectPlayAt and never enter these lists.
const int32_t g_attachmentPoints[NUM_UNITEFFECTATTACHPOINTS] = {19, 20, 21, 22, -1, 17, 34, 23, 24, 25, 16, 15};
// Attach index 6's point falls back to this one.
const uint32_t kChestFallbackPoint = 15;

const char* const kHardcodedNames[UNITEFFECT_NUMEFFECTS] = {
    "HARDCODED Footstep Water Run Spray",
    "HARDCODED Footstep Water Walk Spray",
    "HARDCODED Breath Underwater",
    "HARDCODED Breath Cold",
    "HARDCODED Loot Art",
    "HARDCODED Unit Level Up",
    "HARDCODED Mount Poof",
    "HARDCODED Inebriated Bubbles",
    "HARDCODED PetLoyalty Up Base",
    "HARDCODED PetLoyalty Up Head",
    "HARDCODED PetLoyalty Down Base",
    "HARDCODED PetLoyalty Down Head",
};
// Pointers to the table's own rows, null until UnitEffectsBindHardcodedNames has run; readers test
// for null.
const SpellVisualEffectNameRec* g_spellVisualEffectNameRecs[UNITEFFECT_NUMEFFECTS];

// A unit's entry is made by its first attached effect and stays, even with an empty list, until
// UnitEffectsRemoveUnit deletes it.
TSHashTable<UNITONESHOTEFFECTDESC, CHashKeyGUID> s_unitEffects;
// The world frames drawn, and whether a node waits for one to end.
uint32_t s_frame;
// Set by EndNode so that UnitEffectsEndFrame walks the units only when some node is marked.
bool s_ending;

// The unbound answer is -1 and not 0, because a node's effectId is 0 until UnitEffectAttach fills
// it in.
int32_t LootArtId() {
  const SpellVisualEffectNameRec* rec = g_spellVisualEffectNameRecs[UNITEFFECT_LOOTART];
  return rec ? rec->m_ID : -1;
}

// Also takes a half-built node: with model and parentModel still null it only unlinks and frees.
// The node was built by placement new in SMemAlloc memory, hence the explicit destructor call
// followed by SMemFree.
void DestroyNode(ONESHOTEFFECTNODE* node) {
  BRASK_VALIDATE(node->attachmentId < NUM_ATTACH_SLOTS, "objectModelAttachmentPoint < NUM_ATTACH_SLOTS");
  if (node->model) {
    // Both callbacks carry this node as their user value, so they are cleared before the node's
    // memory goes, in case another reference keeps the model alive.
    ObjectModelSetSequenceCallback(node->model, 0, nullptr, nullptr);
    ObjectModelSetEventCallback(node->model, nullptr, nullptr, false);
    // Detaching needs the parent, so the node's reference to it is dropped only afterwards.
    if (node->parentModel) ObjectModelDetachChild(node->parentModel, node->attachmentId, node->model);
    ObjectModelRelease(node->model);
  }
  if (node->parentModel) ObjectModelRelease(node->parentModel);
  node->m_link.Unlink();
  node->~ONESHOTEFFECTNODE();
  SMemFree(node, "17ONESHOTEFFECTNODE", -2);
}

// The event's key is its first four characters and the rest is its argument: "$SND123" passes
// "123" on. The event's position is taken as an offset from the owner; when the owner is not found
// it is used as it stands.
void UnitEffectOnModelEvent(const char* name, const C3Vector& position, void* user, int32_t) {
  const ONESHOTEFFECTNODE* node = static_cast<const ONESHOTEFFECTNODE*>(user);
  if (!node || !name) return;
  if (!std::strncmp(name, "$HIT", 4)) {
    UnitEffectHitReaction(node->owner);
  } else if (!std::strncmp(name, "$SND", 4) || !std::strncmp(name, "SNDX", 4)) {
    C3Vector point = position;
    if (CGObject_C* owner = ClntObjMgrFindObject(node->owner)) point = point + owner->GetPosition();
    UnitEffectPlayEventSound(name + 4, point);
  }
}

// An effect's end: at once when a frame has drawn it, else once the frame being
// built is drawn (UnitEffectsEndFrame). False while it stays.
bool EndNode(ONESHOTEFFECTNODE* node) {
  // A node born at count 7 and ended while s_frame is still 7 is only marked; UnitEffectsEndFrame
  // raises the count to 8 and destroys it. Only equality is tested, so the counter may wrap.
  if (node->bornFrame != s_frame) {
    DestroyNode(node);
    return true;
  }
  node->ending = 1;
  s_ending = true;
  return false;
}

// A one-shot effect goes with its first sequence; the loot sparkle stays until it
// is stopped.
int UnitEffectOnSequenceEnd(HMODEL, void* param) {
  BRASK_VALIDATE(param, "param");
  ONESHOTEFFECTNODE* node = static_cast<ONESHOTEFFECTNODE*>(param);
  // Returns 0 exactly when the node has been destroyed, after which neither it nor its model may
  // be touched here. Continuous effects outlast their sequence and end through
  // UnitEffectsRemoveContinuous or UnitEffectsRemoveUnit.
  if (!node->oneShot || node->ending || node->effectId == LootArtId()) return 1;
  return EndNode(node) ? 0 : 1;
}

// The model the effect hangs on, one reference for the caller: a riding unit's
// mount unless the rider's own is asked for.
HMODEL ParentModel(CGObject_C* object, bool mounted) {
  // The cast holds only because mounted is tested first, and the caller sets it for units alone.
  // The result may be null.
  if (!mounted || !static_cast<CGUnit_C*>(object)->IsRiding()) return object->GetModel();
  if (object->m_model) ObjectModelAddRef(object->m_model);
  return object->m_model;
}

// The buffer is filled only for a mount's name; otherwise the result is the object's own string or
// the literal, so callers must use the returned pointer and not the buffer.
const char* ParentFileName(CGObject_C* object, bool mounted, char* buffer, uint32_t chars) {
  if (mounted && object->IsA(TYPEMASK_UNIT) && static_cast<CGUnit_C*>(object)->GetMountModelFileName(buffer, chars))
    return buffer;
  const char* name = object->GetModelFileName();
  return name && *name ? name : "<unknown model>";
}

// Destroys the nodes that match accepts, or every node when match is null. The descriptor itself
// stays in the table.
void DestroyDesc(UNITONESHOTEFFECTDESC* desc, bool (*match)(const ONESHOTEFFECTNODE*, uint32_t), uint32_t value) {
  for (ONESHOTEFFECTNODE* node = desc->nodes.Head(); node;) {
    // The successor is read first, since DestroyNode frees the node that holds the link.
    ONESHOTEFFECTNODE* next = desc->nodes.Next(node);
    if (!match || match(node, value)) DestroyNode(node);
    node = next;
  }
}

}  // namespace

// Each number's row is the last whose name equals the number's exactly.
static void UnitEffectsBindHardcodedNames() {
  // Clearing first keeps a second initialisation from holding on to rows bound earlier.
  for (const SpellVisualEffectNameRec*& rec : g_spellVisualEffectNameRecs) rec = nullptr;
  for (int32_t r = 0; r < g_spellVisualEffectNameDB.GetNumRecords(); ++r) {
    const SpellVisualEffectNameRec* rec = g_spellVisualEffectNameDB.GetRecordByIndex(r);
    if (!rec->m_col1) continue;
    for (uint32_t i = 0; i < UNITEFFECT_NUMEFFECTS; ++i)
      if (!std::strcmp(rec->m_col1, kHardcodedNames[i])) {
        // The break leaves only the loop over names; later rows are still read and may overwrite
        // this slot.
        g_spellVisualEffectNameRecs[i] = rec;
        break;
      }
  }
  // A damaged table ends the start as a missing one does.
  for (uint32_t i = 0; i < UNITEFFECT_NUMEFFECTS; ++i)
    if (!g_spellVisualEffectNameRecs[i])
      ClientDBLoadStop("%s: no row names the effect %s", SpellVisualEffectNameRec::GetFilename(), kHardcodedNames[i]);
}

void UnitEffectsInitialize() {
  UnitEffectsBindHardcodedNames();
  UnitEffectsRegisterMaxOneShot();
}

// Attached effects are not touched here; they go unit by unit through UnitEffectsRemoveUnit.
void UnitEffectsReleaseLists() {
  UnitEffectsReleaseStandalone();
  MissilesDestroyAll();
}

// Index 4 yields -1, so a caller must test for it before using the result as an unsigned point.
// Index 6 yields 34; the fallback to 15 is made only in UnitEffectAttach.
int32_t UnitEffectGetAttachmentId(uint32_t attachIndex) {
  BRASK_VALIDATE(attachIndex < sizeof(g_attachmentPoints) / sizeof(g_attachmentPoints[0]),
                 "attach < (sizeof(g_attachmentPoints) / sizeof(g_attachmentPoints[0]))");
  return g_attachmentPoints[attachIndex];
}

int32_t UnitEffectGetRecordId(int32_t effectNumber) {
  BRASK_VALIDATE(effectNumber >= 0 && effectNumber < UNITEFFECT_NUMEFFECTS,
                 "( effectNumber >= 0 ) && ( effectNumber < UNITEFFECT_NUMEFFECTS )");
  const SpellVisualEffectNameRec* rec = g_spellVisualEffectNameRecs[effectNumber];
  return rec ? rec->m_ID : 0;
}

// The reference from ParentModel is the thread to follow: every early return after it releases the
// parent, while success hands it to the node, which gives it back in DestroyNode.
void UnitEffectAttach(const SpellVisualEffectNameRec* record, CGObject_C* unit, uint32_t attachIndex,
                      uint32_t parameter, bool oneShot, bool useOwnModel) {
  // The index may come from a table row: one beyond the points plays nothing.
  if (!record || !unit || attachIndex >= NUM_UNITEFFECTATTACHPOINTS) return;
  // Handled before the point lookup, where this index has no real point. No node joins the unit's
  // list, so parameter and oneShot are ignored and UnitEffectsRemoveContinuous cannot end the
  // effect.
  if (attachIndex == UNITEFFECT_ATTACHNONE) {
    UnitEffectPlayAt(record, unit->GetPosition(), nullptr, 0, 1.0f, 1.0f);
    return;
  }
  bool mounted = unit->IsA(TYPEMASK_UNIT) && !useOwnModel && unit->m_obj[UNIT_FIELD_MOUNTDISPLAYID] > 0;
  // A unit without a model shows no effect.
  HMODEL parent = ParentModel(unit, mounted);
  if (!parent) return;
  uint32_t point = uint32_t(g_attachmentPoints[attachIndex]);
  // The point can be checked only on a loaded model; one still loading is passed on to
  // ObjectModelAttach unchecked.
  if (ObjectModelIsLoaded(parent, 0) && !ObjectModelHasLinkPoint(parent, point)) {
    char fileName[UNITEFFECT_FILENAME_CHARS];
    SysMsgPrintf(1, 8, "Model \"%s\" missing attachment point ID: %d",
                 ParentFileName(unit, mounted, fileName, sizeof(fileName)), int32_t(point));
    // The message is printed even when the fallback succeeds. Index 6 on a model without point 34
    // moves to 15, while index 5 on a model without point 17 shows nothing.
    if (attachIndex != UNITEFFECT_ATTACHCHEST || !ObjectModelHasLinkPoint(parent, kChestFallbackPoint)) {
      ObjectModelRelease(parent);
      return;
    }
    point = kChestFallbackPoint;
  }
  UNITONESHOTEFFECTDESC* desc = s_unitEffects.Ptr(unit->GetGUID());
  if (!desc) desc = s_unitEffects.New(unit->GetGUID());
  BRASK_VALIDATE(desc, "unitEffectDesc");
  char fileName[UNITEFFECT_FILENAME_CHARS];
  // A null column is passed as an empty string because the callee rejects null; the empty string
  // then becomes the placeholder model.
  UnitEffectGetModelFileName(record->m_col2 ? record->m_col2 : "", unit, fileName, sizeof(fileName));
  void* block = SMemAlloc(sizeof(ONESHOTEFFECTNODE), "17ONESHOTEFFECTNODE", -2, SMEM_FLAG_ZERO);
  BRASK_VALIDATE(block, "newEffectNode");
  ONESHOTEFFECTNODE* node = new (block) ONESHOTEFFECTNODE;
  // Linked before the model exists, so that the failure path below can use DestroyNode like any
  // other.
  desc->nodes.LinkNode(node, BTPL_LINK_BEFORE);
  node->parameter = parameter;
  node->oneShot = oneShot ? 1 : 0;
  node->bornFrame = s_frame;
  // Without a model layer no effect model is had: the effect is not shown.
  HMODEL effect = UnitEffectCreateModel(fileName, UnitEffectOnModelEvent, node);
  if (!effect || !ObjectModelAttach(parent, point, effect, 1.0f)) {
    if (effect) {
      // node->model is still null here, so DestroyNode would not clear this callback; it must go
      // before the node it points to is freed.
      ObjectModelSetEventCallback(effect, nullptr, nullptr, false);
      ObjectModelRelease(effect);
    }
    DestroyNode(node);
    ObjectModelRelease(parent);
    return;
  }
  // Filled in only after the attach has succeeded. Set earlier, model and parentModel would make
  // DestroyNode detach and release what the failure path releases itself.
  node->effectId = record->m_ID;
  node->attachmentId = point;
  node->model = effect;
  node->parentModel = parent;
  node->owner = unit->GetGUID();
  // Installed last, so the node is complete by the time a sequence end can destroy it.
  ObjectModelSetSequenceCallback(effect, 0, UnitEffectOnSequenceEnd, node);
}

// The row's m_col3 decides between a placed and an attached effect. The object must exist in both
// cases, even when a position is given.
void UnitEffectPlayRecord(uint32_t recordId, uint64_t objectGuid, const C3Vector* position, float facing, float scale,
                          bool useOwnModel) {
  const SpellVisualEffectNameRec* record = g_spellVisualEffectNameDB.GetRecord(int32_t(recordId));
  if (!record || !objectGuid) return;
  CGObject_C* object = ClntObjMgrFindObject(objectGuid);
  if (!object) return;
  if (record->m_col3 == UNITEFFECT_ATTACHNONE) {
    UnitEffectPlayAt(record, position ? *position : object->GetPosition(), nullptr, 0, facing, scale);
    return;
  }
  // UnitEffectAttach takes no scale, so an attached effect accepts only 1, within 2^-22.
  BRASK_VALIDATE(std::fabs(scale - 1.0f) <= 1.0f / 4194304.0f, "CMath::fequal_(scale, 1.0f)");
  // A negative column turns into a huge unsigned index, which UnitEffectAttach drops in its range
  // check.
  UnitEffectAttach(record, object, uint32_t(record->m_col3), 0, true, useOwnModel);
}

void UnitEffectPlay(uint32_t effectNumber, uint64_t objectGuid, const C3Vector* position, float facing, float scale,
                    bool useOwnModel) {
  if (effectNumber >= UNITEFFECT_NUMEFFECTS) return;
  const SpellVisualEffectNameRec* record = g_spellVisualEffectNameRecs[effectNumber];
  if (!record) return;
  // The caller's useOwnModel counts only for numbers 0 to 3. Number 5 with true is passed on as
  // false and so goes to the mount of a riding unit.
  UnitEffectPlayRecord(uint32_t(record->m_ID), objectGuid, position, facing, scale,
                       effectNumber <= UNITEFFECT_BREATHCOLD && useOwnModel);
}

void UnitEffectPlayLootArt(uint64_t objectGuid) {
  UnitEffectPlay(UNITEFFECT_LOOTART, objectGuid, nullptr, 0.0f, 1.0f, false);
}

// Destroys at once, without EndNode's wait for a frame. The match is by record id, so another
// effect of the same record on this unit goes too.
void UnitEffectStopLootArt(uint64_t unitGuid) {
  if (UNITONESHOTEFFECTDESC* desc = s_unitEffects.Ptr(unitGuid))
    DestroyDesc(
        desc, [](const ONESHOTEFFECTNODE* node, uint32_t) { return node->effectId == LootArtId(); }, 0);
}

void UnitEffectsRemoveUnit(uint64_t unitGuid) {
  UNITONESHOTEFFECTDESC* desc = s_unitEffects.Ptr(unitGuid);
  if (!desc) return;
  // The nodes go first, since DestroyNode gives back the model references they hold.
  DestroyDesc(desc, nullptr, 0);
  s_unitEffects.Delete(desc);
}

void UnitEffectsRemoveContinuous(uint64_t unitGuid, uint32_t parameter) {
  UNITONESHOTEFFECTDESC* desc = s_unitEffects.Ptr(unitGuid);
  if (!desc) return;
  for (ONESHOTEFFECTNODE* node = desc->nodes.Head(); node;) {
    ONESHOTEFFECTNODE* next = desc->nodes.Next(node);
    // Nodes already marked are left to UnitEffectsEndFrame; one born in the current frame is
    // marked here and destroyed there.
    if (node->parameter == parameter && !node->oneShot && !node->ending) EndNode(node);
    node = next;
  }
}

uint32_t UnitEffectsFrame() { return s_frame; }

void UnitEffectsEndFrame() {
  // Counted first, so an effect ended from here on no longer looks newborn.
  ++s_frame;
  UnitEffectsEndStandalone();
  if (!s_ending) return;
  // The descriptors stay in the table during the walk; only their nodes are destroyed, so stepping
  // to the next unit stays valid.
  s_ending = false;
  for (UNITONESHOTEFFECTDESC* desc = s_unitEffects.Head(); desc; desc = s_unitEffects.Next(desc))
    DestroyDesc(
        desc, [](const ONESHOTEFFECTNODE* node, uint32_t) { return node->ending != 0; }, 0);
}

// ---- the events both kinds of effect react to ----

void UnitEffectHitReaction(uint64_t guid) {
  // GUID 0 is what a node holds until UnitEffectAttach sets its owner, so an event arriving that
  // early does nothing.
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  if (object && object->IsA(TYPEMASK_UNIT)) static_cast<CGUnit_C*>(object)->PlayWoundAnimation();
}

void UnitEffectPlayEventSound(const char* text, const C3Vector& point) {
  if (!text || !*text) return;
  // Reading stops at the first character that is not part of the number: "12a" gives 12, and text
  // without a leading number gives 0, which is still passed on.
  int32_t sound = int32_t(std::strtol(text, nullptr, 10));
  SoundInterfacePlay3DSound(sound, point, -1, 1.0f);
}
