// The unit's weapon trails over the world's trail service, and the projectile
// model shown on a drawn bow's string.
#include "ObjectClasses.h"
#include "ObjectModel.h"
#include "UnitOverlayHooks.h"

namespace {

constexpr uint32_t kHands = 2;
// Attachment points: the main hand, the off hand and the projectile on the string.
const uint32_t kHandPoints[kHands] = {1, 2};
constexpr uint32_t kProjectilePoint = 35;

}  // namespace

// The hand's old trail goes before the model is looked at, so a call with a null model or without
// a weapon leaves the hand with no trail.
void CGUnit_C::CreateWeaponTrail(HMODEL model, uint32_t hand) {
  if (hand >= kHands) return;
  DestroyWeaponTrail(hand);
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (!model || !hooks.weaponTrailCreate) return;
  HMODEL weapon = ObjectModelGetFirstAttached(model, kHandPoints[hand]);
  if (!weapon) return;
  m_weaponTrails[hand] = hooks.weaponTrailCreate(weapon);
  // The weapon reference is needed only while the trail is created and is given back here.
  ObjectModelRelease(weapon);
}

// Running trails are kept; a hand that had no weapon stays null and is tried again on the next
// call.
void CGUnit_C::CreateMissingWeaponTrails() {
  HMODEL model = GetModel();
  if (!model) return;
  for (uint32_t hand = 0; hand < kHands; ++hand)
    if (!m_weaponTrails[hand]) CreateWeaponTrail(model, hand);
  ObjectModelRelease(model);
}

void CGUnit_C::DestroyWeaponTrail(uint32_t hand) {
  if (hand >= kHands || !m_weaponTrails[hand]) return;
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (hooks.weaponTrailDestroy) hooks.weaponTrailDestroy(m_weaponTrails[hand]);
  // The pointer is cleared even without a destroy hook, so the hand counts as empty and a second
  // call does nothing.
  m_weaponTrails[hand] = nullptr;
}

void CGUnit_C::DestroyWeaponTrails() {
  for (uint32_t hand = 0; hand < kHands; ++hand) DestroyWeaponTrail(hand);
}

void CGUnit_C::StartWeaponTrails(uint32_t argb, int32_t length, uint32_t durationMs) {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  // A zero duration starts nothing, and it does not stop a trail already running.
  if (!durationMs || !hooks.weaponTrailStart) return;
  // The bytes go in from lowest to highest, as b, g, r, a: 0xFF0080C0 gives 0xC0, 0x80, 0x00,
  // 0xFF.
  NQuorrel::CImVector color(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
  for (void* trail : m_weaponTrails)
    if (trail) hooks.weaponTrailStart(trail, &color, length, durationMs);
}

void CGUnit_C::StopWeaponTrails() {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (!hooks.weaponTrailStop) return;
  for (void* trail : m_weaponTrails)
    if (trail) hooks.weaponTrailStop(trail);
}

void CGUnit_C::SetAmmoDisplay(uint32_t displayId, uint32_t inventoryType) {
  // The display id alone decides; a different inventory type with the same id loads nothing.
  if (displayId == m_projectileDisplayId) return;
  m_projectileDisplayId = displayId;
  if (m_projectileModel) ObjectModelRelease(m_projectileModel);
  // The pointer is cleared before loading, so display id 0 leaves no projectile and no released
  // handle behind.
  m_projectileModel = nullptr;
  if (displayId) m_projectileModel = ObjectModelItemProjectile(displayId, inventoryType);
  // While the bow is not drawn the model is just held here, not attached.
  if (!m_projectileModel || !IsDrawingBow()) return;
  if (HMODEL model = GetModel()) {
    ObjectModelAttach(model, kProjectilePoint, m_projectileModel, 1.0f);
    ObjectModelRelease(model);
  }
}
