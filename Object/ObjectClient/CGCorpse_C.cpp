/*
 * Turns a corpse's field words into a posed, dressed body or a skeleton. The constructor stores
 * the initial position and facing in those words, and the getters read them back from there.
 * OnCreated decides whether the body is submerged and dresses it; CheckModelLoaded relies on that
 * decision when it sets slope, pose and selection size. The claimed flag picks the model file, and
 * the field handler swaps the model when a claim arrives. The interface hook hears when the active
 * player's unclaimed corpse appears, returns or is disabled.
 */
#include "CGCorpse_C.h"

#include <cstdio>
#include <cstring>

#include "CGItem_C.h"
#include "CorpseClientHooks.h"
#include "CorpseComponent.h"
#include "DBClient.h"
#include "MovementTypes.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "ObjectModel.h"
#include "ObjectPresentation.h"
#include "ObjectWorld.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitClientHooks.h"

using NQuorrel::C3Vector;

namespace {

CORPSEINTERFACEHOOKS s_interfaceHooks;

// A byte offset, 29 * 4 = 116, because the field handler is registered by bytes while the corpse
// words are indexed by word.
const uint32_t kFlagsOffset = CORPSE_WORD_FLAGS * 4;
const uint32_t kEquipmentSlots = 19;
const uint32_t kRangedSlot = 17;
const float kSubmergedDepth = 0.6666667f;
// The blob of the selection circle is drawn in the dead units' grey.
const uint32_t kSelectionColor = 0xFF7F7F7Fu;

// Index 0 is the lowest byte: Byte(0x04030201, 1) is 2.
uint8_t Byte(uint32_t word, uint32_t index) { return uint8_t(word >> (8 * index)); }

float FloatWord(const uint32_t* word) {
  float f;
  memcpy(&f, word, sizeof(f));
  return f;
}

void WriteFloat(uint32_t* word, float value) { memcpy(word, &value, sizeof(value)); }

void SysMsg(const char* text) { SysMsgAdd(text, SYSMSG_WARNING, SYSMSG_CAT_MODELS); }

// The zero test keeps an ownerless corpse from matching when there is no active player and both
// GUIDs are 0.
bool IsActivePlayer(uint64_t guid) { return guid && guid == ClntObjMgrGetActivePlayer(); }

void SetPlayerCorpse(uint64_t corpse) {
  if (s_interfaceHooks.gameUISetPlayerCorpse) s_interfaceHooks.gameUISetPlayerCorpse(corpse);
}

// Must run while the old model and its alpha are still on the object, so callers fade out before
// they disable it or replace the model.
void FadeOut(CGObject_C* object) {
  if (object->m_model && UnitClientHooks().worldFrameAddFadeOutObject)
    UnitClientHooks().worldFrameAddFadeOutObject(object, object->m_alpha);
}

int32_t OnClaimedHandler(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!oldBytes || !object || !object->IsA(TYPEMASK_CORPSE)) return 1;
  CGCorpse_C* corpse = static_cast<CGCorpse_C*>(object);
  uint32_t oldFlags;
  memcpy(&oldFlags, oldBytes, sizeof(oldFlags));
  // Only the change from set to clear is logged; OnClaimed below then returns without touching the
  // model.
  if ((oldFlags & CORPSE_FLAG_CLAIMED) && !corpse->IsClaimed())
    ObjectClientLogProtocol("corpse 0x%016llX: claim flag cleared, ignored", static_cast<unsigned long long>(guid));
  corpse->OnClaimed();
  return 1;
}

}  // namespace

// The struct is copied, so the caller's need not outlive the call. Null resets the hooks to empty.
void CorpseClientSetInterfaceHooks(const CORPSEINTERFACEHOOKS* hooks) {
  s_interfaceHooks = hooks ? *hooks : CORPSEINTERFACEHOOKS{};
}
const CORPSEINTERFACEHOOKS& CorpseClientInterfaceHooks() { return s_interfaceHooks; }

const char* CorpseModelFileName(const uint32_t* data) {
  // Skeleton names are built in this one buffer, so a returned name holds only until the next call
  // for a claimed corpse. The other names returned do not use it.
  static char s_name[260];
  const uint32_t* corpse = data + OBJECT_FIELD_WORDS;
  uint32_t bytes1 = corpse[CORPSE_WORD_BYTES_1];
  uint32_t race = Byte(bytes1, 1);
  uint32_t gender = Byte(bytes1, 2);
  if (corpse[CORPSE_WORD_FLAGS] & CORPSE_FLAG_CLAIMED) {
    const ChrRacesRec* raceRow = g_chrRacesDB.GetRecord(int32_t(race));
    if (!raceRow || !raceRow->m_col15) return "NoName";
    // Gender 0 gives Male and 1 Female; every other value lands on index 2, so a bad byte cannot
    // index past the array.
    static const char* const kGenders[] = {"Male", "Female", "NOSEX"};
    SStrPrintf(s_name, sizeof(s_name), "World\\Generic\\PassiveDoodads\\DeathSkeletons\\%s%sDeathSkeleton.mdx",
               raceRow->m_col15, kGenders[gender < 2 ? gender : 2]);
    return s_name;
  }
  char text[80];
  uint32_t displayId = corpse[CORPSE_WORD_DISPLAY_ID];
  const CreatureDisplayInfoRec* display = g_creatureDisplayInfoDB.GetRecord(int32_t(displayId));
  if (!display) {
    snprintf(text, sizeof(text), "INVALIDPLAYERDISPLAYID|%d|%d|%d", int32_t(displayId), int32_t(race), int32_t(gender));
    SysMsg(text);
    return "NoName";
  }
  const CreatureModelDataRec* model = g_creatureModelDataDB.GetRecord(display->m_col1);
  if (!model || !model->m_col2) {
    snprintf(text, sizeof(text), "INVALIDPLAYERMODELRECORD|%d|%d|%d", display->m_col1, int32_t(race), int32_t(gender));
    SysMsg(text);
    return "NoName";
  }
  return model->m_col2;
}

CGCorpse_C::CGCorpse_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGObject_C(storage, time, init),
      m_corpse(m_obj + OBJECT_FIELD_WORDS),
      m_corpseSaved(m_objSaved + MirrorWords(ID_OBJECT, false)) {
  WriteFloat(&m_corpse[CORPSE_WORD_POS_X], init.status.position.x);
  WriteFloat(&m_corpse[CORPSE_WORD_POS_X + 1], init.status.position.y);
  WriteFloat(&m_corpse[CORPSE_WORD_POS_X + 2], init.status.position.z);
  WriteFloat(&m_corpse[CORPSE_WORD_FACING], init.status.facing);
  // Without a model layer (or a file that gives none) the corpse is mirrored, not drawn.
  if (!m_model) return;
  // A model that is already loaded has bounds now; otherwise the radius stays 0 until
  // CheckModelLoaded sets it.
  if (ObjectModelIsLoaded(m_model, 1)) UpdateSelectionRadius();
  // A claimed corpse shows the skeleton, which gets no character component; later code tests
  // m_charComponent for that reason.
  if (IsClaimed()) return;
  uint32_t bytes1 = m_corpse[CORPSE_WORD_BYTES_1];
  uint32_t bytes2 = m_corpse[CORPSE_WORD_BYTES_2];
  CORPSECHARDESC desc = {Byte(bytes1, 1), Byte(bytes1, 2), Byte(bytes1, 3), Byte(bytes2, 0),
                         Byte(bytes2, 1), Byte(bytes2, 2), Byte(bytes2, 3)};
  m_charComponent = CorpseComponentCreate(m_model, desc);
}

// The corpse owns its component. OnClaimed may have freed it already and leaves null, so it is
// freed only once.
CGCorpse_C::~CGCorpse_C() {
  if (m_charComponent) CorpseComponentFree(m_charComponent);
  m_charComponent = nullptr;
}

C3Vector CGCorpse_C::GetPosition() const {
  return C3Vector(FloatWord(&m_corpse[CORPSE_WORD_POS_X]), FloatWord(&m_corpse[CORPSE_WORD_POS_X + 1]),
                  FloatWord(&m_corpse[CORPSE_WORD_POS_X + 2]));
}

bool CGCorpse_C::GetPositionOut(C3Vector* out) const {
  *out = GetPosition();
  return true;
}

float CGCorpse_C::GetFacing() const { return FloatWord(&m_corpse[CORPSE_WORD_FACING]); }

const char* CGCorpse_C::GetModelFileName() const { return CorpseModelFileName(m_obj); }

uint32_t CGCorpse_C::GetRaceFactionTemplate() const {
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(Byte(m_corpse[CORPSE_WORD_BYTES_1], 1));
  return race ? uint32_t(race->m_col2) : 0;
}

void CGCorpse_C::OnCreated(uint32_t time, const CMovementInit& init) {
  CGObject_C::OnCreated(time, init);
  Activate();
  int32_t liquidType;
  float level;
  // The && order matters: level is set only when the liquid query succeeds. With the surface at
  // 10.0, a corpse at 9.0 is submerged (1.0 deep) and one at 9.5 is not.
  m_submerged = ObjectEntityLiquid(m_worldEntity, &liquidType, &level) && level - GetPosition().z > kSubmergedDepth;
  if (m_charComponent) {
    for (uint32_t slot = 0; slot < kEquipmentSlots; ++slot) {
      uint32_t word = m_corpse[CORPSE_WORD_ITEM + slot];
      // The low 24 bits are the display id, and zero means nothing was worn in that slot.
      uint32_t displayId = word & 0xFFFFFF;
      if (slot == kRangedSlot || !displayId) continue;
      // Slots 15 and 16 are added as separate item models; the others are handed to the component
      // as displays.
      if (slot != 15 && slot != 16) {
        CorpseComponentSetItemDisplay(m_charComponent, slot, displayId);
        continue;
      }
      // A weapon is attached only when an item object of that low GUID exists.
      CGObject_C* object = ClntObjMgrFindObject(uint64_t(word));
      if (!object || !object->IsA(TYPEMASK_ITEM)) continue;
      const CGItem_C* item = static_cast<const CGItem_C*>(object);
      CorpseComponentAddItemModel(m_charComponent, m_model, displayId, slot, item->GetAttachKind(),
                                  item->GetInventoryType() == 14);
    }
  }
  if (!IsClaimed() && IsActivePlayer(GetOwnerGUID())) SetPlayerCorpse(GetGUID());
}

bool CGCorpse_C::CheckModelLoaded() {
  if (!CGObject_C::CheckModelLoaded()) return false;
  // A submerged corpse skips the ground query, so its normal stays at the default (0, 0, 1) unless
  // set earlier.
  if (!m_submerged) UpdateGroundNormal();
  UpdatePose();
  UpdateSelectionRadius();
  return true;
}

void CGCorpse_C::UpdateGroundNormal() {
  NQuorrel::CAaBox box(C3Vector(0, 0, 0), C3Vector(0, 0, 0));
  if (m_model) ObjectModelGetCollisionBounds(m_model, &box);
  float scale = GetScale();
  C3Vector p = GetPosition();
  // The model's box is scaled and moved to the corpse but not turned, so facing plays no part in
  // which facets are found.
  box.min = C3Vector(box.min.x * scale + p.x, box.min.y * scale + p.y, box.min.z * scale + p.z);
  box.max = C3Vector(box.max.x * scale + p.x, box.max.y * scale + p.y, box.max.z * scale + p.z);
  // Reaches below the body by half its height to catch the ground under it: a box from 10 to 12
  // now starts at 9.
  box.min.z -= (box.max.z - box.min.z) * 0.5f;
  const NQuorrel::CFacet* facets = nullptr;
  const uint64_t* owners = nullptr;
  uint32_t count = 0;
  ObjectWorldQueryFacets(box, 0x111, &facets, &owners, &count);
  C3Vector sum(0, 0, 0);
  uint32_t counted = 0;
  for (uint32_t i = 0; facets && i < count; ++i) {
    const C3Vector& n = facets[i].plane.normal;
    // Walls, ceilings and NaN normals are left out. Normals (0, 0, 1) and (0.6, 0, 0.8) average to
    // (0.3, 0, 0.9); if no facet counts, the previous normal stays.
    if (!(n.z > 0.0f)) continue;
    sum = C3Vector(sum.x + n.x, sum.y + n.y, sum.z + n.z);
    ++counted;
  }
  // The average is kept as it is, not normalised: the world matrix takes it so.
  if (counted) m_groundNormal = C3Vector(sum.x / float(counted), sum.y / float(counted), sum.z / float(counted));
}

void CGCorpse_C::UpdatePose() {
  // Used only after a fallback animation was accepted, because it acts on the model's current
  // sequence and would otherwise freeze whatever was playing.
  auto holdAtEnd = [&]() { ObjectModelSetCurrentSequenceState(m_model, 0x7FFFFFFF, false); };
  if (m_submerged) {
    if (PlayAnimation(m_model, 132, 0, nullptr)) return;
    if (PlayAnimation(m_model, 131, 0, nullptr)) holdAtEnd();
    return;
  }
  if (PlayAnimation(m_model, 6, 0, nullptr)) return;
  if (PlayAnimation(m_model, 1, 0, nullptr)) holdAtEnd();
}

void CGCorpse_C::UpdateSelectionRadius() {
  C3Vector centre(0, 0, 0);
  float radius = 0.0f;
  // Half the bounds radius, unscaled: 3 is stored as 1.5 and RenderSelectionCircle applies the
  // scale. If the model has no bounds yet, the old value is kept.
  if (m_model && ObjectModelGetCurrentBounds(m_model, &centre, &radius)) m_selectionRadius = radius * 0.5f;
}

int32_t CGCorpse_C::UpdateModelPosition(uint32_t flags) {
  // When bit 1 is set, the component's textures come first; while their update returns 0, the base
  // update does not run.
  if ((flags & 1) && m_charComponent && !CorpseComponentUpdateTextures(m_charComponent)) return 0;
  int32_t result = CGObject_C::UpdateModelPosition(flags);
  // The base call has already run here; only its result is replaced by 0 for a submerged corpse
  // without a component.
  return !m_charComponent && m_submerged ? 0 : result;
}

void CGCorpse_C::GetWorldMatrix(NQuorrel::C44Matrix* out) const {
  if (!m_model) {
    CGObject_C::GetWorldMatrix(out);
    return;
  }
  // Fully the rolled ground track: the body's up axis along the ground normal.
  ObjectModelGetGroundMatrixBlended(m_model, GetPosition(), GetUpVector(), GetRenderFacing(), GetRenderScale(), 2, 1.0f,
                                    out);
}

void CGCorpse_C::RenderSelectionCircle() {
  // With scale 2 and radius 1.5, e is 3: the box is 6 wide and 12 high, so the blob also reaches
  // ground above or below the corpse's origin.
  float e = GetScale() * m_selectionRadius;
  C3Vector p = GetPosition();
  ObjectWorldRenderBlob(
      NQuorrel::CAaBox(C3Vector(p.x - e, p.y - e, p.z - 2 * e), C3Vector(p.x + e, p.y + e, p.z + 2 * e)),
      kSelectionColor, 0.5f);
}

void CGCorpse_C::Disable() {
  // Zero withdraws the corpse from the interface. This and the fade come before the base call,
  // while the object is still in its enabled state.
  if (!IsClaimed() && IsActivePlayer(GetOwnerGUID())) SetPlayerCorpse(0);
  FadeOut(this);
  CGObject_C::Disable();
}

void CGCorpse_C::Reenable() {
  CGObject_C::Reenable();
  Activate();
  // A returning corpse is shown at once, not faded in.
  m_fadeDuration = 0;
  if (!IsClaimed() && IsActivePlayer(GetOwnerGUID())) SetPlayerCorpse(GetGUID());
}

void CGCorpse_C::OnClaimed() {
  // The server may clear the flag again: only a claim turns the body to bones.
  if (!IsClaimed()) return;
  // The order matters: the old body is handed to the fade, then the component built on its model
  // is freed, and only then does SetModel replace that model. The claimed flag is already set, so
  // GetModelFileName now asks for the skeleton.
  FadeOut(this);
  if (m_charComponent) CorpseComponentFree(m_charComponent);
  m_charComponent = nullptr;
  HMODEL skeleton = ObjectModelCreateForType(GetModelFileName(), GetTypeMask(), 0x200);
  SetModel(skeleton);
}

void CorpseInitialize() { ClntObjMgrAddTypeFieldHandler(ID_CORPSE, kFlagsOffset, 4, OnClaimedHandler, nullptr, 0); }

// Removal names the same type, offset, handler and null data as the registration.
void CorpseShutdown() { ClntObjMgrRemoveTypeFieldHandler(ID_CORPSE, kFlagsOffset, OnClaimedHandler, nullptr); }
