/*
 * Decides whether the active player may use a game object, and carries the use out or reports why
 * not. The centre is the lock walk in IsLockedForPlayer, which finds the spell or key item that
 * opens the object. CanUseNow takes the use range from that result, Use turns it into a spell cast
 * or a plain use message, and GetCursor shows the outcome of CanUse and CanUseNow. Spells, errors
 * and cursors are reached through GameObjectClientHooks, whose entries are tested for null before
 * a call.
 */
#include "GameObjectUse.h"

#include <cstdio>

#include "Base/CDataStore.h"
#include "CGBag_C.h"
#include "CGGameObject_C.h"
#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameObjectClientHooks.h"
#include "GameObjectDefs.h"
#include "GameObjectTypes.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SErr.h"

using NQuorrel::C3Vector;

namespace {

// Slot kinds and spell effects are paired: an item slot is matched by item entry, a lock-type slot
// by the misc value of an open-lock effect.
#define LOCK_SLOTS 4u
#define LOCK_KEY_ITEM 1
#define LOCK_LOCK_TYPE 2
#define SPELL_EFFECT_OPEN_LOCK 33u
#define SPELL_EFFECT_OPEN_LOCK_ITEM 59u

// A lock row holds parallel arrays, so one slot is the same index in all four: slot 2 is
// m_col1[2], m_col5[2], m_col9[2] and m_col13[2]. The index must stay below LOCK_SLOTS.
int32_t SlotType(const LockRec* lock, uint32_t i) { return lock->m_col1[i]; }
int32_t SlotIndex(const LockRec* lock, uint32_t i) { return lock->m_col5[i]; }
int32_t SlotSkill(const LockRec* lock, uint32_t i) { return lock->m_col9[i]; }
uint32_t SlotAction(const LockRec* lock, uint32_t i) { return uint32_t(lock->m_col13[i]); }

float SquaredDistance(const C3Vector& a, const C3Vector& b) {
  C3Vector d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The stored position goes through the movement transform first, so that distances are taken from
// the world position and not from the raw m_position.
C3Vector PlayerWorldPosition(const CGUnit_C* player) {
  return MovementTransformToWorld(player->m_move, player->m_move.m_position);
}

void GameError(uint32_t error, const char* text = nullptr, int32_t number = 0) {
  if (GameObjectClientHooks().displayGameError) GameObjectClientHooks().displayGameError(error, text, number);
}

// The key of an entry in the player's inventory (equipment, bags and backpack).
CGItem_C* FindKey(const CGUnit_C* player, int32_t entry) {
  const CGBag_C* bag = player->GetBag();
  return bag ? bag->FindItem(entry, 0) : nullptr;
}

// The item record's name; null while the record is not cached.
const char* ItemRecordName(int32_t entry) {
  const ItemStats_C* record = g_itemCache.GetRecord(entry, nullptr, nullptr, 0);
  return record ? record->m_name[0] : nullptr;
}

}  // namespace

const CGUnit_C* GameObjectActivePlayerUnit() {
  CGObject_C* object = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<const CGUnit_C*>(object) : nullptr;
}

// Locks.

const LockRec* CGGameObject_C::GetLockRecord() const {
  // The lock id is a property of the stats, so an object has no lock until m_stats is set. Id 0
  // also means no lock.
  if (!m_stats) return nullptr;
  uint32_t lock = GetPropertyValue(PROP_OPEN);
  return lock ? g_lockDB.GetRecord(int32_t(lock)) : nullptr;
}

// A slot counts only while its action fits the object's state. Actions 0 and 1 split state 1 by
// GO_FLAG_LOCKED, 3 takes state 1 either way, and unlisted actions fit any state but 2.
bool CGGameObject_C::IsLockActionApplicable(uint32_t action) const {
  uint32_t state = GetState();
  bool locked = m_gameObj[GAMEOBJECT_WORD_FLAGS] & GO_FLAG_LOCKED;
  switch (action) {
    case 0: return state == 1 && !locked;
    case 1: return state == 1 && locked;
    case 2: return state == 0;
    case 3: return state == 1;
    case 4: return state == 2;
    default: return state != 2;
  }
}

// Returns false at the first slot the player can open, and also when there is no player, no lock
// or no slot of the two known kinds. Outs are written only on a match, so callers must zero them
// first. A true result may still leave a spell in spellOut: one of the right lock type with too
// few points.
bool CGGameObject_C::IsLockedForPlayer(uint32_t* spellOut, int32_t* pointsOut, int32_t* requiredOut,
                                       uint64_t* keyItemOut, uint32_t* slotOut) const {
  const CGUnit_C* player = GameObjectActivePlayerUnit();
  const LockRec* lock = GetLockRecord();
  if (!player || !lock) return false;
  const GAMEOBJECTCLIENTHOOKS& hooks = GameObjectClientHooks();
  bool locked = false;
  for (uint32_t i = 0; i < LOCK_SLOTS; ++i) {
    if (SlotType(lock, i) == LOCK_LOCK_TYPE) {
      locked = true;
      // The slot has already set locked, so skipping it here leaves the object locked unless
      // another slot opens it.
      if (!IsLockActionApplicable(SlotAction(lock, i)) || !hooks.spellBookGetSpell || !hooks.spellGetEffect) continue;
      uint32_t spell = 0;
      for (uint32_t n = 0; hooks.spellBookGetSpell(n, &spell); ++n) {
        if (!spell) continue;
        for (uint32_t j = 0; j < 3; ++j) {
          uint32_t type = 0;
          int32_t misc = 0, points = 0;
          // A known spell without a Spell row opens nothing.
          if (!hooks.spellGetEffect(spell, j, &type, &misc, &points)) break;
          if (type != SPELL_EFFECT_OPEN_LOCK || misc != SlotIndex(lock, i)) continue;
          // A slot without its own skill value scales with the object's level: level 20 needs 5 *
          // 20 = 100 points.
          int32_t required = SlotSkill(lock, i) ? SlotSkill(lock, i) : int32_t(5 * m_gameObj[GAMEOBJECT_WORD_LEVEL]);
          if (spellOut) *spellOut = spell;
          if (pointsOut) *pointsOut = points;
          if (requiredOut) *requiredOut = required;
          if (points >= required) {
            if (slotOut) *slotOut = i;
            return false;
          }
        }
      }
    } else if (SlotType(lock, i) == LOCK_KEY_ITEM) {
      locked = true;
      if (!IsLockActionApplicable(SlotAction(lock, i))) continue;
      if (CGItem_C* key = FindKey(player, SlotIndex(lock, i))) {
        if (spellOut) *spellOut = key->GetUseSpell();
        if (keyItemOut) *keyItemOut = key->GetGUID();
        if (slotOut) *slotOut = i;
        return false;
      }
    }
  }
  return locked;
}

// Matches kinds only: neither the spell's points nor the slot's skill is compared. The item
// matters just for SPELL_EFFECT_OPEN_LOCK_ITEM, where its entry replaces the effect's misc value
// as the key.
bool CGGameObject_C::CanSpellOpenLock(uint32_t spell, uint64_t itemGuid) const {
  const LockRec* lock = GetLockRecord();
  const GAMEOBJECTCLIENTHOOKS& hooks = GameObjectClientHooks();
  if (!lock || !hooks.spellGetEffect) return false;
  for (uint32_t e = 0; e < 3; ++e) {
    uint32_t type = 0;
    int32_t misc = 0, points = 0;
    if (!hooks.spellGetEffect(spell, e, &type, &misc, &points)) return false;
    int32_t want = 0;
    int32_t key = misc;
    if (type == SPELL_EFFECT_OPEN_LOCK) {
      want = LOCK_LOCK_TYPE;
    } else if (type == SPELL_EFFECT_OPEN_LOCK_ITEM) {
      CGObject_C* item = ClntObjMgrFindObject(itemGuid);
      if (!item || !(item->GetTypeMask() & TYPEMASK_ITEM)) continue;
      want = LOCK_KEY_ITEM;
      key = int32_t(item->m_obj[OBJECT_FIELD_ENTRY]);
    } else {
      continue;
    }
    for (uint32_t i = 0; i < LOCK_SLOTS; ++i)
      if (SlotType(lock, i) == want && SlotIndex(lock, i) == key && IsLockActionApplicable(SlotAction(lock, i)))
        return true;
  }
  return false;
}

// The base use rules.

bool CGGameObject_C_TypeBase::CanUse() const {
  const CGUnit_C* player = GameObjectActivePlayerUnit();
  if (!player) return false;
  // A trap is judged by having a lock instead of by its reaction to the player.
  if (m_owner->GetObjectType() == GAMEOBJECT_TYPE_TRAP) {
    if (!m_owner->GetLockRecord()) return false;
  } else if (m_owner->GetReaction(player->GetGUID()) < 2) {
    return false;
  }
  uint32_t flags = m_owner->Word(GAMEOBJECT_WORD_FLAGS);
  if (flags & (GO_FLAG_IN_USE | GO_FLAG_NOT_SELECTABLE)) return false;
  // With GO_FLAG_INTERACT_COND set, bit 0 of the dynamic flags must also be set.
  return !(flags & GO_FLAG_INTERACT_COND) || (m_owner->Word(GAMEOBJECT_WORD_DYN_FLAGS) & 0x1);
}

bool CGGameObject_C_TypeBase::CanUseNow(uint32_t* error, float* rangeOut) const {
  const CGUnit_C* player = GameObjectActivePlayerUnit();
  if (!player || player->IsDeadOrGhost()) {
    if (error) *error = GAMEERR_PLAYER_DEAD;
    return false;
  }
  // Only a lock backed by GO_FLAG_LOCKED refuses here. An object whose lock slots the player
  // cannot open, but without the flag, passes on to Use, which gives the reason.
  if ((m_owner->Word(GAMEOBJECT_WORD_FLAGS) & GO_FLAG_LOCKED) &&
      m_owner->IsLockedForPlayer(nullptr, nullptr, nullptr, nullptr, nullptr)) {
    if (error) *error = m_lockedError;
    return false;
  }
  float range = m_useRange;
  if (rangeOut) *rangeOut = range;
  uint32_t spell = 0;
  // An opening spell brings its own range and skips the state 2 refusal; without one, state 2 ends
  // the check.
  if (!m_owner->IsLockedForPlayer(&spell, nullptr, nullptr, nullptr, nullptr) && spell) {
    if (GameObjectClientHooks().spellGetRange) range = GameObjectClientHooks().spellGetRange(spell);
  } else if (m_owner->GetState() == 2) {
    if (error) *error = GAMEERR_USE_DESTROYED;
    return false;
  }
  // Both sides are squared, which avoids a root; the limit is inclusive, so an offset of (3, 4, 0)
  // gives 25 and passes a range of 5.
  if (SquaredDistance(m_owner->GetPosition(), PlayerWorldPosition(player)) <= range * range) return true;
  if (error) *error = GAMEERR_USE_TOO_FAR;
  return false;
}

// CanUseNow must hold before the call. True means that a use message was sent or a cast began.
bool CGGameObject_C_TypeBase::Use(uint64_t userGuid) {
  BRASK_VALIDATE(CanUseNow(nullptr, nullptr), "CanUseNow()");
  CGObject_C* user = ClntObjMgrFindObject(userGuid);
  uint32_t spell = 0, slot = 0;
  uint64_t keyItem = 0;
  const GAMEOBJECTCLIENTHOOKS& hooks = GameObjectClientHooks();
  if (!m_owner->IsLockedForPlayer(&spell, nullptr, nullptr, &keyItem, &slot)) {
    if (user && user->IsA(TYPEMASK_UNIT) && (user->m_obj[UNIT_FIELD_FLAGS] & 0x80000000u) &&
        m_owner->GetObjectType() == GAMEOBJECT_TYPE_CHEST) {
      GameError(GAMEERR_USE_CANT_IMMUNE);
      return false;
    }
    // No spell means no lock to open, or a key item without a use spell; the server is then asked
    // directly.
    if (!spell) {
      CDataStore msg;
      msg.Put32(uint32_t(CMSG_GAMEOBJ_USE)).Put64(m_owner->GetGUID());
      msg.Finalize();
      ClntObjMgrSend(&msg);
      return true;
    }
    // keyItem stays 0 when the player's own spell opens the lock. The object is handed over as
    // target only after the cast has begun.
    if (!hooks.spellCastSpell || !hooks.spellCastSpell(spell, keyItem)) return false;
    if (hooks.spellCastAtObject) hooks.spellCastAtObject(m_owner->GetGUID());
    return true;
  }
  // Locked for the player: say why from the first slot.
  const LockRec* lock = m_owner->GetLockRecord();
  // IsLockedForPlayer returns true only with a lock record, so one exists on this path.
  BRASK_VALIDATE(lock, "lock");
  if (!m_owner->IsLockActionApplicable(SlotAction(lock, 0))) {
    if (m_owner->GetObjectType() == GAMEOBJECT_TYPE_CHEST && m_owner->GetState() == 0) GameError(GAMEERR_CHEST_IN_USE);
  } else if (SlotType(lock, 0) == LOCK_KEY_ITEM) {
    if (const char* name = ItemRecordName(SlotIndex(lock, 0))) GameError(GAMEERR_USE_LOCKED_WITH_ITEM_S, name);
  } else if (SlotType(lock, 0) == LOCK_LOCK_TYPE) {
    const LockTypeRec* type = g_lockTypeDB.GetRecord(SlotIndex(lock, 0));
    const char* name = type && type->m_col1[0] ? type->m_col1[0] : "UNKNOWN";
    int32_t required = SlotSkill(lock, 0) ? SlotSkill(lock, 0) : int32_t(5 * m_owner->Word(GAMEOBJECT_WORD_LEVEL));
    uint32_t known = 0;
    // Called again just for spellOut: a spell left there means the player has the skill but too
    // few points, and the message then includes the required value.
    m_owner->IsLockedForPlayer(&known, nullptr, nullptr, nullptr, nullptr);
    if (!known)
      GameError(GAMEERR_USE_LOCKED_WITH_SPELL_S, name);
    else
      GameError(GAMEERR_USE_LOCKED_WITH_SPELL_KNOWN_SI, name, required);
  } else {
    GameError(GAMEERR_USE_CANT_OPEN);
  }
  return false;
}

int32_t CGGameObject_C_TypeBase::GetCursor() const {
  if (!CanUse()) return GAMEOBJ_CURSOR_NONE;
  bool usable = CanUseNow(nullptr, nullptr);
  const LockRec* lock = m_owner->GetLockRecord();
  const LockTypeRec* type = lock ? g_lockTypeDB.GetRecord(SlotIndex(lock, 0)) : nullptr;
  const GAMEOBJECTCLIENTHOOKS& hooks = GameObjectClientHooks();
  if (type && type->m_col28 && type->m_col28[0] && hooks.cursorGetIdByName) {
    char name[32];
    // Lock type 1 keeps its plain cursor name even when unusable; other types get the "Unable"
    // prefix, which leaves 25 characters of the name in the 32-byte buffer.
    if (usable || type->m_ID == 1)
      snprintf(name, sizeof(name), "%s", type->m_col28);
    else
      snprintf(name, sizeof(name), "Unable%s", type->m_col28);
    return hooks.cursorGetIdByName(name);
  }
  return usable ? GAMEOBJ_CURSOR_INTERACT : GAMEOBJ_CURSOR_UNABLE_INTERACT;
}
