// Reactions between units and the attack and assistance rules.
#include "UnitReaction.h"

#include "DBCacheInstances.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "UnitClientHooks.h"
#include "UnitMovementInternal.h"

namespace {

// Unit and player words this file reads.
constexpr uint32_t kFactionTemplate = 6 + 27;
constexpr uint32_t kDuelArbiter = 6 + 158 + 2;
constexpr uint32_t kDuelTeam = 6 + 158 + 9;
constexpr uint32_t kPlayerBytes2 = 6 + 158 + 7;
constexpr uint32_t kNpcFlags = 6 + 141;
constexpr uint32_t kGhostBit = 0x10;
constexpr uint32_t kInteractionKinds = 0x2FFF;
constexpr uint32_t kCreatureGhostFlag = 0x200000;
constexpr uint32_t kNoInteraction = 0x2000000;
constexpr uint32_t kMaxReputationFactions = 64;

constexpr uint32_t kPlayerControlled = 0x8;
constexpr uint32_t kImmuneToPlayers = 0x100;
constexpr uint32_t kImmuneToCreatures = 0x200;
constexpr uint32_t kPvP = 0x1000;
// Any one of these bits on the target ends CanAttack. The last is the bit kNoInteraction tests, so
// it stops CanInteract too.
constexpr uint32_t kNotAttackable = 0x2 | 0x80 | 0x100000 | 0x2000000;

uint32_t Flags(const CGUnit_C& u) { return u.m_obj[UNIT_FIELD_FLAGS]; }
bool PlayerControlled(const CGUnit_C& u) { return Flags(u) & kPlayerControlled; }
bool IsPlayer(const CGUnit_C* u) { return u && u->IsA(TYPEMASK_PLAYER); }
uint64_t Guid64(const CGUnit_C& u, uint32_t word) {
  return uint64_t(u.m_obj[word]) | uint64_t(u.m_obj[word + 1]) << 32;
}

// The charmer, else the creator, else the unit itself; null when the chosen GUID
// names nothing in view.
const CGUnit_C* Controller(const CGUnit_C& u) {
  uint64_t g = Guid64(u, UNIT_FIELD_CHARMEDBY);
  if (!g) g = Guid64(u, UNIT_FIELD_CREATEDBY);
  if (!g) return &u;
  // Only one step is followed, and a charmer out of view gives null without trying the creator.
  return UnitFind(g);
}

// The controller's template, or the unit's own without a controller in view.
uint32_t TemplateOf(const CGUnit_C& u) {
  const CGUnit_C* c = Controller(u);
  return (c ? *c : u).m_obj[kFactionTemplate];
}

const FactionTemplateRec* TemplateRec(uint32_t id) { return g_factionTemplateDB.GetRecord(int32_t(id)); }

bool IsActivePlayer(const CGUnit_C* u) { return u && u->m_guid == ClntObjMgrGetActivePlayer(); }

bool PartyOrSelf(const CGUnit_C* u) {
  if (IsActivePlayer(u)) return true;
  const UNITCLIENTHOOKS& h = UnitClientHooks();
  return u && h.partyIsMemberOrSelf && h.partyIsMemberOrSelf(u->m_guid);
}

// Reads player words with no null or type check: callers pass the unit through IsPlayer first.
bool InDuel(const CGUnit_C* u) { return u->m_obj[kDuelTeam] != 0; }
bool SameArbiter(const CGUnit_C* a, const CGUnit_C* b) { return Guid64(*a, kDuelArbiter) == Guid64(*b, kDuelArbiter); }

// This is a's stance toward b, and swapping the units can change the answer. The first rule that
// applies decides: same unit, duel, party, declared war, then the faction templates.
int32_t Reaction(const CGUnit_C& a, const CGUnit_C& b) {
  if (&a == &b) return REACTION_FRIENDLY;
  if (PlayerControlled(a) && PlayerControlled(b)) {
    const CGUnit_C* ca = Controller(a);
    const CGUnit_C* cb = Controller(b);
    if (!IsPlayer(ca) || !IsPlayer(cb)) return REACTION_FRIENDLY;
    // Tested before the party, so party members dueling on different teams are hostile to each
    // other.
    if (InDuel(ca) && InDuel(cb) && SameArbiter(ca, cb))
      return ca->m_obj[kDuelTeam] == cb->m_obj[kDuelTeam] ? REACTION_FRIENDLY : REACTION_HOSTILE;
    // Membership is known only relative to the active player; two other players fall through to
    // the templates.
    if (IsActivePlayer(ca) && PartyOrSelf(cb)) return REACTION_FRIENDLY;
    if (IsActivePlayer(cb) && PartyOrSelf(ca)) return REACTION_FRIENDLY;
  }
  if (PlayerControlled(a)) {
    const FactionTemplateRec* t = TemplateRec(TemplateOf(b));
    // The active player's side goes by the at-war switch alone, so this gives 1 or 4 and the
    // standing plays no part. Without the hook no faction is at war.
    if (t && FactionHasReputation(uint32_t(t->m_faction)) && IsActivePlayer(Controller(a))) {
      const UNITCLIENTHOOKS& h = UnitClientHooks();
      bool war = h.reputationIsAtWar && h.reputationIsAtWar(uint32_t(t->m_faction));
      return war ? REACTION_HOSTILE : REACTION_FRIENDLY;
    }
  }
  // With b under the active player's control this can give any rank from 0 to 6, otherwise 1, 3 or
  // 4.
  return FactionTemplateGetReaction(TemplateOf(a), b.m_guid);
}

bool CanAttack(const CGUnit_C& a, const CGUnit_C& b) {
  uint32_t fa = Flags(a), fb = Flags(b);
  bool pa = PlayerControlled(a), pb = PlayerControlled(b);
  if (fb & kNotAttackable) return false;
  // The immunity bits go by the kind of the opponent. The next line applies them in reverse: a
  // unit immune to players cannot attack what players control either.
  if ((pa && (fb & kImmuneToPlayers)) || (!pa && (fb & kImmuneToCreatures))) return false;
  if (((fa & kImmuneToPlayers) && pb) || ((fa & kImmuneToCreatures) && !pb)) return false;
  // Between two creatures one hostile side is enough; if both are unfriendly or better there is no
  // attack.
  if (!pa && !pb) return Reaction(a, b) <= REACTION_HOSTILE || Reaction(b, a) <= REACTION_HOSTILE;
  if (pa && pb) {
    if (Reaction(a, b) > REACTION_NEUTRAL) return false;
    // Both controllers are players here: anything else made the reaction friendly.
    const CGUnit_C* ca = Controller(a);
    const CGUnit_C* cb = Controller(b);
    if (!IsPlayer(ca) || !IsPlayer(cb)) return false;
    // Members of one duel team were already refused as friendly above, so the same arbiter here
    // means opponents.
    if (InDuel(ca) && InDuel(cb) && SameArbiter(ca, cb)) return true;
    // Outside a duel the flag of the target's controller decides; the attacker's own is not looked
    // at.
    return Flags(*cb) & kPvP;
  }
  // A player's unit goes by its own view alone, while a creature attacking a player's unit may go
  // by either side's.
  if (pa) return Reaction(a, b) <= REACTION_NEUTRAL;
  return Reaction(a, b) <= REACTION_NEUTRAL || Reaction(b, a) <= REACTION_NEUTRAL;
}

bool IsPvPFlagged(const CGUnit_C& u) {
  // Immunity is read from the unit itself, the PvP bit from its controller.
  if (Flags(u) & kImmuneToPlayers) return false;
  const CGUnit_C* c = Controller(u);
  return Flags(c ? *c : u) & kPvP;
}

bool CanAssist(const CGUnit_C& a, const CGUnit_C& b) {
  if (Reaction(a, b) <= REACTION_HOSTILE) return false;
  if (PlayerControlled(b)) {
    const CGUnit_C* ca = Controller(a);
    const CGUnit_C* cb = Controller(b);
    if (!IsPlayer(ca) || !IsPlayer(cb)) return true;
    if (!InDuel(ca) && !InDuel(cb)) return true;
    // One side dueling is enough to get here. A helper outside the duel has team 0 against, say,
    // the target's 1, so the teams differ and the help is refused.
    return SameArbiter(ca, cb) && ca->m_obj[kDuelTeam] == cb->m_obj[kDuelTeam];
  }
  // For a creature target, a player's unit must be PvP flagged, while a creature helper needs
  // nothing more.
  return PlayerControlled(a) ? IsPvPFlagged(a) : true;
}

bool IsGhost(const CGUnit_C& u) { return u.IsA(TYPEMASK_PLAYER) && (u.m_obj[kPlayerBytes2] & kGhostBit); }

// The creature's record marks the creatures ghosts may deal with.
bool GhostMayInteract(const CGUnit_C& creature) {
  const CreatureStats_C* stats =
      g_creatureCache.GetRecord(int32_t(creature.m_obj[OBJECT_FIELD_ENTRY]), nullptr, nullptr, 0);
  return stats && (stats->m_flags & kCreatureGhostFlag);
}

bool CanInteract(const CGUnit_C& player, const CGUnit_C& creature) {
  if (IsGhost(player) && !GhostMayInteract(creature)) return false;
  if (Flags(creature) & kNoInteraction) return false;
  if (!(creature.m_obj[kNpcFlags] & kInteractionKinds)) return false;
  // Both sides must stand at 3 or more; one unfriendly side is enough to refuse.
  return Reaction(creature, player) > REACTION_UNFRIENDLY && Reaction(player, creature) > REACTION_UNFRIENDLY;
}

bool IsInPartyWith(const CGUnit_C& a, const CGUnit_C& b) {
  if (&a == &b) return true;
  if (!PlayerControlled(a) || !PlayerControlled(b)) return false;
  const CGUnit_C* ca = Controller(a);
  const CGUnit_C* cb = Controller(b);
  if (!IsPlayer(ca) || !IsPlayer(cb)) return true;
  // Party membership is seen from the active player, so two units that both belong to other
  // players give false even when both are in the party.
  return (IsActivePlayer(ca) && PartyOrSelf(cb)) || (IsActivePlayer(cb) && PartyOrSelf(ca));
}

// A 0 ends the list early: in {7, 0, 9, 0} faction 9 is not found, and faction 0 never matches.
bool HasFaction(const int32_t (&list)[4], int32_t faction) {
  for (int32_t f : list) {
    if (f == 0) return false;
    if (f == faction) return true;
  }
  return false;
}

}  // namespace

bool FactionHasReputation(uint32_t factionId) {
  const FactionRec* rec = g_factionDB.GetRecord(int32_t(factionId));
  return rec && rec->m_reputationIndex >= 0 && uint32_t(rec->m_reputationIndex) < kMaxReputationFactions;
}

// The tests run downward and the first match wins: 2100 gives 6, 2099 gives 5, -1 gives 2 and -601
// gives 0.
int32_t ReputationRankOfStanding(int32_t s) {
  return s > 2099 ? 6 : s > 899 ? 5 : s > 299 ? 4 : s >= 0 ? 3 : s >= -300 ? 2 : s >= -600 ? 1 : 0;
}

// Enmity is tested first and outweighs friendship. Only the source's enemies count, but friendship
// counts from either side, so the result can differ when the two are swapped.
int32_t FactionTemplateCompare(const FactionTemplateRec& s, const FactionTemplateRec& d) {
  if (s.m_enemyGroup & d.m_factionGroup) return REACTION_HOSTILE;
  if (HasFaction(s.m_enemies, d.m_faction)) return REACTION_HOSTILE;
  if (s.m_friendGroup & d.m_factionGroup) return REACTION_FRIENDLY;
  if (HasFaction(s.m_friend, d.m_faction)) return REACTION_FRIENDLY;
  if (d.m_friendGroup & s.m_factionGroup) return REACTION_FRIENDLY;
  if (HasFaction(d.m_friend, s.m_faction)) return REACTION_FRIENDLY;
  return REACTION_NEUTRAL;
}

int32_t FactionTemplateGetReaction(uint32_t templateId, uint64_t guid) {
  const CGUnit_C* b = UnitFind(guid);
  const FactionTemplateRec* s = TemplateRec(templateId);
  const FactionTemplateRec* d = b ? TemplateRec(TemplateOf(*b)) : nullptr;
  if (!s || !d) return REACTION_NEUTRAL;
  // Here the active player's standing with the template's faction replaces the template
  // comparison. Without the hook the standing is 0, which ranks as 3.
  if (FactionHasReputation(uint32_t(s->m_faction)) && IsActivePlayer(Controller(*b))) {
    const UNITCLIENTHOOKS& h = UnitClientHooks();
    int32_t standing = h.reputationGetStanding ? h.reputationGetStanding(uint32_t(s->m_faction)) : 0;
    return ReputationRankOfStanding(standing);
  }
  return FactionTemplateCompare(*s, *d);
}

int32_t UnitGetReaction(uint64_t a, uint64_t b) {
  const CGUnit_C* ua = UnitFind(a);
  const CGUnit_C* ub = UnitFind(b);
  return ua && ub ? Reaction(*ua, *ub) : REACTION_NEUTRAL;
}

bool UnitCanAttack(uint64_t attacker, uint64_t target) {
  const CGUnit_C* a = UnitFind(attacker);
  const CGUnit_C* b = UnitFind(target);
  return a && b && CanAttack(*a, *b);
}

bool UnitCanAssist(uint64_t helper, uint64_t target) {
  const CGUnit_C* a = UnitFind(helper);
  const CGUnit_C* b = UnitFind(target);
  return a && b && CanAssist(*a, *b);
}

bool UnitIsPvPFlagged(uint64_t guid) {
  const CGUnit_C* u = UnitFind(guid);
  return u && IsPvPFlagged(*u);
}

int32_t UnitGetRaceReaction(uint64_t a, uint64_t b) {
  const CGUnit_C* ua = UnitFind(a);
  const CGUnit_C* ub = UnitFind(b);
  if (!ua || !ub) return REACTION_NEUTRAL;
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(int32_t(ub->m_obj[UNIT_FIELD_BYTES_0] & 0xFF));
  const FactionTemplateRec* s = TemplateRec(TemplateOf(*ua));
  const FactionTemplateRec* d = race ? TemplateRec(uint32_t(race->m_col2)) : nullptr;
  return s && d ? FactionTemplateCompare(*s, *d) : REACTION_NEUTRAL;
}

// Neutral passes, so a missing unit or record does too.
bool UnitIsNotHostileToRace(uint64_t a, uint64_t b) { return UnitGetRaceReaction(a, b) > REACTION_HOSTILE; }

bool UnitCanInteract(uint64_t player, uint64_t creature) {
  const CGUnit_C* p = UnitFind(player);
  const CGUnit_C* c = UnitFind(creature);
  return p && c && CanInteract(*p, *c);
}

bool UnitCanCooperate(uint64_t a, uint64_t b) {
  const CGUnit_C* ua = UnitFind(a);
  const CGUnit_C* ub = UnitFind(b);
  if (!ua || !ub || ua == ub) return false;
  const FactionTemplateRec* ta = TemplateRec(TemplateOf(*ua));
  const FactionTemplateRec* tb = TemplateRec(TemplateOf(*ub));
  // The groups must be equal, not merely overlap: 0x3 and 0x2 do not match.
  return ta && tb && ta->m_factionGroup == tb->m_factionGroup;
}

bool UnitIsInPartyWith(uint64_t a, uint64_t b) {
  const CGUnit_C* ua = UnitFind(a);
  const CGUnit_C* ub = UnitFind(b);
  return ua && ub && IsInPartyWith(*ua, *ub);
}
