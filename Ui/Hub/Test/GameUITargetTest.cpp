/*
 * Drives targeting against a made-up world: one player at the origin and three creatures along the
 * x axis. The fixture swaps in hooks that read file-level maps and log their calls as text in
 * s_calls, and it owns the clock through s_tick. Tests change that state, pick a target directly
 * or by script, then compare the messages sent, the events and the logged calls.
 */
#include <array>
#include <map>

#include "FrameScript.h"
#include "GameUI.h"
#include "GameUIHubInstall.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GameUITestSupport.h"
#include "Net/Opcodes.h"
#include "Script/ScriptPlayerActions.h"
#include "ScriptEvents.h"

namespace {

const uint64_t kPlayer = 0x10;
const uint64_t kBoar = 0x21;
const uint64_t kWolf = 0x22;
const uint64_t kBear = 0x23;
// Words of the unit block.
const uint32_t kHealth = 14;
const uint32_t kMaxHealth = 20;
const uint32_t kLevel = 26;
const uint32_t kFlags = 38;

uint32_t s_tick = 0;
std::map<uint64_t, std::array<float, 3>> s_positions;
std::map<uint64_t, uint32_t> s_creatureFlags;
std::vector<std::string> s_calls;
bool s_attacking = false;

// A GUID without an entry has no position, and the caller is told so by false.
bool Position(uint64_t guid, float xyz[3]) {
  auto it = s_positions.find(guid);
  if (it == s_positions.end()) return false;
  for (int i = 0; i < 3; ++i) xyz[i] = it->second[i];
  return true;
}

// Visits the player as well, so the targeting code has to leave it out itself.
void Enum(void (*visit)(uint64_t, void*), void* param) {
  for (const auto& entry : g_world.objects) visit(entry.first, param);
}

class GameUITargetTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    GameUIHubInstall();
    // The maps, the log and the flag are file statics that outlive a test, so each setup starts
    // them afresh.
    s_tick = 1000;
    s_positions.clear();
    s_creatureFlags.clear();
    s_calls.clear();
    s_attacking = false;
    GameUISetTickProbe([] { return s_tick; });
    GameUITargetReset();
    // Starts from the table already installed and replaces single entries, so the other hooks of
    // UiTest stay in use.
    GAMEUIWORLDHOOKS hooks = GameUIWorld();
    hooks.targetGuid = GameUIGetTarget;
    hooks.enumObjects = Enum;
    hooks.objectPosition = Position;
    hooks.objectName = [](uint64_t guid) -> const char* { return guid == kBoar ? "Sample Boar" : nullptr; };
    // Only the player can attack, and not itself: every other GUID counts as an enemy.
    hooks.canAttack = [](uint64_t a, uint64_t b) { return a == kPlayer && b != kPlayer; };
    // The map lookup adds a zero for an unknown GUID, so creatures have no flags unless a test
    // sets them.
    hooks.creatureTypeFlags = [](uint64_t guid) { return s_creatureFlags[guid]; };
    hooks.unitScriptWatch = [](uint64_t guid, bool on) {
      s_calls.push_back((on ? "watch " : "unwatch ") + std::to_string(guid));
    };
    hooks.objectTargetHighlight = [](uint64_t guid, bool on) {
      s_calls.push_back((on ? "highlight " : "unhighlight ") + std::to_string(guid));
    };
    hooks.playerIsAttacking = [] { return s_attacking; };
    hooks.playerStartAttack = [](uint64_t guid) { s_calls.push_back("attack " + std::to_string(guid)); };
    hooks.playerStopAttack = [] { s_calls.push_back("stop"); };
    hooks.playerAttackTarget = [] { s_calls.push_back("AttackTarget"); };
    hooks.setNamePlatesShown = [](bool shown) { s_calls.push_back(shown ? "plates on" : "plates off"); };
    GameUIWorldSetHooks(&hooks);
    g_world.activePlayer = kPlayer;
    g_world.objects[kPlayer].typeMask = 0x19;
    g_world.objects[kPlayer].fields[kHealth] = 100;
    s_positions[kPlayer] = {0, 0, 0};
    // By distance the order is boar 3, bear 6, wolf 10, which differs from the order of their
    // GUIDs.
    AddCreature(kBoar, 3.0f);
    AddCreature(kWolf, 10.0f);
    AddCreature(kBear, 6.0f);
  }
  void TearDown() override {
    GameUITargetReset();
    GameUISetTickProbe(nullptr);
    UiTest::TearDown();
  }
  void AddCreature(uint64_t guid, float x) {
    g_world.objects[guid].typeMask = 0x9;
    g_world.objects[guid].fields[kHealth] = 50;
    g_world.objects[guid].fields[kMaxHealth] = 80;
    g_world.objects[guid].fields[kLevel] = 4;
    s_positions[guid] = {x, 0, 0};
  }
  // The selections sent, as GUIDs.
  std::vector<uint64_t> Selections() {
    std::vector<uint64_t> out;
    for (size_t i = 0; i < g_world.sent.size(); ++i) {
      EXPECT_EQ(SentOpcode(i), uint32_t(CMSG_SET_SELECTION));
      std::vector<uint8_t> body = SentBody(i);
      EXPECT_EQ(body.size(), 8u);
      uint64_t guid = 0;
      // The body is a little-endian GUID: a first byte of 0x21 followed by seven zeros gives the
      // boar.
      for (size_t b = 0; b < body.size() && b < 8; ++b) guid |= uint64_t(body[b]) << (8 * b);
      out.push_back(guid);
    }
    // Emptied so that the next call returns just the selections sent since this one.
    g_world.sent.clear();
    return out;
  }
};

}  // namespace

TEST_F(GameUITargetTest, ANewTargetIsSentWatchedAndAnnounced) {
  GameUISetTarget(kBoar, false);
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  EXPECT_EQ(GameUIGetLastEnemy(), kBoar);
  EXPECT_EQ(Selections(), std::vector<uint64_t>{kBoar});
  EXPECT_EQ(Events(), "PLAYER_TARGET_CHANGED;");
  // Choosing it again changes nothing.
  GameUISetTarget(kBoar, false);
  EXPECT_TRUE(Selections().empty());
  EXPECT_EQ(Events(), "");
  // Another target: the old one is let go first (one event each), then the new one sent.
  GameUISetTarget(kWolf, false);
  // Letting the boar go sends no selection of 0 in between, though it does fire its own event.
  EXPECT_EQ(Selections(), std::vector<uint64_t>{kWolf});
  EXPECT_EQ(Events(), "PLAYER_TARGET_CHANGED;PLAYER_TARGET_CHANGED;");
  GameUISetTarget(0, false);
  EXPECT_EQ(GameUIGetTarget(), 0u);
  EXPECT_EQ(Selections(), std::vector<uint64_t>{0});
  // The log covers the whole test and writes GUIDs in decimal: the boar 0x21 is 33, the wolf 0x22
  // is 34. The old target is released before the new one is highlighted and watched.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"highlight 33", "watch 33", "unhighlight 33", "unwatch 33", "stop",
                                               "highlight 34", "watch 34", "unhighlight 34", "unwatch 34", "stop"}));
}

TEST_F(GameUITargetTest, OnlySelectableUnitsOrUnknownGuidsBecomeTargets) {
  g_world.objects[0x40].typeMask = 0x21;  // a game object
  // This flag alone makes the wolf unselectable; its type and health stay those of a normal
  // creature.
  g_world.objects[kWolf].fields[kFlags] = 0x2000000;
  GameUISetTarget(0x40, false);
  GameUISetTarget(kWolf, false);
  EXPECT_EQ(GameUIGetTarget(), 0u);
  EXPECT_TRUE(Selections().empty());
  // A GUID not in view is taken (its object may arrive later) with the select sound.
  GameUISetTarget(0x99, false);
  EXPECT_EQ(GameUIGetTarget(), 0x99u);
  EXPECT_EQ(g_world.sounds, std::vector<std::string>{"igCharacterSelect"});
}

TEST_F(GameUITargetTest, AnAutoAttackCarriesOverToTheNewTarget) {
  GameUISetTarget(kBoar, false);
  // The stop hook only logs, so this stays true during the whole change of target.
  s_attacking = true;
  s_calls.clear();
  GameUISetTarget(kWolf, false);
  // The swing at the boar stops first, and the attack on the wolf comes last, once it is
  // highlighted and watched.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"unhighlight 33", "unwatch 33", "stop", "highlight 34", "watch 34",
                                               "attack 34"}));
}

TEST_F(GameUITargetTest, NearestEnemyCyclesNearestFirstWithinThreeSeconds) {
  // Four decoys, each ruled out for one reason; three of them stand nearer than the boar, so a
  // missing check would show in the first pick.
  g_world.objects[0x24].typeMask = 0x9;  // dead
  s_positions[0x24] = {1, 0, 0};
  AddCreature(0x25, 1.5f);
  g_world.objects[0x25].fields[kFlags] = 0x4000;  // not attackable
  AddCreature(0x26, 2.0f);
  s_creatureFlags[0x26] = 1;  // a creature type never picked
  AddCreature(0x27, 25.0f);   // beyond 20 yards
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  s_tick += 500;
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), kBear);
  s_tick += 500;
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), kWolf);
  s_tick += 500;
  // Reverse steps back from the wolf at 10 to the bear at 6.
  GameUITargetNearestEnemy(true);
  EXPECT_EQ(GameUIGetTarget(), kBear);
  // A press after a pause starts afresh from the nearest.
  s_tick += 3000;
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  // A candidate that died meanwhile is stepped over.
  g_world.objects[kBear].fields[kHealth] = 0;
  s_tick += 100;
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), kWolf);
}

TEST_F(GameUITargetTest, NearestEnemyNeedsAPlayerAndACandidate) {
  g_world.objects[kPlayer].fields[129] = 1234;  // mounted
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), 0u);
  g_world.activePlayer = 0;
  // Unmounted again, so that the missing player is the only reason left for refusing.
  g_world.objects[kPlayer].fields[129] = 0;
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), 0u);
  EXPECT_TRUE(Selections().empty());
}

TEST_F(GameUITargetTest, ANameChangeReachesEveryTokenOfTheUnit) {
  GameUISetTarget(kPlayer, false);
  // Drops the target change event, leaving only the name events to compare.
  Events();
  GameUIUnitNameChanged(kPlayer);
  EXPECT_EQ(Events(), "UNIT_NAME_UPDATE:player;UNIT_NAME_UPDATE:target;");
  // No token names this GUID, so nothing is fired.
  GameUIUnitNameChanged(0x999);
  EXPECT_EQ(Events(), "");
}

TEST_F(GameUITargetTest, PlayerActionScriptsTargetAttackAndShowPlates) {
  ScriptPlayerActionsRegister();
  ASSERT_TRUE(Run("TargetNearestEnemy()"));
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  s_tick += 100;
  ASSERT_TRUE(Run("TargetNearestEnemy()"));
  // The second press moved on from the boar, and the reverse one steps back to it.
  s_tick += 100;
  ASSERT_TRUE(Run("TargetNearestEnemy('1')"));  // reverse
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  s_calls.clear();
  ASSERT_TRUE(Run("AttackTarget()"));
  EXPECT_EQ(s_calls, std::vector<std::string>{"AttackTarget"});
  s_calls.clear();
  ASSERT_TRUE(Run("ShowNameplates() HideNameplates() ShowNameplates(1)"));
  EXPECT_EQ(s_calls, (std::vector<std::string>{"plates on", "plates off", "plates on"}));
  ScriptPlayerActionsUnregister();
  // Once unregistered, the function is gone and the script fails.
  EXPECT_FALSE(Run("AttackTarget()"));
}
