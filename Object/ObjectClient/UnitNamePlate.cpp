// Name plates: which units carry one (living non-players near the camera's target),
// the pool of plates and the order the world frame lays them out in.
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SMem.h"
#include "UnitClientHooks.h"
#include "UnitNamePlates.h"
#include "UnitOverlayHooks.h"
#include "UnitSettings.h"

namespace {

struct PlateLink {
  static TSLink<UNITNAMEPLATE>* Link(UNITNAMEPLATE* node, int32_t) { return &node->m_link; }
};
typedef TSList<UNITNAMEPLATE, PlateLink> PLATELIST;

// Active plates nearest the layout point first; released plates for reuse.
PLATELIST s_active;
PLATELIST s_free;

constexpr float kLayoutX = 0.4f;
constexpr float kLayoutY = 0.3f;
constexpr float kPlateRangeSquared = 400.0f;  // 20 yards
constexpr uint32_t kVisibleLastFrame = 0x20;  // m_unitStateFlags
constexpr uint32_t kFlashMs = 5000;

float LayoutDistance(const UNITNAMEPLATE* plate) {
  float dx = plate->m_anchorX - kLayoutX, dy = plate->m_anchorY - kLayoutY;
  return dx * dx + dy * dy;
}

uint64_t GuidAt(const uint32_t* words, uint32_t field) {
  return uint64_t(words[field]) | uint64_t(words[field + 1]) << 32;
}

// Made by the active player or a party member, or the active player's charm.
bool IsOwned(const CGUnit_C& unit) {
  uint64_t active = ClntObjMgrGetActivePlayer();
  const uint32_t* obj = unit.m_obj;
  uint64_t createdBy = 0;
  if (!GuidAt(obj, UNIT_FIELD_CHARMEDBY) && !GuidAt(obj, UNIT_FIELD_SUMMONEDBY))
    createdBy = GuidAt(obj, UNIT_FIELD_CREATEDBY);
  if (createdBy) {
    if (createdBy == active) return true;
    const UNITCLIENTHOOKS& hooks = UnitClientHooks();
    if (hooks.partyIsMemberOrSelf && hooks.partyIsMemberOrSelf(createdBy)) return true;
  }
  CGObject_C* player = ClntObjMgrFindObject(active);
  if (!player || !player->IsA(TYPEMASK_UNIT)) return false;
  uint64_t charm = GuidAt(player->m_obj, UNIT_FIELD_CHARM);
  if (!charm) charm = GuidAt(player->m_obj, UNIT_FIELD_SUMMON);
  return charm && charm == unit.m_guid;
}

}  // namespace

UNITNAMEPLATE* NamePlateAcquire() {
  if (UNITNAMEPLATE* plate = s_free.Head()) {
    s_free.UnlinkNode(plate);
    return plate;
  }
  auto* plate = new (SMemAlloc(sizeof(UNITNAMEPLATE), __FILE__, __LINE__)) UNITNAMEPLATE;
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  plate->m_frame = hooks.namePlateCreate ? hooks.namePlateCreate() : nullptr;
  return plate;
}

void UnitLayoutNamePlates() {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (!hooks.namePlatePlace) return;
  for (UNITNAMEPLATE* plate = s_active.Head(); plate; plate = s_active.Next(plate))
    hooks.namePlatePlace(plate->m_frame, plate->m_anchorX, plate->m_anchorY);
}

void UnitSetNamePlatesMouseDisabled(bool disabled) {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (!hooks.namePlateSetMouseEnabled) return;
  for (UNITNAMEPLATE* plate = s_active.Head(); plate; plate = s_active.Next(plate))
    hooks.namePlateSetMouseEnabled(plate->m_frame, !disabled);
}

UNITNAMEPLATE* UnitNamePlatesFirst() { return s_active.Head(); }
UNITNAMEPLATE* UnitNamePlatesNext(UNITNAMEPLATE* plate) { return s_active.Next(plate); }

uint32_t UnitNamePlatesFreeCount() {
  uint32_t count = 0;
  for (UNITNAMEPLATE* plate = s_free.Head(); plate; plate = s_free.Next(plate)) ++count;
  return count;
}

void UnitNamePlatesShutdown() {
  for (PLATELIST* list : {&s_active, &s_free}) {
    while (UNITNAMEPLATE* plate = list->Head()) {
      list->UnlinkNode(plate);
      if (plate->m_unit) plate->m_unit->m_namePlate = nullptr;
      plate->~UNITNAMEPLATE();
      SMemFree(plate, __FILE__, __LINE__);
    }
  }
}

void CGUnit_C::UpdateNamePlate() {
  if (int32_t(m_obj[UNIT_FIELD_HEALTH]) <= 0 || (m_obj[UNIT_FIELD_FLAGS] & 0x2000000) || IsA(TYPEMASK_PLAYER) ||
      !(UnitGlobalsGetFlags() & 0x1) || !(m_unitStateFlags & kVisibleLastFrame))
    return;
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  CGObject_C* target = hooks.cameraTarget ? ClntObjMgrFindObject(hooks.cameraTarget()) : nullptr;
  if (!target) return;
  // Out of range and owned both release the plate: the range, the cheaper test (the
  // owner test looks the active player up), goes first.
  NQuorrel::C3Vector d = GetPosition() - target->GetPosition();
  if (d.x * d.x + d.y * d.y + d.z * d.z > kPlateRangeSquared || (IsOwned(*this) && !UnitShowPetNamePlates()))
    ReleaseNamePlate();
  else
    PlaceNamePlate();
}

void CGUnit_C::PlaceNamePlate() {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  float x, y;
  uint32_t flags = UnitGlobalsGetFlags();
  if (m_namePlate) {
    if ((flags & 0x4) && hooks.namePlateRefreshLevel) hooks.namePlateRefreshLevel(m_namePlate->m_frame, false);
    // A plate left where its unit's point was last on the screen would name nothing there.
    if (!GetNamePlateScreenPoint(&x, &y)) {
      ReleaseNamePlate();
      return;
    }
    if (!(flags & 0x2) && x == m_namePlate->m_anchorX && y == m_namePlate->m_anchorY) return;
  } else {
    // Without a world frame there is no point to anchor a plate to.
    if (!GetNamePlateScreenPoint(&x, &y)) return;
    m_namePlate = NamePlateAcquire();
    m_namePlate->m_unit = this;
    if (hooks.namePlateFill) hooks.namePlateFill(m_namePlate->m_frame, this);
    m_namePlate->m_shown = true;
    if (hooks.namePlateShow) hooks.namePlateShow(m_namePlate->m_frame, true);
  }
  UNITNAMEPLATE* plate = m_namePlate;
  plate->m_anchorX = x;
  plate->m_anchorY = y;
  s_active.UnlinkNode(plate);
  float distance = LayoutDistance(plate);
  UNITNAMEPLATE* at = s_active.Head();
  while (at && LayoutDistance(at) < distance) at = s_active.Next(at);
  s_active.LinkNode(plate, BTPL_LINK_BEFORE, at);
  if (hooks.namePlateLayoutDirty) hooks.namePlateLayoutDirty();
}

// A plate is filled when it is taken, often before the unit's record or name has
// arrived: without this it would say "Unknown Being" for as long as it is shown.
void CGUnit_C::RefillNamePlate() {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (m_namePlate && hooks.namePlateFill) hooks.namePlateFill(m_namePlate->m_frame, this);
}

void CGUnit_C::ReleaseNamePlate() {
  UNITNAMEPLATE* plate = m_namePlate;
  if (!plate) return;
  s_free.LinkNode(plate, BTPL_LINK_BEFORE);
  plate->m_shown = false;
  plate->m_unit = nullptr;
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (hooks.namePlateShow) hooks.namePlateShow(plate->m_frame, false);
  m_namePlate = nullptr;
}

bool CGUnit_C::GetNamePlateScreenPoint(float* x, float* y) const {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (!hooks.worldToScreen) return false;
  NQuorrel::C3Vector point = GetPosition();
  point.z += m_modelHeight * m_renderScale;
  return hooks.worldToScreen(point, x, y);
}

void CGUnit_C::FlashNamePlate() {
  if (!m_namePlate) return;
  m_namePlate->m_flashTime = kFlashMs;
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (hooks.namePlateFlash) hooks.namePlateFlash(m_namePlate->m_frame, kFlashMs, 0xFFFF0000u);
}
