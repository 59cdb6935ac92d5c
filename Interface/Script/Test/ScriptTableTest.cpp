/*
 * Pins the script table to a written list of names, then checks that the module slot puts those
 * functions into the script state and takes them out again, and that the usage texts have a common
 * form. kRows is the expected side of both table tests, so a row that is added, removed or moved
 * in the table has to change here at the same place, together with the count of 154.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameUIScriptInstall.h"
#include "GameUIScriptModules.h"
#include "GameUIScriptTable.h"
#include "GameUITestSupport.h"
#include "ScriptUsage.h"

namespace {

// The table's rows in their registration order.
const char* const kRows[] = {
    "FrameXML_Debug",
    "ReloadUI",
    "RegisterForSave",
    "SetLayoutMode",
    "IsShiftKeyDown",
    "IsControlKeyDown",
    "IsAltKeyDown",
    "SetConsoleKey",
    "Screenshot",
    "GetFramerate",
    "TogglePerformanceDisplay",
    "TogglePerformanceValues",
    "ResetPerformanceValues",
    "GetDebugStats",
    "RegisterCVar",
    "GetCVar",
    "SetCVar",
    "SetCVarDefault",
    "GetWorldDetail",
    "SetWorldDetail",
    "GetWaterDetail",
    "SetWaterDetail",
    "GetFarclip",
    "SetFarclip",
    "GetTerrainMip",
    "SetTerrainMip",
    "GetDoodadAnim",
    "SetDoodadAnim",
    "GetTexLodBias",
    "SetTexLodBias",
    "GetGamma",
    "SetGamma",
    "ToggleTris",
    "TogglePortals",
    "ToggleCollision",
    "ToggleCollisionDisplay",
    "TogglePlayerBounds",
    "Logout",
    "Quit",
    "ShowNameplates",
    "HideNameplates",
    "SetCursor",
    "CursorHasItem",
    "CursorHasSpell",
    "CursorHasMoney",
    "EquipCursorItem",
    "DeleteCursorItem",
    "EquipPendingItem",
    "CancelPendingEquip",
    "TargetUnit",
    "TargetUnitsPet",
    "TargetNearestEnemy",
    "TargetLastEnemy",
    "AttackTarget",
    "AssistUnit",
    "AssistByName",
    "TargetByName",
    "FollowUnit",
    "FollowByName",
    "ClearTarget",
    "AutoEquipCursorItem",
    "ToggleSheath",
    "GetZoneText",
    "GetSubZoneText",
    "GetMinimapZoneText",
    "InitiateTrade",
    "NotifyInspect",
    "InviteToParty",
    "InviteByName",
    "UninviteFromParty",
    "UninviteByName",
    "PromoteToPartyLeader",
    "PromoteByName",
    "RequestTimePlayed",
    "RepopMe",
    "AcceptResurrect",
    "DeclineResurrect",
    "ResurrectHasSickness",
    "BeginTrade",
    "CancelTrade",
    "AcceptGroup",
    "DeclineGroup",
    "AcceptGuild",
    "DeclineGuild",
    "CancelLogout",
    "ForceLogout",
    "ForceQuit",
    "ReportBug",
    "ReportSuggestion",
    "ReportNote",
    "GetCursorMoney",
    "DropCursorMoney",
    "PickupPlayerMoney",
    "ShowInspectCursor",
    "ResetCursor",
    "HasSoulstone",
    "UseSoulstone",
    "GuildInviteByName",
    "GuildUninviteByName",
    "GuildPromoteByName",
    "GuildDemoteByName",
    "GuildSetLeaderByName",
    "GuildSetMOTD",
    "GuildLeave",
    "GuildDisband",
    "GuildInfo",
    "GuildRoster",
    "GetScreenWidth",
    "GetScreenHeight",
    "GetDamageBonusStat",
    "GetReleaseTimeRemaining",
    "GetCorpseRecoveryDelay",
    "SplitMoney",
    "GetDate",
    "GetBuildVersion",
    "GetCurrentPosition",
    "GetCursorPosition",
    "GetNetStats",
    "SitOrStand",
    "StopCinematic",
    "RunScript",
    "CheckInteractDistance",
    "GetScreenResolutions",
    "GetCurrentResolution",
    "SetScreenResolution",
    "Stuck",
    "RandomRoll",
    "OpeningCinematic",
    "InCinematic",
    "IsMacClient",
    "GetGMTicket",
    "NewGMTicket",
    "UpdateGMTicket",
    "DeleteGMTicket",
    "GetGMStatus",
    "AcceptXPLoss",
    "RetrieveCorpse",
    "ReplaceEnchant",
    "ReplaceTradeEnchant",
    "NotWhileDeadError",
    "GetRestState",
    "GetXPExhaustion",
    "GetTimeToWellRested",
    "ReadFile",
    "DeleteFile",
    "AppendToFile",
    "GMRequestPlayerInfo",
    "GetCoinIcon",
    "GetZonePVPInfo",
    "EnablePVP",
    "ConfirmBindOnUse",
    "SetPortraitToTexture",
    "GetLocale",
    "GetGMTicketCategories",
};

// Adds nothing to the base; it only gives these tests a suite name of their own.
class ScriptTableTest : public UiTest {};

}  // namespace

TEST_F(ScriptTableTest, TheTableHoldsTheRowsInTheirOrder) {
  // Both lengths are asserted before the loop, which relies on them: a shorter kRows would be read
  // past its end. Checking the two apart also tells which side changed.
  ASSERT_EQ(sizeof(kRows) / sizeof(kRows[0]), 154u);
  ASSERT_EQ(GameUIScriptTableCount(), 154);
  // Compares the text, not the pointers, and prints the index, so a row inserted in the middle
  // shows up first at its own position.
  for (int i = 0; i < 154; ++i) EXPECT_STREQ(GameUIScriptTableName(i), kRows[i]) << i;
  // An index just past either end, 154 or -1, gives null rather than a neighbouring entry.
  EXPECT_EQ(GameUIScriptTableName(154), nullptr);
  EXPECT_EQ(GameUIScriptTableName(-1), nullptr);
}

// The install fills the game UI's slot; its register and unregister set and clear
// every global.
TEST_F(ScriptTableTest, TheSlotRegistersAndRemovesEveryRow) {
  GameUIScriptInstall();
  const GAMEUISCRIPTMODULEFUNCS& slot = GameUIScriptModule(GAMEUISCRIPT_GAMEUI_TABLE);
  // Stops the test here if either pointer is null, since both are called below.
  ASSERT_TRUE(slot.registerFunctions && slot.unregisterFunctions);
  slot.registerFunctions();
  // Asks for the type of the global instead of calling it, so rows such as Quit, Logout or
  // DeleteFile are checked without running them.
  for (const char* name : kRows) EXPECT_EQ(Global((std::string("type(") + name + ")").c_str()), "function") << name;
  slot.unregisterFunctions();
  // A removed function leaves its global nil, not a value that fails when called.
  for (const char* name : kRows) EXPECT_EQ(Global(name), "nil") << name;
  GameUIScriptRemove();
  // The slot is fetched anew after the removal, which must have cleared it.
  EXPECT_EQ(GameUIScriptModule(GAMEUISCRIPT_GAMEUI_TABLE).registerFunctions, nullptr);
}

// A plain test without the fixture: the texts are looked up by number and need no script state.
TEST(ScriptUsage, EveryTextIsAUsageLine) {
  for (int i = 0; i < SCRIPTUSAGE_COUNT; ++i) {
    const char* text = ScriptUsageText(SCRIPTUSAGE(i));
    // Has to stop the test, because the next line builds a std::string, which must not be given a
    // null pointer.
    ASSERT_NE(text, nullptr) << i;
    // Searching backwards from position 0 can match only at the very start, so the result is 0 for
    // a text that begins with "Usage: " and npos for one that has it further in.
    EXPECT_EQ(std::string(text).rfind("Usage: ", 0), 0u) << text;
  }
  // The count itself is the first number without a text; like -1 it gives null.
  EXPECT_EQ(ScriptUsageText(SCRIPTUSAGE_COUNT), nullptr);
  EXPECT_EQ(ScriptUsageText(SCRIPTUSAGE(-1)), nullptr);
}
