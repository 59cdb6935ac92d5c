// The player object: its layout over the player words, construction and
// destruction, the active player's world entry and the player's own operations.
#include <cstdio>
#include <cstring>

#include "CGBag_C.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "PlayerClientHooks.h"
#include "PlayerFields.h"

namespace {

PLAYERCLIENTHOOKS s_hooks;

// The player level's first word in the data block.
uint32_t PlayerBase() { return ObjectLevelByteBase(LEVEL_PLAYER) / 4; }

}  // namespace

void PlayerClientSetHooks(const PLAYERCLIENTHOOKS* hooks) { s_hooks = hooks ? *hooks : PLAYERCLIENTHOOKS{}; }
const PLAYERCLIENTHOOKS& PlayerClientHooks() { return s_hooks; }

bool CGPlayer_C::CheckCreateData(const uint32_t* data, char* why, uint32_t chars) {
  (void)data;
  if (chars) why[0] = '\0';
  return true;
}

CGPlayer_C::CGPlayer_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGUnit_C(storage, time, init) {
  m_playerData = m_obj + PlayerBase();
  uint32_t first = PlayerBase() + PLAYER_FIELD_INV_SLOT_HEAD;
  uint32_t slots = m_fieldWords >= first + 2 * PLAYER_BAG_SLOTS ? PLAYER_BAG_SLOTS : INVSLOT_BAGLAST + 1;
  m_bag.Init(slots, m_obj + first, GetGUID(), true);
}

CGPlayer_C::~CGPlayer_C() {
  m_tradeSkillLines.Clear();
  for (TSGrowableArray<int32_t>& spells : m_castUISpells) spells.Clear();
}

void CGPlayer_C::Disable() { CGUnit_C::Disable(); }
void CGPlayer_C::Reenable() { CGUnit_C::Reenable(); }

void CGPlayer_C::OnCreated(uint32_t time, const CMovementInit& init) {
  CGUnit_C::OnCreated(time, init);
  const OBJECTCLIENTHOOKS& services = ObjectClientHooks();
  if (IsActivePlayer() && services.activePlayerCreated) services.activePlayerCreated(m_guid);
}

void CGPlayer_C::UpdateFrame() { CGUnit_C::UpdateFrame(); }
int32_t CGPlayer_C::UpdateModelPosition(uint32_t flags) { return CGUnit_C::UpdateModelPosition(flags); }
bool CGPlayer_C::IsReadyToRender() const { return true; }
void CGPlayer_C::GetAFKText(char* out, uint32_t chars) const { CGUnit_C::GetAFKText(out, chars); }
void CGPlayer_C::GetDNDText(char* out, uint32_t chars) const { CGUnit_C::GetDNDText(out, chars); }
void CGPlayer_C::GetGMText(char* out, uint32_t chars) const { CGUnit_C::GetGMText(out, chars); }
uint64_t CGPlayer_C::GetTargetGUID() const { return CGUnit_C::GetTargetGUID(); }
bool CGPlayer_C::IsSelectableFor(uint32_t nameMode) const { return CGUnit_C::IsSelectableFor(nameMode); }
uint32_t CGPlayer_C::FormatNameText(uint32_t selfFlags, uint32_t otherFlags, char* out, uint32_t chars) {
  return CGUnit_C::FormatNameText(selfFlags, otherFlags, out, chars);
}
void CGPlayer_C::RegisterActiveFieldHandlers() {}
void CGPlayer_C::UnregisterActiveFieldHandlers() {}
void CGPlayer_C::ReleaseActiveState() {}
void CGPlayer_C::SetIdleEmote(bool armed) { (void)armed; }
void CGPlayer_C::OnItemRecordArrived() {}
int32_t CGPlayer_C::GetRaceSide(const CGPlayer_C*) { return -1; }
bool CGPlayer_C::IsUnitTrivial(const CGUnit_C*) { return false; }
bool CGPlayer_C::GetResistance(uint32_t, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*) const { return false; }
const CreatureModelDataRec* GetModelRecordForRace(uint32_t, uint32_t) { return nullptr; }
