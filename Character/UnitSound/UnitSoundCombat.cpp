// Combat sounds: the ring of a parried or blocked blow, a weapon striking the
// victim's material, a chosen impact sound, and a hand's swing-sound type.
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectCombat.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceObject.h"
#include "UnitCombat.h"
#include "UnitSound.h"
#include "UnitSoundInternal.h"

namespace {

const int32_t kImpactChannel = 10;
const uint32_t kItemWeapon = 2;

// The 3-byte weapon info (class, subclass, material) of a hand's item; false for
// an empty hand.
bool HandInfo(const CGUnit_C* unit, uint32_t hand, uint8_t info[3]) {
  uint64_t word = 0;
  if (!unit->GetWeaponInfo(hand, false, &word)) return false;
  info[0] = uint8_t(word), info[1] = uint8_t(word >> 8), info[2] = uint8_t(word >> 16);
  return true;
}

// The hand's item when it is a usable weapon.
bool WeaponInfo(const CGUnit_C* unit, bool offHand, uint8_t info[3]) {
  UNITCOMBATWEAPON weapon;
  return UnitCombatGetUsableWeapon(unit, offHand, &weapon) && HandInfo(unit, offHand ? 1 : 0, info) &&
         info[0] == kItemWeapon;
}

}  // namespace

void UnitSoundPlayBlockParry(CGUnit_C* unit, bool blocked, const AttackerStateInfo* round,
                             const NQuorrel::C3Vector& point) {
  if (!round) return;
  uint8_t weapon[3];
  bool armed = false;
  if (CGUnit_C* attacker = UnitSoundFindUnit(round->attacker))
    armed = WeaponInfo(attacker, (round->hitInfo & HITINFO_OFFHAND) != 0, weapon);
  UNITCOMBATWEAPON defense;
  if (!UnitCombatGetDefenseItem(unit, blocked, &defense)) return;
  // A parry is made with the main hand's weapon when it holds one, else with the
  // off hand's item; a block always with the off hand's.
  uint8_t item[3];
  uint8_t mainHand[3];
  bool main = !blocked && HandInfo(unit, 0, mainHand) && mainHand[0] == kItemWeapon;
  if (!HandInfo(unit, main ? 0 : 1, item)) return;
  SoundInterfacePlayParrySound(armed ? weapon : nullptr, item, (round->hitInfo & HITINFO_CRITICAL) != 0, point);
}

void UnitSoundPlayWeaponImpact(CGUnit_C* victim, uint64_t attacker, bool critical, bool offHand) {
  CGUnit_C* striker = UnitSoundFindUnit(attacker);
  if (!striker) return;
  uint8_t weapon[3];
  bool armed = WeaponInfo(striker, offHand, weapon);
  SoundInterfacePlayWeaponImpactSound(armed ? weapon : nullptr, victim->GetSoundMaterial(), critical,
                                      victim->GetPosition());
}

void UnitSoundPlayCombatSound(int32_t sound, const NQuorrel::C3Vector& point) {
  SoundInterfacePlay3DSoundEx(kImpactChannel, sound, point, -1, 1.0f);
}

bool UnitSoundGetWeaponSoundType(const CGUnit_C* unit, bool offHand, uint32_t* out) {
  uint32_t hand = offHand ? 1 : 0;
  if (!unit->GetWeaponDisplayId(hand)) {
    *out = 0;
    return true;
  }
  uint8_t info[3];
  if (!HandInfo(unit, hand, info) || info[0] != kItemWeapon) return false;
  const ItemSubClassRec* subclass = ClientDBGetItemSubClass(kItemWeapon, info[1]);
  if (!subclass) return false;
  *out = uint32_t(subclass->m_col9);
  return true;
}
