// The hub's world clicks and mouse-over: a left click selects, a right click
// targets and attacks what may be attacked, a click on the ground or on nothing
// clears the target, and the mouse-over object is what the "mouseover" token names.
#include <string>
#include <vector>

#include "GameUIHubInstall.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GameUITestSupport.h"
#include "GameUIWorldClick.h"
#include "Net/Opcodes.h"

namespace {

// The guids are told apart by value alone; 0x21 is 33 in decimal, which is the number in the
// expected "attack 33".
const uint64_t kPlayer = 0x10;
const uint64_t kBoar = 0x21;
const uint64_t kFriend = 0x22;
const uint64_t kChest = 0x40;
// Has no entry in g_world.objects, so a click on it finds nothing to select.
const uint64_t kAbsent = 0x99;
const uint32_t kHealth = 14;

// Filled by the playerStartAttack hook, one string for each attack started.
std::vector<std::string> s_calls;

class GameUIWorldClickTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    GameUIHubInstall();
    s_calls.clear();
    GameUITargetReset();
    // The hooks are copied, changed and set again, so those not named here keep their present
    // values.
    GAMEUIWORLDHOOKS hooks = GameUIWorld();
    // Only the player against the boar may attack, which is what separates the two right-click
    // cases on units.
    hooks.canAttack = [](uint64_t a, uint64_t b) { return a == kPlayer && b == kBoar; };
    hooks.playerStartAttack = [](uint64_t guid) { s_calls.push_back("attack " + std::to_string(guid)); };
    hooks.mouseoverGuid = GameUIGetMouseOver;
    GameUIWorldSetHooks(&hooks);
    g_world.activePlayer = kPlayer;
    g_world.objects[kPlayer].typeMask = 0x19;
    g_world.objects[kPlayer].fields[kHealth] = 100;
    for (uint64_t unit : {kBoar, kFriend}) {
      g_world.objects[unit].typeMask = 0x9;
      g_world.objects[unit].fields[kHealth] = 50;
    }
    g_world.objects[kChest].typeMask = 0x21;
  }
  void TearDown() override {
    // The mouse-over and the target live outside the fixture, so both are cleared before the base
    // class tears down.
    GameUIUpdateMouseOver(0, 0);
    GameUITargetReset();
    UiTest::TearDown();
  }
  // The opcodes sent since the last call.
  std::vector<uint32_t> Sent() {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < g_world.sent.size(); ++i) out.push_back(SentOpcode(i));
    // Emptying the list lets each case compare only the packets of its own click.
    g_world.sent.clear();
    return out;
  }
};

}  // namespace

// The cases run in order and each starts from the target the one before it left. The missing
// object expects kBoar because the first case selected it, and the last expects 0 because the left
// click before it cleared the target. Reordering them changes the expected values.
TEST_F(GameUIWorldClickTest, ClicksSelectTargetAttackAndClear) {
  const uint32_t select = uint32_t(CMSG_SET_SELECTION);
  struct Case {
    const char* name;
    // One signature serves both functions: GameUIClickNothing takes no guid, so a lambda without
    // captures drops it.
    int32_t (*click)(uint64_t guid, uint32_t button);
    uint64_t guid;
    // 1 is the left button, 4 the right.
    uint32_t button;
    int32_t result;
    uint64_t target;
    std::vector<uint32_t> sent;
    std::vector<std::string> calls;
  } cases[] = {
      {"left on a unit selects it", GameUIClickWorldObject, kBoar, 1, 1, kBoar, {select}, {}},
      {"left on a missing object", GameUIClickWorldObject, kAbsent, 1, 0, kBoar, {}, {}},
      {"right on a friend targets it", GameUIClickWorldObject, kFriend, 4, 1, kFriend, {select}, {}},
      {"right on an enemy attacks it", GameUIClickWorldObject, kBoar, 4, 1, kBoar, {select}, {"attack 33"}},
      {"left on nothing clears", [](uint64_t, uint32_t b) { return GameUIClickNothing(b); }, 0, 1, 1, 0, {select}, {}},
      {"right on nothing keeps", [](uint64_t, uint32_t b) { return GameUIClickNothing(b); }, 0, 4, 1, 0, {}, {}},
  };
  for (const Case& c : cases) {
    s_calls.clear();
    EXPECT_EQ(c.click(c.guid, c.button), c.result) << c.name;
    EXPECT_EQ(GameUIGetTarget(), c.target) << c.name;
    EXPECT_EQ(Sent(), c.sent) << c.name;
    EXPECT_EQ(s_calls, c.calls) << c.name;
  }
  // The ground: a left click clears the target, a right one leaves it.
  GameUISetTarget(kBoar, false);
  // The right click comes first: after the left one there would be no target left to keep.
  GameUIClickGround(NQuorrel::C3Vector(1.0f, 2.0f, 3.0f), 4);
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  GameUIClickGround(NQuorrel::C3Vector(1.0f, 2.0f, 3.0f), 1);
  EXPECT_EQ(GameUIGetTarget(), 0u);
}

TEST_F(GameUIWorldClickTest, TheMouseOverObjectIsKeptWhileThereIsAPlayer) {
  GameUIUpdateMouseOver(kBoar, 0);
  // Read through the hook, which also checks the link SetUp made to GameUIGetMouseOver.
  EXPECT_EQ(GameUIWorld().mouseoverGuid(), kBoar);
  GameUIUpdateMouseOver(0, kBoar);
  EXPECT_EQ(GameUIGetMouseOver(), 0u);
  // The mouse-over is already 0 here, so the next call shows that without a player a new object is
  // not taken.
  g_world.activePlayer = 0;
  GameUIUpdateMouseOver(kBoar, 0);
  EXPECT_EQ(GameUIGetMouseOver(), 0u);
}
