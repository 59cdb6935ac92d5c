// The tooltip's script methods: argument parsing, script errors and the refusals
// of input the frame system does not guard.
#include <string>

#include "Base/ScreenUnits.h"
#include "CSimpleFontString.h"
#include "SimpleFrameRegistry.h"
#include "TooltipTestSupport.h"

namespace {

// These tests run Lua snippets against the global Tip and then inspect the C++ members behind it
// through m_tip. Script errors gather in the Lua table errors, which TakeError reads and empties,
// so a check covers only what ran since the previous one. Most snippets ignore Run's result,
// because a refused call is judged by its exact message and by the state it leaves.
class TooltipScriptTest : public TooltipTest {
protected:
  void SetUp() override {
    TooltipTest::SetUp();
    ASSERT_TRUE(LoadTooltip(4));
  }
  // The first script error since the last call ("" for none), its position cut off.
  std::string TakeError() {
    Run("lastError = errors[1] or '' errors = {}");
    std::string text = Global("lastError");
    // Only the first ": " is cut, as in "chunk:1: Usage: SetUnit(...)", which becomes "Usage:
    // SetUnit(...)". The later colon belongs to the message.
    size_t colon = text.find(": ");
    return colon == std::string::npos ? text : text.substr(colon + 2);
  }
  CImVector LeftColor(uint32_t line) { return m_tip->m_leftStrings[line]->GetVertexColor(); }
};

}  // namespace

TEST_F(TooltipScriptTest, EveryMethodOfTheTableIsFoundOnTheTooltip) {
  const char* names[] = {"SetPadding",
                         "IsOwned",
                         "SetOwner",
                         "ClearLines",
                         "AddLine",
                         "SetText",
                         "AppendText",
                         "FadeOut",
                         "SetHyperlink",
                         "SetAction",
                         "SetPlayerBuff",
                         "SetSpell",
                         "SetInventoryItem",
                         "SetLootItem",
                         "SetQuestItem",
                         "SetQuestLogItem",
                         "SetTrainerService",
                         "SetTradeSkillItem",
                         "SetCraftItem",
                         "SetCraftSpell",
                         "SetMerchantItem",
                         "SetTradePlayerItem",
                         "SetTradeTargetItem",
                         "SetBagItem",
                         "SetUnit",
                         "SetUnitBuff",
                         "SetUnitDebuff",
                         "SetTalent",
                         "SetSendMailItem",
                         "SetInboxItem",
                         "SetAuctionSellItem",
                         "SetAuctionItem",
                         "NumLines",
                         "SetMoneyWidth",
                         "SetQuestRewardSpell",
                         "SetQuestLogRewardSpell"};
  // The count is pinned at compile time, so a name added to or dropped from this list has to be
  // matched by a change here.
  static_assert(sizeof(names) / sizeof(names[0]) == 36, "36 methods");
  for (const char* name : names) {
    // Asking for the type looks the method up without calling it, so no arguments are needed.
    ASSERT_TRUE(Run(std::string("found = type(Tip.") + name + ")"));
    EXPECT_EQ(Global("found"), "function") << name;
  }
  // Frame methods still come after the tooltip's; a plain frame has none of the tooltip's.
  ASSERT_TRUE(Run("found = type(Tip.GetName)"));
  EXPECT_EQ(Global("found"), "function");
  ASSERT_TRUE(Run("found = type(Owner.SetOwner)"));
  EXPECT_EQ(Global("found"), "nil");
  // With a dot no object is passed, and the method must report that before it touches a tooltip.
  Run("Tip.ClearLines()");
  EXPECT_EQ(TakeError(), "Attempt to find 'this' in non-table object (used '.' instead of ':' ?)");
}

TEST_F(TooltipScriptTest, AddLineTakesANumberAsTheRightTextAndParsesBothColours) {
  // The 1 is taken as the right text, so the left colour starts at the first 0. Red and green are
  // 0, the absent blue counts as 0 and the absent alpha as opaque.
  Run("Tip:AddLine('text', 1, 0, 0)");
  EXPECT_STREQ(m_tip->m_leftStrings[0]->GetText(), "text");
  EXPECT_STREQ(m_tip->m_rightStrings[0]->GetText(), "1");
  CImVector left = LeftColor(0);
  EXPECT_EQ(left.r, 0);
  EXPECT_EQ(left.g, 0);
  EXPECT_EQ(left.b, 0);
  EXPECT_EQ(left.a, 255);

  // The left colour takes four numbers and the right one the next three. An alpha of 0.5 is 127.5
  // of 255 and rounds to 128.
  Run("Tip:AddLine('a', 'b', 1, 0, 0, 0.5, 0, 1, 0)");
  EXPECT_EQ(LeftColor(1).r, 255);
  EXPECT_EQ(LeftColor(1).a, 128);
  CImVector right = m_tip->m_rightStrings[1]->GetVertexColor();
  EXPECT_EQ(right.g, 255);
  EXPECT_EQ(right.r, 0);
  EXPECT_EQ(right.a, 255);

  // Defaults, and negative components clamped rather than wrapped.
  Run("Tip:AddLine('plain')");
  EXPECT_EQ(LeftColor(2).g, TOOLTIP_COLOR_NORMAL.g);
  // Without the clamp, -1 and -200 times 255 would wrap in a byte to 1 and 200.
  Run("Tip:AddLine('neg', 'r', -1, 0.5, -200)");
  EXPECT_EQ(LeftColor(3).r, 0);
  EXPECT_EQ(LeftColor(3).g, 128);
  EXPECT_EQ(LeftColor(3).b, 0);
  EXPECT_EQ(TakeError(), "");
  Run("n = Tip:NumLines()");
  EXPECT_EQ(Global("n"), "4");
}

TEST_F(TooltipScriptTest, SetOwnerTakesOnlyFramesAndParsesTheAnchor) {
  // The lower-case name shows that anchors are matched without regard to case.
  Run("Tip:SetOwner(Owner, 'anchor_cursor')");
  EXPECT_EQ(m_tip->m_anchor, ANCHOR_CURSOR);
  Run("Tip:SetOwner(Owner, 'ANCHOR_TOP', 5)");
  EXPECT_EQ(m_tip->m_anchor, ANCHOR_LEFT);
  // A value that is no frame, such as 7, is simply not the owner: the answer is nil and no error
  // is raised.
  Run("owned = Tip:IsOwned(Owner) other = Tip:IsOwned(UIParent) odd = Tip:IsOwned(7)");
  EXPECT_EQ(Global("owned"), "1");
  EXPECT_EQ(Global("other"), "nil");
  EXPECT_EQ(Global("odd"), "nil");
  EXPECT_EQ(TakeError(), "");
  // Anything but a frame cannot own it: refused, the tooltip left hidden and unowned.
  Run("Tip:SetOwner({}, 'ANCHOR_RIGHT')");
  EXPECT_EQ(TakeError(), "Usage: SetOwner(frame [, \"anchor\" [, offset]])");
  // Owner was set by the calls above, so null here means the refused call also let go of the
  // previous owner.
  EXPECT_EQ(m_tip->m_owner, nullptr);
  Run("Tip:SetOwner('Owner')");
  EXPECT_EQ(TakeError(), "Usage: SetOwner(frame [, \"anchor\" [, offset]])");
}

TEST_F(TooltipScriptTest, SetTextShowsOneLineAndTheUsageErrorsAreExact) {
  // SetText replaces the old line, not adding to it, and also makes the tooltip visible.
  Run("Tip:SetOwner(Owner, 'ANCHOR_RIGHT') Tip:AddLine('old') Tip:SetText('Hello', 1, 0, 0)");
  EXPECT_EQ(m_tip->m_numLines, 1u);
  EXPECT_STREQ(m_tip->m_leftStrings[0]->GetText(), "Hello");
  EXPECT_EQ(LeftColor(0).r, 255);
  EXPECT_EQ(m_tip->m_visible, 1u);
  Run("Tip:AppendText(' there')");
  EXPECT_STREQ(m_tip->m_leftStrings[0]->GetText(), "Hello there");
  // All cases run on the tooltip that shows "Hello there", so the line count after the loop tells
  // whether a refused call cleared or added something. A slot of the wrong type, like 'head', gets
  // the same message as one out of range.
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"Tip:SetText()", "Usage: SetText(\"text\" [, color])"},
      {"Tip:AppendText()", "Usage: AppendText(\"text\")"},
      {"Tip:SetMoneyWidth('wide')", "Usage: SetMoneyWidth(width)"},
      {"Tip:SetUnit()", "Usage: SetUnit(\"unit\")"},
      {"Tip:SetHyperlink()", "Usage: SetHyperlink(link)"},
      {"Tip:SetHyperlink('spell:133')", "Unknown link type"},
      {"Tip:SetHyperlink('item:0')", "Unknown link type"},
      {"Tip:SetSpell(1025, 'spell')", "Invalid spell slot in SetSpell"},
      {"Tip:SetSpell(0, 'spell')", "Invalid spell slot in SetSpell"},
      {"Tip:SetUnitBuff(1)", "Usage: SetUnitBuff(\"unit\", index)"},
      {"Tip:SetUnitDebuff('target')", "Usage: SetUnitDebuff(\"unit\", index)"},
      {"Tip:SetInventoryItem('player', 24)", "Invalid inventory slot in SetInventoryItem"},
      {"Tip:SetInventoryItem('player', 'head')", "Invalid inventory slot in SetInventoryItem"},
      {"Tip:SetBagItem(0, 1)", "Invalid bag slot in SetBagItem"},  // no active player
      {"Tip:SetQuestItem('reward', 1)", "Invalid quest item in SetQuestItem(\"type\", index)"},
      {"Tip:SetTrainerService(1)", "Invalid trainer service in SetTrainerService(index)"},
  };
  for (const Case& c : cases) {
    Run(c.code);
    EXPECT_EQ(TakeError(), c.error) << c.code;
  }
  // The slot is valid but there is no player to look at, so the result is nil without an error,
  // unlike slot 24 above.
  Run("has, timed = Tip:SetInventoryItem('player', 1)");
  EXPECT_EQ(TakeError(), "");
  EXPECT_EQ(Global("has"), "nil");
  // None of them changed the tooltip.
  EXPECT_EQ(m_tip->m_numLines, 1u);
}

TEST_F(TooltipScriptTest, SetHyperlinkFillsTheItemDetailsAndASecondClickCloses) {
  // A stale charge count is planted so that the -1 below can only come from the link.
  m_tip->m_itemCharges = 4;
  // The fields after the id are enchantment, random property and seed. The prefix matches in any
  // case, signs are kept, and parsing of the seed stops at the first non-digit, so "9xyz" is 9.
  Run("Tip:SetHyperlink('ITEM:3001:5:-7:9xyz')");
  EXPECT_EQ(TakeError(), "");
  EXPECT_EQ(m_tip->m_itemEnchants[0], 5);
  EXPECT_EQ(m_tip->m_itemRandomProperty, -7);
  EXPECT_EQ(m_tip->m_itemPropertySeed, 9);
  EXPECT_EQ(m_tip->m_itemCharges, -1);
  // The id alone: no enchantment, no property.
  Run("Tip:SetHyperlink('item:3001')");
  EXPECT_EQ(m_tip->m_itemEnchants[0], 0);
  EXPECT_EQ(m_tip->m_itemRandomProperty, 0);

  Run("Tip:SetOwner(Owner, 'ANCHOR_RIGHT') Tip:SetText('Sample Sword')");
  ASSERT_EQ(m_tip->m_visible, 1u);
  // SetText shows plain text, so the id is set by hand to make the visible tooltip count as item
  // 3001's. The link to the same id then hides it instead of filling it again.
  m_tip->m_itemId = 3001;
  Run("Tip:SetHyperlink('item:3001:0:0:0')");
  EXPECT_EQ(m_tip->m_visible, 0u);
  EXPECT_EQ(m_tip->m_shown, 0u);
}

TEST_F(TooltipScriptTest, PaddingAndMoneyWidthAreReferencePixels) {
  Run("Tip:SetPadding(1024) Tip:SetMoneyWidth(512) Tip:AddLine('x')");
  // 1024 reference pixels are the full normalised width of 1.0. Padding is stored converted, while
  // the money width stays in pixels until the size is worked out.
  EXPECT_NEAR(m_tip->m_padding, ScreenNormToDiagonalX(1.0f), 1e-5f);
  EXPECT_EQ(m_tip->m_moneyWidth, 512.0f);
  m_tip->CalculateSize();
  // The text "x" is narrower than the money width, so the latter decides: 512 / 1024 = 0.5
  // converted, plus the fixed 0.016 and the padding.
  EXPECT_NEAR(m_tip->GetWidth(), ScreenNormToDiagonalX(0.5f) + 0.016f + ScreenNormToDiagonalX(1.0f), 1e-4f);
  // A non-number sets the padding to 0, where SetMoneyWidth raises a usage error.
  Run("Tip:SetPadding('wide')");
  EXPECT_EQ(m_tip->m_padding, 0.0f);
  // The money width goes with the lines, so it has to be set again after each clear.
  Run("Tip:ClearLines()");
  EXPECT_EQ(m_tip->m_moneyWidth, 0.0f);
}
