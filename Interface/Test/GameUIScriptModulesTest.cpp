/*
 * Checks the order in which the game UI's script modules register and unregister their functions.
 * The fixture swaps each slot's pair of functions for recorders that append a number to one shared
 * list, so a test runs the real load or unload and compares the list with the expected order. The
 * previous modules are kept in the fixture and put back afterwards, because the slots outlive a
 * single test.
 */
#include "GameUIScriptModules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameUI.h"
#include "GameUITestSupport.h"

namespace {

std::vector<int> s_calls;

// The slot number is a template argument because a plain function pointer carries no data of its
// own; each slot therefore gets its own function.
template <int N>
void Register() {
  s_calls.push_back(N);
}

template <int N>
void Unregister() {
  // The shift by one keeps slot 0 apart from its registration: it logs 0 when registered and -1
  // when unregistered.
  s_calls.push_back(-N - 1);
}

template <int... N>
std::vector<GAMEUISCRIPTMODULEFUNCS> Recorders(std::integer_sequence<int, N...>) {
  // One expansion yields the pairs for slots 0, 1, 2 and so on, in slot order.
  return {GAMEUISCRIPTMODULEFUNCS{Register<N>, Unregister<N>}...};
}

class GameUIScriptModulesTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    for (int i = 0; i < GAMEUISCRIPT_MODULE_COUNT; ++i) m_saved.push_back(GameUIScriptModule(GAMEUISCRIPTMODULE(i)));
    std::vector<GAMEUISCRIPTMODULEFUNCS> recorders =
        Recorders(std::make_integer_sequence<int, GAMEUISCRIPT_MODULE_COUNT>());
    for (int i = 0; i < GAMEUISCRIPT_MODULE_COUNT; ++i) GameUIScriptSetModule(GAMEUISCRIPTMODULE(i), &recorders[i]);
    // The list is shared by the tests, so the calls of an earlier one must go.
    s_calls.clear();
  }
  void TearDown() override {
    for (int i = 0; i < GAMEUISCRIPT_MODULE_COUNT; ++i) GameUIScriptSetModule(GAMEUISCRIPTMODULE(i), &m_saved[i]);
    UiTest::TearDown();
  }
  std::vector<GAMEUISCRIPTMODULEFUNCS> m_saved;
};

// The number Unregister logs for a slot, for example -18 for slot 17.
int Removed(GAMEUISCRIPTMODULE module) { return -int(module) - 1; }

}  // namespace

TEST_F(GameUIScriptModulesTest, TheLoadRegistersEverySlotInOrder) {
  GameUIRegisterScriptFunctions();
  std::vector<int> expected;
  for (int i = 0; i < GAMEUISCRIPT_MODULE_COUNT; ++i) expected.push_back(i);
  EXPECT_EQ(s_calls, expected);
  // The order's landmarks: methods, the game UI's table, the modules, the stable.
  EXPECT_EQ(GAMEUISCRIPT_WIDGET_METHODS, 0);
  EXPECT_EQ(GAMEUISCRIPT_GAMEUI_TABLE, 6);
  EXPECT_EQ(GAMEUISCRIPT_BINDINGS, 7);
  EXPECT_EQ(GAMEUISCRIPT_CHAT, 17);
  EXPECT_EQ(GAMEUISCRIPT_TUTORIALS, 41);
  EXPECT_EQ(GAMEUISCRIPT_AUCTION_HOUSE, 48);
  EXPECT_EQ(GAMEUISCRIPT_PET_STABLE, 49);
  EXPECT_EQ(GAMEUISCRIPT_MODULE_COUNT, 50);
}

TEST_F(GameUIScriptModulesTest, TheUnloadRemovesTabardAndVoiceFirstAndTheStableLast) {
  GameUIUnregisterScriptFunctions();
  std::vector<int> expected = {Removed(GAMEUISCRIPT_TABARD_CREATION), Removed(GAMEUISCRIPT_VOCAL_SOUNDS)};
  // The two slots already removed are skipped; the rest go in ascending order, which leaves the
  // stable for the end.
  for (int i = 0; i < GAMEUISCRIPT_PET_STABLE; ++i)
    if (i != GAMEUISCRIPT_TABARD_CREATION && i != GAMEUISCRIPT_VOCAL_SOUNDS) expected.push_back(-i - 1);
  expected.push_back(Removed(GAMEUISCRIPT_PET_STABLE));
  EXPECT_EQ(s_calls, expected);
}

TEST_F(GameUIScriptModulesTest, AnEmptySlotIsSkippedAndOutOfRangeIgnored) {
  GameUIScriptSetModule(GAMEUISCRIPT_CHAT, nullptr);
  GameUIScriptSetModule(GAMEUISCRIPTMODULE(-1), nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_MODULE_COUNT, nullptr);
  EXPECT_EQ(GameUIScriptModule(GAMEUISCRIPT_MODULE_COUNT).registerFunctions, nullptr);
  GameUIRegisterScriptFunctions();
  EXPECT_EQ(s_calls.size(), size_t(GAMEUISCRIPT_MODULE_COUNT - 1));
  // With slot 17 empty, position 17 of the list holds the call of slot 18.
  EXPECT_EQ(s_calls[GAMEUISCRIPT_CHAT], GAMEUISCRIPT_CHAT + 1);
}

// The game UI's own modules hold their slots without any install.
TEST_F(GameUIScriptModulesTest, TheGameUIsOwnModulesStartInTheirSlots) {
  for (GAMEUISCRIPTMODULE own :
       {GAMEUISCRIPT_WIDGET_METHODS, GAMEUISCRIPT_BINDINGS, GAMEUISCRIPT_SOUND, GAMEUISCRIPT_SCRIPT_EVENTS,
        GAMEUISCRIPT_CHAT, GAMEUISCRIPT_FRIENDS, GAMEUISCRIPT_VOCAL_SOUNDS, GAMEUISCRIPT_TUTORIALS}) {
    // The saved copies are examined because the slots themselves hold the recorders by now.
    EXPECT_NE(m_saved[own].registerFunctions, nullptr) << own;
    EXPECT_NE(m_saved[own].unregisterFunctions, nullptr) << own;
  }
}
