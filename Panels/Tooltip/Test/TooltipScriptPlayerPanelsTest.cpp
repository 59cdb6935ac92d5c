// The tooltip's window methods that need the active player: a buff of the player's
// table with its time left, a spell on the action bar, an item of the loot window and
// a talent of the talent window, over a tooltip loaded from XML and a player made by
// an update block.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ActionBarFrame.h"
#include "Base/CDataStore.h"
#include "BuffFrame.h"
#include "CGObject_C.h"
#include "CSimpleFontString.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "LootFrame.h"
#include "Net/NetClient.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/OsTime.h"
#include "PlayerLoot.h"
#include "PlayerSpells.h"
#include "ScriptEvents.h"
#include "SimpleFrameRegistry.h"
#include "TalentInfo.h"
#include "TestRegion.h"
#include "Tooltip.h"
#include "TooltipSpellTestTables.h"
#include "UpdateBuilder.h"

namespace {

using Lines = std::vector<std::string>;

const uint64_t kPlayer = 0x7;
const uint64_t kBoar = 0xF130000000000200ull;
const int32_t kTusk = 3005;

// Each test puts panel state in place through server-style messages, object fields or panel
// setters, calls a GameTooltip method from Lua, and reads the lines back from the tooltip's font
// strings. SetUp has to register the widget factory and script methods before it loads the XML,
// and enter the world before it creates the player. The panels and the item cache are global, so
// TearDown empties what the tests put there.
class TooltipScriptPlayerPanelsTest : public RegionTest {
protected:
  void SetUp() override {
    FrameWidgets_Install();
    RegionTest::SetUp();
    std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
    // A font file that cannot be opened reads as an empty string, so a machine without this font
    // stops here and not in a later text check.
    ASSERT_FALSE(bytes.empty());
    Write("Fonts\\Mono.ttf", bytes);
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    FrameXMLRegisterFactory("GameTooltip", CGTooltip::Create);
    CGTooltip::RegisterScriptMethods();
    TooltipSpellTestLoadTables();
    ASSERT_TRUE(Run(kTooltipSpellStrings));
    ASSERT_TRUE(Run("SPELL_TIME_REMAINING_MIN = '%d min' SPELL_TIME_REMAINING_SEC = '%d sec'"));
    std::string strings;
    // Eight left and right pairs are generated, and $parent expands to the tooltip's name, as in
    // GameTooltipTextLeft1 and GameTooltipTextRight1.
    for (int n = 1; n <= 8; ++n) {
      for (const char* side : {"Left", "Right"}) {
        strings += std::string("<FontString name=\"$parentText") + side + std::to_string(n) +
                   "\" font=\"Fonts\\Mono.ttf\" hidden=\"true\"><FontHeight><AbsValue val=\"12\"/></FontHeight>"
                   "</FontString>";
      }
    }
    Load(
        "<Frame name=\"UIParent\" setAllPoints=\"true\"/><GameTooltip name=\"GameTooltip\" parent=\"UIParent\" "
        "hidden=\"true\"><Layers><Layer level=\"ARTWORK\">" +
        strings + "</Layer></Layers></GameTooltip>");
    CSimpleFrame* frame = SimpleFrameRegistry_FindFrame("GameTooltip", 0);
    // The class check is what makes the downcast below valid: it fails if the tag produced a plain
    // frame.
    ASSERT_TRUE(frame && frame->IsScriptClass(&CGTooltip::s_class));
    m_tip = static_cast<CGTooltip*>(frame);
    objtest::EnterWorld(&m_client);
    testupdate::Move move;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, move, {}, 0x1)});
    // The pointer belongs to the object manager and is good only until LeaveWorld in TearDown.
    m_player = ClntObjMgrObjectPtr(kPlayer, __FILE__, __LINE__);
    ASSERT_TRUE(m_player);
  }
  void TearDown() override {
    LootFrameSetLoot(0, 0, 0);
    BuffFrameInitialize();
    g_itemCache.RemoveRecord(kTusk);
    objtest::LeaveWorld();
    CGTooltip::UnregisterScriptMethods();
    RegionTest::TearDown();
    FrameScript_SetEventNames(nullptr, 0);
  }
  // "left|right" of every line shown.
  Lines TipLines() const {
    // Only the first m_numLines pairs are read, so text left in unused strings does not count. A
    // null text becomes empty: a line with no right side reads "Flame|".
    Lines lines;
    for (uint32_t i = 0; i < m_tip->m_numLines; ++i) {
      const char* left = m_tip->m_leftStrings[i]->GetText();
      const char* right = m_tip->m_rightStrings[i]->GetText();
      lines.push_back(std::string(left ? left : "") + "|" + (right ? right : ""));
    }
    return lines;
  }
  void Keep() {
    // One known line tells the two quiet outcomes apart: a method that does nothing leaves
    // "kept|", one that clears leaves no lines.
    m_tip->ClearLines();
    m_tip->AddDefaultLine("kept", nullptr, false);
  }
  // The player's aura slot holds spell (effects active: all) with no end time yet.
  void SetAura(uint32_t slot, int32_t spell) {
    m_player->m_obj[UNIT_FIELD_AURA + slot] = uint32_t(spell);
    // Each 32-bit flags field covers eight slots with four bits apiece. Slot 2 sets 0xF00 in the
    // first field, slot 9 would set 0xF0 in the second; the OR keeps the neighbours' bits.
    m_player->m_obj[UNIT_FIELD_AURAFLAGS + slot / 8] |= 0xFu << (4 * (slot % 8));
  }

  CGTooltip* m_tip = nullptr;
  CGObject_C* m_player = nullptr;
  NetClient m_client;
};

TEST_F(TooltipScriptPlayerPanelsTest, APlayerBuffShowsItsAuraAndTheTimeLeft) {
  // The aura of slot 2 is the buff list's first entry.
  SetAura(2, kFire);
  // SetAura writes the object's fields directly, so the buff list has to be refreshed before the
  // script can find the aura.
  BuffFrameUpdate();
  ASSERT_TRUE(Run("GameTooltip:SetPlayerBuff(0)"));
  EXPECT_EQ(TipLines(), (Lines{"Flame|"}));  // no end: no time line
  // End times go by aura slot (2), while SetPlayerBuff takes the position in the list (0). 150000
  // ms is 2.5 minutes, shown as 3.
  BuffFrameSetEndTime(2, OsGetTickCount() + 150000);
  ASSERT_TRUE(Run("GameTooltip:SetPlayerBuff(0)"));
  EXPECT_EQ(TipLines(), (Lines{"Flame|", "3 min|"}));  // minutes rounded up
  BuffFrameSetEndTime(2, OsGetTickCount() + 42500);
  ASSERT_TRUE(Run("GameTooltip:SetPlayerBuff(0)"));
  const Lines lines = TipLines();
  ASSERT_EQ(lines.size(), 2u);
  // Seconds are cut, not rounded up: just under 42.5 gives 42. A run that loses over half a second
  // between the two clock reads gives 41, so both are accepted.
  EXPECT_TRUE(lines[1] == "42 sec|" || lines[1] == "41 sec|") << lines[1];
  // An empty slot and indexes past the table leave the tooltip alone.
  for (const char* nothing : {"GameTooltip:SetPlayerBuff(1)", "GameTooltip:SetPlayerBuff(56)",
                              "GameTooltip:SetPlayerBuff(-1)", "GameTooltip:SetPlayerBuff(4294967298)"}) {
    // The last index is 2^32 + 2, which would turn into 2 if it were cut to 32 bits before the
    // range check.
    Keep();
    ASSERT_TRUE(Run(nothing)) << nothing;
    EXPECT_EQ(TipLines(), (Lines{"kept|"})) << nothing;
  }
}

TEST_F(TooltipScriptPlayerPanelsTest, ASpellOnTheActionBarShowsTheSpellWithItsRank) {
  // The bar counts from 0 and the script from 1, so slot 4 is SetAction(5). The value is the bare
  // spell id with no kind bits on top.
  ActionBarSetActionFromServer(4, uint32_t(kFire), false);
  ASSERT_TRUE(Run("result = GameTooltip:SetAction(5)"));
  EXPECT_EQ(Global("result"), "nil");
  ASSERT_FALSE(TipLines().empty());
  EXPECT_EQ(TipLines()[0], "Flame|");
  ActionBarSetActionFromServer(4, 0, false);
  ASSERT_TRUE(Run("GameTooltip:SetAction(5)"));
  // An empty action slot clears the tooltip, unlike an empty buff or loot slot, which leaves it as
  // it was.
  EXPECT_TRUE(TipLines().empty());
}

TEST_F(TooltipScriptPlayerPanelsTest, ALootSlotShowsItsItemWithItsRandomProperty) {
  ItemStats_C record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  record.m_name[0] = const_cast<char*>("Sample Tusk");
  record.m_values[1] = 1;
  g_itemCache.AddRecord(&record, kTusk);
  testupdate::Move move;
  // The boar has to exist as an object before loot is opened on its GUID.
  objtest::DispatchUpdate(&m_client, {testupdate::Create(kBoar, 3, move, {}, 0)});
  CDataStore msg;
  // The boar's loot (unasked kind 2): 25 copper and the tusk in server slot 3.
  msg.Put64(kBoar).Put8(uint8_t(2)).Put32(25).Put8(uint8_t(1));
  // The 13 is the value that must come out as m_itemPropertySeed at the end of the chain.
  msg.Put8(uint8_t(3)).Put32(uint32_t(kTusk)).Put32(1).Put32(7).Put32(13).Put32(0);
  msg.Finalize();
  PlayerOnSplitMoney(nullptr, SMSG_LOOT_RESPONSE, 0, &msg);
  LootFrameSetLoot(kBoar, 25, 2);
  ASSERT_EQ(PlayerGetLootSlot(3).itemId, uint32_t(kTusk));
  // Three numberings meet here: the tusk is in server slot 3, the coins take the window's row 0
  // and push it to row 1, and the script, counting from 1, asks for 2.
  ASSERT_EQ(LootFrameGetSlotItem(1), uint32_t(kTusk));
  ASSERT_TRUE(Run("GameTooltip:SetLootItem(2)"));
  ASSERT_FALSE(TipLines().empty());
  EXPECT_EQ(TipLines()[0], "Sample Tusk|");
  EXPECT_EQ(m_tip->m_itemId, kTusk);
  EXPECT_EQ(m_tip->m_itemPropertySeed, 13);
  // The money slot, and slots past the loot window's, show nothing.
  for (const char* nothing : {"GameTooltip:SetLootItem(1)", "GameTooltip:SetLootItem(3)", "GameTooltip:SetLootItem(17)",
                              "GameTooltip:SetLootItem(18)"}) {
    Keep();
    ASSERT_TRUE(Run(nothing)) << nothing;
    EXPECT_EQ(TipLines(), (Lines{"kept|"})) << nothing;
  }
}

TEST_F(TooltipScriptPlayerPanelsTest, ATalentShowsItselfOrTheSpellItTeaches) {
  TalentInfoEnterWorld();
  ASSERT_TRUE(Run("GameTooltip:SetTalent(1, 1)"));
  const Lines talent = TipLines();
  // The same tooltip is rebuilt directly, so the script's lines must equal the builder's. The
  // check on the first line then pins the actual content.
  m_tip->BuildTalent(g_talentDB.GetRecord(kTalent));
  EXPECT_EQ(talent, TipLines());
  EXPECT_EQ(talent.front(), "Spark|");
  ASSERT_TRUE(Run("GameTooltip:SetTalent(1, 3)"));
  const Lines taught = TipLines();
  // For a talent that teaches a spell the expected lines come from the spell builder, with the
  // talent's record passed along.
  m_tip->BuildSpell(kFire, false, 0, false, g_talentDB.GetRecord(kTaught));
  EXPECT_EQ(taught, TipLines());
  EXPECT_EQ(taught.front(), "Flame|");
  // A place the window does not list leaves the tooltip alone.
  for (const char* nothing : {"GameTooltip:SetTalent(2, 1)", "GameTooltip:SetTalent(1, 4)",
                              "GameTooltip:SetTalent(0, 1)", "GameTooltip:SetTalent(1, -1e300)"}) {
    // -1e300 fits no integer type, so the index has to be bounded while it is still a double.
    Keep();
    ASSERT_TRUE(Run(nothing)) << nothing;
    EXPECT_EQ(TipLines(), (Lines{"kept|"})) << nothing;
  }
  // Missing or non-numeric arguments are script errors, whereas numbers out of range are ignored.
  EXPECT_FALSE(Run("GameTooltip:SetTalent(1)"));
  EXPECT_FALSE(Run("GameTooltip:SetTalent('a', 1)"));
  TalentInfoShutdown();
}

}  // namespace
