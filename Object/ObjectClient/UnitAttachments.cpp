// The unit's twelve attachment slots: choosing, storing and releasing effects,
// and the aura decays that let an effect model play out before it goes.
#include <cstdio>
#include <cstring>

#include "DBClient.h"
#include "MapDoodadDef.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "ObjectWorld.h"
#include "SMem.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitComponent.h"
#include "UnitSpellVisuals.h"
#include "World.h"

// The model link point of each attachment kind.
static const uint32_t s_linkPoints[NUM_UNITEFFECTATTACHPOINTS] = {19, 20, 21, 22, ATTACH_NONE, 17,
                                                                  34, 23, 24, 25, 16,          15};
// The effect a kit names for each of the seven kit kinds.
static int32_t KitEffect(const SpellVisualKitRec* kit, uint32_t kind) {
  switch (kind) {
    case UNITEFFECT_ATTACHBASE: return kit->m_col5;
    case UNITEFFECT_ATTACHHEAD: return kit->m_col3;
    case UNITEFFECT_ATTACHLEFTHAND: return kit->m_col6;
    case UNITEFFECT_ATTACHRIGHTHAND: return kit->m_col7;
    case UNITEFFECT_ATTACHNONE: return kit->m_col12;
    case UNITEFFECT_ATTACHBREATH: return kit->m_col8;
    case UNITEFFECT_ATTACHCHEST: return kit->m_col4;
    default: return 0;
  }
}

uint32_t UnitEffectLinkPoint(uint32_t kind) {
  return kind < NUM_UNITEFFECTATTACHPOINTS ? s_linkPoints[kind] : ATTACH_NONE;
}

static int32_t VisualPriority(uint32_t spell) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  return rec ? rec->m_col110 : 0;
}

static void SysMsg(uint32_t severity, uint32_t category, const char* text) { SysMsgAdd(text, severity, category); }

// Empties a slot: its world doodad leaves the world, its model reference goes.
static void ReleaseSlot(UNITEFFECTSLOT& slot) {
  if (slot.worldObj) ObjectWorldReleaseObject(slot.worldObj);
  if (slot.hModel) ObjectModelRelease(slot.hModel);
  slot = UNITEFFECTSLOT{};
}

int UnitOnEffectSequenceDone(HMODEL model, void*) {
  ObjectModelSetSequence(model, 1, 0);
  return 1;
}

void UnitResetModelForDisplay(HMODEL model) {
  if (!model) return;
  for (uint32_t point : s_linkPoints)
    if (point != ATTACH_NONE) ObjectModelDetachAllAt(model, point);
  static const uint32_t kWhite = 0xFFFFFFFFu;
  ObjectModelSetInstanceColor(model, &kWhite, 1);
  ObjectModelSetAlpha(model, 255);
  // The head (5), SpineLow (4) and ShoulderR (3) looks.
  for (uint32_t object : {5u, 4u, 3u}) ObjectModelResetObjectAnimation(model, object, 0);
}

// ---- aura decays ----

namespace {
struct AuraDecayNode {
  UNITEFFECTSLOT slot;
  uint64_t guid;
  uint32_t kind;
};
TSGrowableArray<AuraDecayNode*> s_decays;
}  // namespace

uint32_t UnitAuraDecayCount() { return s_decays.Count(); }

// The decay's model: an attached model or a doodad's.
static HMODEL DecayModel(const UNITEFFECTSLOT& slot) {
  if (slot.hModel) return slot.hModel;
  // A placement that is no doodad (a map object's file named as an effect) has no model to fade.
  CMapBaseObj* placement = static_cast<CMapBaseObj*>(slot.worldObj);
  if (!placement || !(placement->m_type & MAPOBJ_TYPE_DOODADDEF)) return nullptr;
  return CWorld::GetDoodadModel(static_cast<CMapDoodadDef*>(placement));
}

// The model layer detaches every child at a link point: one model leaving the
// point gives the others (the slot's new effect, other decays) their place back.
static bool DetachModelAt(CGUnit_C& unit, uint32_t kind, HMODEL leaving) {
  if (!unit.m_model) return true;
  uint32_t point = UnitEffectLinkPoint(kind);
  bool detached = ObjectModelDetachAllAt(unit.m_model, point) != 0;
  HMODEL slotModel = unit.m_attachments[kind].hModel;
  if (slotModel && slotModel != leaving) ObjectModelAttach(unit.m_model, point, slotModel, 1.0f);
  for (uint32_t i = 0; i < s_decays.Count(); ++i) {
    const AuraDecayNode* node = s_decays[i];
    if (node->guid == unit.m_guid && node->kind == kind && node->slot.hModel && node->slot.hModel != leaving)
      ObjectModelAttach(unit.m_model, point, node->slot.hModel, 1.0f);
  }
  return detached;
}

// Unlinks a node, releases its slot copy (detached first when asked and the unit
// is there) and frees it.
static void EndDecay(AuraDecayNode* node, bool detach) {
  for (uint32_t i = 0; i < s_decays.Count(); ++i)
    if (s_decays[i] == node) {
      s_decays[i] = s_decays[s_decays.Count() - 1];
      s_decays.SetCount(s_decays.Count() - 1);
      break;
    }
  if (HMODEL model = DecayModel(node->slot)) ObjectModelSetSequenceCallback(model, 2, nullptr, nullptr);
  CGObject_C* object = detach ? ClntObjMgrFindObject(node->guid) : nullptr;
  if (object && object->IsA(TYPEMASK_UNIT) && node->slot.hModel && !node->slot.worldObj)
    DetachModelAt(*static_cast<CGUnit_C*>(object), node->kind, node->slot.hModel);
  ReleaseSlot(node->slot);
  memset(node, 0xDD, sizeof(*node));
  SMemFree(node, __FILE__, __LINE__);
}

static int OnDecayDone(HMODEL, void* user) {
  EndDecay(static_cast<AuraDecayNode*>(user), true);
  return 1;
}

// The slot's model plays its decay (animation 2) when it has one: a node takes
// the slot over. False when there is no decay to play.
static bool StartDecay(CGUnit_C& unit, uint32_t kind) {
  UNITEFFECTSLOT& slot = unit.m_attachments[kind];
  HMODEL model = DecayModel(slot);
  if (!model || !ObjectModelHasAnimation(model, 2)) return false;
  if (slot.worldObj && !ObjectModelIsLoaded(model, 0)) return false;
  auto* node = static_cast<AuraDecayNode*>(SMemAlloc(sizeof(AuraDecayNode), __FILE__, __LINE__));
  node->slot = slot;
  node->guid = unit.m_guid;
  node->kind = kind;
  slot = UNITEFFECTSLOT{};
  *s_decays.New() = node;
  ObjectModelSetAnimation(model, 2, 0);
  ObjectModelSetSequenceCallback(model, 2, OnDecayDone, node);
  return true;
}

void CGUnit_C::FinishAuraDecays() {
  for (uint32_t i = s_decays.Count(); i-- > 0;)
    if (i < s_decays.Count() && s_decays[i]->guid == m_guid) EndDecay(s_decays[i], true);
}

void CGUnit_C::FreeAuraDecays() {
  for (uint32_t i = s_decays.Count(); i-- > 0;)
    if (i < s_decays.Count() && s_decays[i]->guid == m_guid) EndDecay(s_decays[i], false);
}

// ---- slots ----

void CGUnit_C::ReleaseAttachment(uint32_t kind) {
  if (kind >= NUM_UNITEFFECTATTACHPOINTS) return;
  UNITEFFECTSLOT& slot = m_attachments[kind];
  if (!slot.worldObj && !slot.hModel) return;
  if (StartDecay(*this, kind)) return;
  if (slot.hModel && !DetachModelAt(*this, kind, slot.hModel)) {
    char text[64];
    snprintf(text, sizeof(text), "UNITMISSINGCONNECTION|%u|%u", m_obj[OBJECT_FIELD_ENTRY], s_linkPoints[kind]);
    SysMsg(1, 16, text);
  }
  ReleaseSlot(slot);
}

void CGUnit_C::FreeAttachments() {
  for (UNITEFFECTSLOT& slot : m_attachments) ReleaseSlot(slot);
}

void CGUnit_C::ReleaseAttachmentsOfSpell(uint32_t spell) {
  for (uint32_t kind = 0; kind < NUM_UNITEFFECTATTACHPOINTS; ++kind)
    if (m_attachments[kind].spell == spell && (m_attachments[kind].hModel || m_attachments[kind].worldObj))
      ReleaseAttachment(kind);
}

void CGUnit_C::SetAttachmentEffect(uint32_t kind, uint32_t effectId, uint32_t spell, int32_t priority) {
  // The world-placed kind has no link point; the others need the unit's model.
  if (kind >= UNITEFFECT_KIT_KINDS) return;
  UNITEFFECTSLOT& slot = m_attachments[kind];
  if (slot.hModel || slot.worldObj) {
    if (slot.spell == spell) return;
    if (VisualPriority(slot.spell) > priority) return;
  }
  ReleaseAttachment(kind);
  const SpellVisualEffectNameRec* effect = g_spellVisualEffectNameDB.GetRecord(int32_t(effectId));
  if (!effect) return;
  if (kind == UNITEFFECT_ATTACHNONE) {
    // A world placement of the record's model file; an empty name is no effect.
    if (!effect->m_col2 || !*effect->m_col2) return;
    void* doodad = ObjectWorldAddObject(effect->m_col2, GetPosition(), GetFacing(), nullptr, 0, 0);
    if (!doodad) return;
    slot.worldObj = doodad;
    slot.spell = spell;
    slot.effectId = effectId;
    return;
  }
  // The record's model file; an empty name is no effect.
  if (!m_model || !effect->m_col2 || !*effect->m_col2) return;
  HMODEL model = ObjectModelCreate(effect->m_col2, nullptr);
  if (!model) return;
  if (!ObjectModelAttach(m_model, s_linkPoints[kind], model, 1.0f)) {
    ObjectModelRelease(model);
    return;
  }
  slot.hModel = model;
  slot.spell = spell;
  slot.effectId = effectId;
  ObjectModelSetAnimation(model, 0, 0);
  ObjectModelSetSequenceCallback(model, 0, UnitOnEffectSequenceDone, nullptr);
}

void CGUnit_C::ApplyKitEffects(const SpellVisualKitRec* kit, const SpellRec* spell) {
  if (!kit || !spell) return;
  for (uint32_t kind = 0; kind < UNITEFFECT_KIT_KINDS; ++kind)
    SetAttachmentEffect(kind, uint32_t(KitEffect(kit, kind)), uint32_t(spell->m_ID), spell->m_col110);
}

void CGUnit_C::ChooseAttachmentEffects() {
  int32_t best[UNITEFFECT_KIT_KINDS];
  int32_t bestSlot[UNITEFFECT_KIT_KINDS];
  for (uint32_t kind = 0; kind < UNITEFFECT_KIT_KINDS; ++kind) bestSlot[kind] = -1;
  int32_t lastNonNegative = -1;
  for (uint32_t s = 0; s < UNIT_FIELD_AURA_SLOTS; ++s) {
    const SpellVisualKitRec* kit = m_auraKits[s];
    const SpellRec* spell = kit ? g_spellDB.GetRecord(int32_t(m_obj[UNIT_FIELD_AURA + s])) : nullptr;
    if (!spell) continue;
    if (spell->m_col110 >= 0) lastNonNegative = int32_t(s);
    for (uint32_t kind = 0; kind < UNITEFFECT_KIT_KINDS; ++kind)
      if (KitEffect(kit, kind) && (bestSlot[kind] < 0 || spell->m_col110 > best[kind])) {
        best[kind] = spell->m_col110;
        bestSlot[kind] = int32_t(s);
      }
  }
  for (uint32_t kind = 0; kind < UNITEFFECT_KIT_KINDS; ++kind)
    if (bestSlot[kind] >= 0)
      SetAttachmentEffect(kind, uint32_t(KitEffect(m_auraKits[bestSlot[kind]], kind)),
                          m_obj[UNIT_FIELD_AURA + bestSlot[kind]], best[kind]);
  // The kit animation hand-over: the highest slot with a visual priority of 0 or
  // more takes the animation when its kit has one and it is not already playing.
  if (lastNonNegative == m_auraKitAnimSlot) return;
  m_auraKitAnimSlot = -1;
  if (lastNonNegative < 0) return;
  const SpellVisualKitRec* kit = m_auraKits[lastNonNegative];
  if (kit->m_col2 >= 0 && kit->m_col2 < KIT_NO_ANIMATION) {
    m_auraKitAnimSlot = lastNonNegative;
    PlayAnimation(uint32_t(kit->m_col2));
  }
}

void CGUnit_C::ShowHandAttachments(bool show) {
  for (uint32_t point : {2u, 1u, 0u}) UnitComponentShowAttachedModel(m_guid, point, show);
}

void CGUnit_C::ClearRangedAttachment() {
  if (!m_model) return;
  ObjectModelDetachAllAt(m_model, 35);
  uint64_t info = 0;
  if (GetWeaponInfo(2, false, &info)) {
    uint8_t inventoryType = uint8_t(info >> 24);
    ObjectModelDetachAllAt(m_model, inventoryType == 25 || inventoryType == 26 ? 1 : 2);
  }
  if (IsA(TYPEMASK_PLAYER)) UnitComponentMarkSection(m_guid, 11);
}
