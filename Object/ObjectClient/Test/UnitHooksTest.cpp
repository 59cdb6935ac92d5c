// The order in which a unit calls the layers above it and the unit code around it
// (effects, combat, spells, the player, the world, name plates, tracking), driven by update messages: one recorder
// appends a token per hook call.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestScript.h"
#include "ObjectTestUtil.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "UnitTimerDouble.h"

using namespace testupdate;

namespace {

// The top 16 bits tell Make what to create: they are 0 for kPlayer and kOther, which become
// players, and 0xF130 for kUnit, which becomes a creature.
const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kOther = 0x0000000000000009ull;
const uint64_t kUnit = 0xF130000000000100ull;

// One list for hooks, sent messages and script events alike, so their order relative to each other
// can be checked.
std::vector<std::string> s_tokens;
uint64_t s_uiTarget, s_targetingUnit;
bool s_targeting;

void Add(std::string token) { s_tokens.push_back(std::move(token)); }
std::string N(uint64_t v) { return std::to_string(v); }

// Tokens carry a hook's argument only where the cases need to tell calls apart; "uiclear" or
// "melee" do not say for which unit they came.
UNITCLIENTHOOKS Recorder() {
  UNITCLIENTHOOKS h = {};
  h.gameUIGetTarget = [] { return s_uiTarget; };
  h.gameUISetTarget = [](uint64_t g) { Add("uitarget" + N(g)); };
  h.gameUIClearTargetIfGuid = [](uint64_t) { Add("uiclear"); };
  h.scriptEventsWatchUnit = [](uint64_t, bool on) { Add(on ? "watch" : "unwatch"); };
  h.stopSounds = [](uint64_t) { Add("sounds"); };
  h.restartSounds = [](uint64_t) { Add("restart"); };
  h.unitStopSounds = [](uint64_t, int32_t which) { Add("queued" + std::to_string(which)); };
  h.unitClearDeathSounds = [](uint64_t) { Add("deathsounds"); };
  // The mover is really cleared and the token is added after that, so a message caused by the
  // clearing would stand before "mover" in the list.
  h.activeMoverCleared = [] {
    UnitClearActiveMover();
    Add("mover");
  };
  h.unitEffectPlayKind = [](uint32_t kind, uint64_t) { Add("fx" + N(kind)); };
  h.unitEffectsRemoveAll = [](uint64_t) { Add("fx-all"); };
  h.unitEffectsRemoveSpell = [](uint64_t, uint32_t spell) { Add("fx-spell" + N(spell)); };
  h.unitCombatStopMelee = [](uint64_t) { Add("melee"); };
  h.unitCombatEndVisuals = [](uint64_t) { Add("combatfx"); };
  // Answers from the test's variables, which lets a case pretend that spell targeting is pending
  // at a chosen unit.
  h.spellTargetingPending = [] { return s_targeting; };
  h.spellGetTargetingUnit = [] { return s_targetingUnit; };
  h.spellCancelCurrent = [](uint32_t, uint32_t, uint32_t reason) { Add("cancel" + N(reason)); };
  h.spellCancelAutoRepeat = [] { Add("autorepeat"); };
  h.playerOnPlayerDeath = [](uint64_t) { Add("playerdeath"); };
  h.playerMaybeUpdateControlledUnit = [](uint64_t) { Add("controlled"); };
  h.playerResetDeathState = [] { Add("playerlife"); };
  h.worldFrameAddFadeOutObject = [](CGObject_C*, uint8_t alpha) { Add("fade" + N(alpha)); };
  return h;
}

// Messages to the server as "send<opcode>/<GUID>".
void Sent(const CDataStore* msg) {
  // The values stay 0 when a message is too short to hold them. Otherwise the first 4 bytes are
  // the opcode and the next 8 the GUID, so opcode 616 with GUID 0 gives "send616/0".
  uint32_t opcode = 0;
  uint64_t guid = 0;
  if (msg->m_size >= 4) memcpy(&opcode, msg->m_data, 4);
  if (msg->m_size >= 12) memcpy(&guid, msg->m_data + 4, 8);
  Add("send" + N(opcode) + "/" + N(guid));
}

// Timers that never fire: each start returns id 1, stopping does nothing and no time is ever left.
// A cast in these cases therefore ends only through a direct call or the unit's death.
const UNITTIMERDOUBLE kTimers = {
    [](uint32_t, UNITTIMERFUNC, uint64_t) { return 1u; },
    [](uint32_t) {},
    [](uint32_t) { return 0.0f; },
};

class UnitHooksTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    static const UNITCLIENTHOOKS hooks = Recorder();
    UnitClientSetHooks(&hooks);
    UnitTimerDoubleSet(&kTimers);
    NETCLIENTDOUBLE net = {};
    net.send = Sent;
    NetClientDoubleSet(&net);
    // Script events go into the same list, which is how "event PLAYER_ALIVE" gets its place behind
    // the hook tokens.
    m_script.Start([](const std::string& line) { Add(line); });
    // Comes last, since it also empties the token list once everything is installed.
    EnterWorld();
  }
  void TearDown() override {
    // The world is left while the hooks and doubles are still set, because freeing the units calls
    // them.
    objtest::LeaveWorld();
    m_script.Stop();
    NetClientDoubleSet(nullptr);
    UnitClientSetHooks(nullptr);
    UnitTimerDoubleSet(nullptr);
  }

public:
  // A new world with no active mover and nothing recorded.
  void EnterWorld() {
    // The variables and tokens are reset after the entry and after the mover is cleared, so
    // nothing those two steps record reaches the next case.
    objtest::EnterWorld(&m_client);
    UnitClearActiveMover();
    s_uiTarget = s_targetingUnit = 0;
    s_targeting = false;
    s_tokens.clear();
  }
  // Tokens of the creation are kept here, because the "created" cases check them. Other cases call
  // Record() afterwards to drop them.
  CGUnit_C* Make(uint64_t guid, Fields fields, uint32_t createFlags = 0, uint32_t moveFlags = 0, uint64_t victim = 0) {
    Move m;
    m.z = 1;
    m.flags = moveFlags;
    // emplace fills in a default without replacing a value from the caller.
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    fields.emplace(UNIT_FIELD_MAXHEALTH, 100);
    // 3 creates a creature and 4 a player. kUnit >> 48 is 0xF130, so it gives 3; kOther >> 48 is
    // 0, so it gives 4.
    uint8_t type = guid >> 48 ? 3 : 4;
    objtest::DispatchUpdate(&m_client, {Create(guid, type, m, fields, createFlags, victim)});
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  void Set(uint64_t guid, const Fields& fields) { objtest::DispatchUpdate(&m_client, {Values(guid, fields)}); }
  // Loss of sight keeps the object: cases still read the unit through their pointer afterwards.
  // Destroy frees it, so no pointer may be used after that.
  void OutOfSight(uint64_t guid) { objtest::DispatchUpdate(&m_client, {GuidList(3, {guid})}); }
  void Destroy(uint64_t guid) { objtest::Dispatch(&m_client, Message(170, Bytes().u64(guid))); }
  // The tokens of what follows (the set-up before it is not recorded).
  void Record() { s_tokens.clear(); }
  NetClient m_client;
  objtest::ScriptEvents m_script;
};

typedef std::vector<std::string> Tokens;
// Expected when a unit leaves sight. A destroyed unit goes through these steps first and then
// through those of kFree, so "sounds" and "fx-all" appear twice.
const Tokens kLeaveSight = {"sounds", "combatfx", "fx-all", "uiclear", "fade0"};
const Tokens kFree = {"sounds", "fx-all"};

Tokens Join(const Tokens& a, const Tokens& b) {
  Tokens all = a;
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

}  // namespace

TEST_F(UnitHooksTest, EachOperationCallsItsStepsInOrder) {
  struct Case {
    const char* name;
    // The cases get the fixture by reference, and a test's class may not reach protected members
    // that way. This is why the helpers above are public.
    std::function<void(UnitHooksTest&)> act;
    Tokens tokens;
  };
  const uint32_t kAura = UNIT_FIELD_AURA;
  const Case cases[] = {
      {"created alive",
       [](UnitHooksTest& t) {
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
       },
       {}},
      // Dead on arrival: the sparkle and the dead pose, never the death animation.
      {"created dead",
       [](UnitHooksTest& t) {
         // Without a model the dying animation is held.
         EXPECT_EQ(t.Make(kUnit, {{UNIT_FIELD_HEALTH, 0}, {UNIT_DYNAMIC_FLAGS, 1}})->m_currentAnims[0], 1u);
       },
       {"fx4"}},
      {"created dead in water",
       [](UnitHooksTest& t) {
         // Only the movement flag 0x100000 differs from an ordinary creation with health 0, and it
         // changes the held animation from 1 to 131.
         EXPECT_EQ(t.Make(kUnit, {{UNIT_FIELD_HEALTH, 0}}, 0, 0x100000)->m_currentAnims[0], 131u);
       },
       {}},
      {"created feigning death",
       [](UnitHooksTest& t) {
         // Flag 0x4000 gives the dead pose in spite of health 10. When the flag comes with the
         // creation there is no "sounds" token, unlike the later change in the feigned death
         // cases.
         EXPECT_EQ(t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_FLAGS, 0x4000}})->m_currentAnims[0], 1u);
       },
       {}},
      {"created mounted",
       [](UnitHooksTest& t) {
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MOUNTDISPLAYID, 5}});
       },
       {}},
      {"created with auras and a channel",
       [kAura](UnitHooksTest& t) {
         // Auras and a channel that are there from the start play no effect and stop nothing,
         // hence the empty list.
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10},
                        {kAura, TEST_SPELL},
                        {kAura + 55, TEST_SPELL_KEPT},
                        {UNIT_CHANNEL_SPELL, TEST_SPELL}});
       },
       {}},
      {"created as the unit the player charms",
       [](UnitHooksTest& t) {
         // The charmed GUID is split over two fields: the low half 0x00000100 first, then the high
         // half 0xF1300000. The player must exist before the unit, whose creation then finds
         // itself charmed.
         t.Make(kPlayer,
                {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_CHARM, uint32_t(kUnit)}, {UNIT_FIELD_CHARM + 1, 0xF1300000u}},
                0x1);
         t.Record();
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
       },
       {"controlled"}},

      // Death of the interface's target while it casts and spell targeting aims at it.
      {"death",
       [](UnitHooksTest& t) {
         // The last argument gives the unit a victim, so the check below can show that death
         // clears it.
         CGUnit_C* unit = t.Make(kUnit, {{UNIT_FIELD_HEALTH, 1}}, 0, 0, kOther);
         unit->StartCastTimer(TEST_SPELL, 1000);
         s_uiTarget = s_targetingUnit = kUnit;
         s_targeting = true;
         t.Record();
         // The order is fixed: melee stops, the cast ends with its sounds and effects, spell
         // targeting is cancelled with reason 81, the target is dropped and auto-repeat stops.
         t.Set(kUnit, {{UNIT_FIELD_HEALTH, 0}});
         EXPECT_EQ(CombatGetVictim(unit->m_combat), 0u);
       },
       {"melee", "queued100", "fx-spell100", "cancel81", "uitarget0", "autorepeat"}},
      {"death of another unit than the target's",
       [](UnitHooksTest& t) {
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 1}});
         s_targeting = true;
         // Targeting is pending and a target is set, but both are another unit, so this death
         // cancels neither. No cast was started either, which leaves only "melee".
         s_uiTarget = s_targetingUnit = kOther;
         t.Record();
         t.Set(kUnit, {{UNIT_FIELD_HEALTH, 0}});
       },
       {"melee"}},
      {"death of a player",
       [](UnitHooksTest& t) {
         t.Make(kOther, {{UNIT_FIELD_HEALTH, 1}});
         t.Record();
         t.Set(kOther, {{UNIT_FIELD_HEALTH, 0}});
       },
       {"playerdeath", "melee"}},
      // Feigning is a player's death to the player code; the flag's end is not.
      {"feigned death of a player",
       [](UnitHooksTest& t) {
         t.Make(kOther, {{UNIT_FIELD_HEALTH, 10}});
         t.Record();
         // The flag's start gives "sounds" and "playerdeath", its end only "restart". Health never
         // changes, so "melee" from a real death is missing.
         t.Set(kOther, {{UNIT_FIELD_FLAGS, 0x4000}});
         t.Set(kOther, {{UNIT_FIELD_FLAGS, 0}});
       },
       {"sounds", "playerdeath", "restart"}},
      {"feigned death of a creature",
       [](UnitHooksTest& t) {
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
         t.Record();
         t.Set(kUnit, {{UNIT_FIELD_FLAGS, 0x4000}});
       },
       {"sounds"}},
      {"restore",
       [](UnitHooksTest& t) {
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 0}});
         t.Record();
         t.Set(kUnit, {{UNIT_FIELD_HEALTH, 5}});
       },
       {"deathsounds"}},
      {"restore of the active player",
       [](UnitHooksTest& t) {
         // Create flag 0x1 makes this the active player, which adds "playerlife" and the script
         // event to the plain restore.
         t.Make(kPlayer, {{UNIT_FIELD_HEALTH, 0}}, 0x1);
         t.Record();
         t.Set(kPlayer, {{UNIT_FIELD_HEALTH, 5}});
       },
       {"deathsounds", "playerlife", "event PLAYER_ALIVE"}},

      // A fizzling cast ends its channel animation and falls back to the base one.
      {"cast and fizzle",
       [](UnitHooksTest& t) {
         CGUnit_C* unit = t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
         t.Record();
         // "queued0" belongs to the start of the cast: the death case starts its cast before
         // recording and shows only "queued100".
         unit->StartCastTimer(TEST_SPELL, 1000);
         // The channel animation is put in place by hand, so there is one to end. Afterwards -1
         // stands for none, and the second slot returns to animation 0.
         unit->m_channelAnim = 61;
         unit->m_currentAnims[1] = 61;
         unit->FizzleCast(1);
         EXPECT_EQ(unit->m_channelAnim, -1);
         EXPECT_EQ(unit->m_currentAnims[1], 0u);
       },
       {"queued0", "queued100", "fx-spell100"}},
      {"target changes",
       [](UnitHooksTest& t) {
         CGUnit_C* unit = t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
         t.Record();
         // Sends opcode 316 with kOther's GUID, 9. A unit tells the server only when the target
         // differs from the stored one.
         unit->SetTarget(kOther);
         unit->SetTarget(kOther);  // the stored one: nothing
       },
       {"send316/9"}},
      {"movement event and frame",
       [](UnitHooksTest& t) {
         CGUnit_C* unit = t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
         t.Record();
         unit->OnMovementEvent();
         unit->OnAnimate();
       },
       {}},

      // A missile still waiting for its release goes with the sight of its caster.
      {"out of sight",
       [](UnitHooksTest& t) {
         CGUnit_C* unit = t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
         unit->AddMissile(MISSILESTRUCT{});
         t.Record();
         t.OutOfSight(kUnit);
         EXPECT_EQ(unit->m_missiles.Count(), 0u);
       },
       kLeaveSight},
      // The active mover leaving sight tells the server; freeing it later does not.
      {"active mover out of sight",
       [](UnitHooksTest& t) {
         // A watch count above 0 is what adds "unwatch" at the end of the list.
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}})->m_uiWatchCount = 1;
         UnitSetActiveMover(kUnit);
         t.Record();
         t.OutOfSight(kUnit);
       },
       {"sounds", "combatfx", "fx-all", "uiclear", "fade0", "send616/0", "mover", "unwatch"}},
      // Back in sight a hidden unit fades to a third of its display's opacity (255); the
      // changed visibility byte refreshes the name once more.
      {"revival",
       [](UnitHooksTest& t) {
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
         t.OutOfSight(kUnit);
         t.Record();
         // Creating a GUID that is only out of sight revives the unit, which shows as "restart"; a
         // first creation of a living unit gives no token.
         CGUnit_C* unit = t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_BYTES_1, 0x1u << 24}});
         EXPECT_EQ(unit->m_fadeToAlpha, 85u);
       },
       {"restart"}},
      {"destroyed",
       [](UnitHooksTest& t) {
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}});
         t.Record();
         t.Destroy(kUnit);
       },
       Join(kLeaveSight, kFree)},
      {"destroyed active mover with a target",
       [](UnitHooksTest& t) {
         // The target is set before recording, so its own message is dropped and only the reset to
         // GUID 0 on freeing remains.
         t.Make(kUnit, {{UNIT_FIELD_HEALTH, 10}})->SetTarget(kOther);
         UnitSetActiveMover(kUnit);
         t.Record();
         objtest::LeaveWorld();
         // EnterWorld empties the list, so the tokens are saved and put back for the comparison.
         // The world is entered again because the loop leaves one after each case.
         Tokens freed = s_tokens;
         t.EnterWorld();
         s_tokens = freed;
       },
       {"sounds", "fx-all", "mover", "send316/0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record();
    c.act(*this);
    EXPECT_EQ(s_tokens, c.tokens);
    // Each case ends in a fresh world, so units, targets and the active mover do not carry over to
    // the next one.
    objtest::LeaveWorld();
    EnterWorld();
  }
}
