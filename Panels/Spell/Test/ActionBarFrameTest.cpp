// The action bar: the server's buttons, spells dragged onto buttons (the old
// content onto the cursor, one message), passive spells refused, use as the
// player's own action (placing when the cursor holds a spell), superseded and lost
// spells, the page event and the script functions' arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionBarFrame.h"
#include "CSimpleButton.h"
#include "CursorContents.h"
#include "GameErrors.h"
#include "GameUI.h"
#include "GameUISpellHooks.h"
#include "GameUITestSupport.h"
#include "SpellBookCast.h"
#include "SpellBookFrame.h"
#include "SpellPanelsTestTables.h"

namespace {

// Casts asked for, as "spell@target". It lives outside the fixture because the hook below is a
// lambda without captures and cannot reach members.
std::vector<std::string> s_casts;

class ActionBarFrameTest : public UiTest {
protected:
  // The tables are loaded before the spell book is initialized, which sizes its known-spell set
  // and language list from them.
  void SetUp() override {
    UiTest::SetUp();
    SpellPanelsTestLoadTables();
    SpellBookFrameInitialize();
    ActionBarFrameInitialize();
    // Slot codes 1 to 3 put the spells in slots 0 to 2 of book 0, so scripts find them at 1 to 3.
    SpellBookAddSpell(kBolt, 1, false, 0);
    SpellBookAddSpell(kNova, 2, false, 0);
    SpellBookAddSpell(kWard, 3, false, 0);
    GAMEUISPELLHOOKS h = {};
    h.castSpellAt = [](uint32_t spell, uint64_t target) {
      s_casts.push_back(std::to_string(spell) + "@" + std::to_string(target));
      return true;
    };
    GameUISpellSetHooks(&h);
    SpellBookFrameRegisterScriptFunctions();
    ActionBarFrameRegisterScriptFunctions();
    GameUISetPlayerHasControl(1);
    // The refusal text is read from this global, so APassiveSpellIsRefused can compare it.
    ASSERT_TRUE(Run("ERR_PASSIVE_ABILITY = \"Can't do that with a passive ability.\""));
    // Drops what the setup itself caused, so that a test sees only its own casts, messages and
    // events.
    s_casts.clear();
    g_world.sent.clear();
    Events();
  }
  void TearDown() override {
    CursorContentsReset();
    ActionBarFrameUnregisterScriptFunctions();
    SpellBookFrameUnregisterScriptFunctions();
    // Takes the recording hook out again, so later tests do not write to s_casts.
    GameUISpellSetHooks(nullptr);
    SpellBookFrameShutdown();
    UiTest::TearDown();
  }
  // The CMSG_SET_ACTION_BUTTON messages sent: "slot:code" each.
  std::vector<std::string> Buttons() {
    std::vector<std::string> out;
    for (size_t n = 0; n < g_world.sent.size(); ++n) {
      // Other messages are skipped here but still dropped by the clear at the end.
      if (SentOpcode(n) != 294) continue;
      std::vector<uint8_t> b = SentBody(n);
      EXPECT_EQ(b.size(), 5u);
      // The body is a slot byte and a little-endian code: 2, 20, 0, 0, 0 reads as "2:20". The last
      // byte is widened to unsigned before its shift, since a value such as 0x80 would not fit a
      // signed int.
      uint32_t code = uint32_t(b[1] | b[2] << 8 | b[3] << 16 | uint32_t(b[4]) << 24);
      out.push_back(std::to_string(b[0]) + ":" + std::to_string(code));
    }
    // Reading empties the list, so the next call reports only later messages.
    g_world.sent.clear();
    return out;
  }
  // Runs code as a button's click from input.
  void Click(const std::string& code) {
    // The flag is up only while the code runs. UseAction casts nothing without it, so calls
    // through plain Run act as a script's own.
    CSimpleButton::s_clickFromInput = 1;
    Run(code);
    CSimpleButton::s_clickFromInput = 0;
  }
};

}  // namespace

TEST_F(ActionBarFrameTest, TheServersButtonsAreStoredWithoutAMessage) {
  ActionBarSetActionFromServer(0, kBolt, false);
  // Slots count from 0 here and from 1 in scripts and events: 119 is the last button and shows up
  // below as 120.
  ActionBarSetActionFromServer(119, 0x40000007u, false);
  ActionBarSetActionFromServer(120, kNova, false);  // past the bar: ignored
  // An item the player does not carry stays off the bar.
  ActionBarSetActionFromServer(5, 0x80000000u | 3005u, false);
  EXPECT_EQ(ActionBarSlots(0), uint32_t(kBolt));
  EXPECT_EQ(ActionBarSlots(119), 0x40000007u);
  EXPECT_EQ(ActionBarSlots(5), 0u);
  EXPECT_EQ(ActionBarSlots(120), 0u);
  EXPECT_TRUE(Buttons().empty());
  // Slot 5 fires its event although the item was not stored; slot 120 fires none.
  EXPECT_EQ(Events(), "ACTIONBAR_SLOT_CHANGED:1;ACTIONBAR_SLOT_CHANGED:120;ACTIONBAR_SLOT_CHANGED:6;");
  ASSERT_TRUE(Run("a = HasAction(1) b = HasAction(2) c = HasAction(121) d = GetActionTexture(1)"));
  EXPECT_EQ(Global("a"), "1");
  EXPECT_EQ(Global("b"), "nil");
  EXPECT_EQ(Global("c"), "nil");
  EXPECT_EQ(Global("d"), "nil");  // no active player
  // Starting from 1 shows that the call really writes its results for an empty button.
  uint32_t start = 1, duration = 1;
  int32_t enabled = 1;
  ActionBarGetCooldown(1, &start, &duration, &enabled);
  EXPECT_EQ(start + duration, 0u);
  EXPECT_EQ(enabled, 0);
  EXPECT_FALSE(ActionBarIsAttackAction(120));
}

TEST_F(ActionBarFrameTest, ASpellDraggedFromTheBookTakesTheButtonAndTheOldOneGoesOnTheCursor) {
  ActionBarSetActionFromServer(2, kBolt, false);
  Events();
  // Script slot 2 is book slot 1, where the setup put kNova.
  Click("PickupSpell(2, 'spell')");
  EXPECT_EQ(CursorGetSpellSlot(), uint32_t(kNova));
  ASSERT_TRUE(Run("PlaceAction(3)"));
  EXPECT_EQ(ActionBarSlots(2), uint32_t(kNova));
  EXPECT_EQ(CursorGetSpellSlot(), uint32_t(kBolt));
  // Replacing a button sends one message with the new code, 20 being kNova, and no clear before
  // it. Script slot 3 is bar slot 2.
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"2:20"}));
  // The same spell placed again only clears the cursor.
  CursorPickupSpell(kNova, false);
  ASSERT_TRUE(Run("PlaceAction(3)"));
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_EMPTY));
  EXPECT_TRUE(Buttons().empty());
}

TEST_F(ActionBarFrameTest, APassiveSpellIsRefused) {
  CursorPickupSpell(kWard, false);
  ASSERT_TRUE(Run("PlaceAction(1)"));
  EXPECT_EQ(ActionBarSlots(0), 0u);
  EXPECT_TRUE(Buttons().empty());
  // The refusal leaves the button empty, sends nothing and shows only the error text.
  EXPECT_EQ(std::string(GameUIGetLastErrorText()), "Can't do that with a passive ability.");
}

TEST_F(ActionBarFrameTest, UseActionCastsOnlyAsThePlayersActionAndPlacesAHeldSpell) {
  ActionBarSetActionFromServer(0, kBolt, false);
  // Outside a click the call succeeds but casts nothing.
  ASSERT_TRUE(Run("UseAction(1)"));
  EXPECT_TRUE(s_casts.empty());
  Click("UseAction(1)");
  EXPECT_EQ(s_casts, (std::vector<std::string>{"10@0"}));
  CursorPickupSpell(kNova, false);
  Click("UseAction(1)");  // placed, not cast
  EXPECT_EQ(ActionBarSlots(0), uint32_t(kNova));
  CursorPickupSpell(kBolt, false);
  // The cursor holds kBolt, yet the button's kNova is cast, which is why the next line expects 20
  // and not a second 10.
  Click("UseAction(1, 'false')");  // the cursor is not looked at
  EXPECT_EQ(s_casts, (std::vector<std::string>{"10@0", "20@0"}));
  // Of all the calls above only the placement sent a message.
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"0:20"}));
}

TEST_F(ActionBarFrameTest, ASupersededRankOnTwoButtonsSendsAClearAndTheNewRankForEach) {
  ActionBarSetActionFromServer(0, kBolt, false);
  ActionBarSetActionFromServer(7, kBolt, false);
  ActionBarReplaceSpell(kBolt, kBolt2);
  // For each button the clear goes out before the new code, 11 being kBolt2, and the buttons
  // follow in slot order.
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"0:0", "0:11", "7:0", "7:11"}));
  ActionBarRemoveSpell(kBolt2);
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"0:0", "7:0"}));
  EXPECT_EQ(ActionBarSlots(7), 0u);
}

TEST_F(ActionBarFrameTest, AMacroChangedRedrawsAndOneDeletedEmptiesItsFirstButton) {
  ActionBarSetActionFromServer(3, 0x40000007u, false);
  ActionBarSetActionFromServer(5, 0x40000007u, false);
  Events();
  ActionBarMacroChanged(7);
  EXPECT_TRUE(Buttons().empty());
  // Two buttons hold this macro, but only the first, slot 3, is redrawn.
  EXPECT_EQ(Events(), "ACTIONBAR_SLOT_CHANGED:4;");
  ActionBarMacroDeleted(7);
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"3:0"}));
  // The second button with the macro keeps its code.
  EXPECT_EQ(ActionBarSlots(5), 0x40000007u);
}

TEST_F(ActionBarFrameTest, PickingUpEmptiesTheButton) {
  ActionBarSetActionFromServer(4, kNova, false);
  // Both calls run in one script: the first lifts kNova from bar slot 4, the second meets it on
  // the cursor and puts it into slot 5.
  ASSERT_TRUE(Run("PickupAction(5) PickupAction(6)"));
  EXPECT_EQ(ActionBarSlots(4), 0u);
  // The second pick-up finds the spell on the cursor and places it.
  EXPECT_EQ(ActionBarSlots(5), uint32_t(kNova));
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_EMPTY));
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"4:0", "5:20"}));
  // With the cursor empty again, the same call now lifts the spell.
  ASSERT_TRUE(Run("PickupAction(6)"));
  EXPECT_EQ(CursorGetSpellSlot(), uint32_t(kNova));
}

TEST_F(ActionBarFrameTest, ThePageChangeOnlyFiresItsEvent) {
  ASSERT_TRUE(Run("ChangeActionBarPage() offset = GetBonusBarOffset()"));
  EXPECT_EQ(Events(), "ACTIONBAR_PAGE_CHANGED;");
  EXPECT_EQ(Global("offset"), "0");
  EXPECT_TRUE(Buttons().empty());
}

TEST_F(ActionBarFrameTest, ScriptArgumentsAreChecked) {
  // Each pair is a call with a missing or wrong argument and the usage text its error must
  // contain.
  const char* const kCalls[][2] = {
      {"GetActionTexture()", "Usage: GetActionTexture(slot)"},
      {"GetActionCount('x')", "Usage: GetActionCount(slot)"},
      {"GetActionCooldown()", "Usage: GetActionCooldown(slot)"},
      {"GetActionText()", "Usage: GetActionText(slot)"},
      {"HasAction()", "Usage: HasAction(slot)"},
      {"UseAction()", "Usage: UseAction(slot, [checkCursor])"},
      {"PickupAction()", "Usage: PickupAction(slot)"},
      {"PlaceAction()", "Usage: PlaceAction(slot)"},
      {"IsAttackAction()", "Usage: IsAttackAction(slot)"},
      {"IsCurrentAction()", "Usage: IsCurrentAction(slot)"},
      {"IsAutoRepeatAction()", "Usage: IsAutorepeatAction(slot)"},
      {"IsUsableAction()", "Usage: IsUsableAction(slot)"},
  };
  for (const auto& c : kCalls) {
    // The result is not looked at; the check is on the recorded error text.
    Run(c[0]);
    EXPECT_NE(Errors().find(c[1]), std::string::npos) << c[0];
  }
  // Slots outside 1..120 touch nothing.
  CursorPickupSpell(kNova, false);
  // A spell on the cursor and a click in progress would let a valid slot place it, so the lack of
  // messages shows that the range check stopped the calls. 1e10 does not even fit 32 bits.
  Click("PlaceAction(0) PlaceAction(121) UseAction(-5) PickupAction(1e10)");
  EXPECT_TRUE(Buttons().empty());
  ASSERT_TRUE(Run("u, p = IsUsableAction(1)"));
  // An empty button gives nil for both results.
  EXPECT_EQ(Global("u") + Global("p"), "nilnil");
}
