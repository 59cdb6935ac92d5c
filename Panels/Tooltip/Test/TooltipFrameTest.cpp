// The tooltip frame: its lines, sizing, anchoring, showing and fading.
#include <string>

#include "Base/ScreenUnits.h"
#include "CSimpleFontString.h"
#include "CSimpleTop.h"
#include "SimpleFrameRegistry.h"
#include "TooltipInternal.h"
#include "TooltipTestSupport.h"

namespace {

// Well below the smallest distance checked here, the 0.002 gap between lines, so a missing gap
// still fails.
constexpr float kEps = 1e-4f;

CLayoutFrame* Owner() { return SimpleFrameRegistry_FindFrame("Owner", 0); }

}  // namespace

// m_maxLines is the number of line pairs the layout offers, m_numLines how many are in use.
TEST_F(TooltipTest, FindsItsLinePairsAndStatusBarByName) {
  ASSERT_TRUE(LoadTooltip(3));
  EXPECT_EQ(m_tip->m_maxLines, 3u);
  EXPECT_EQ(m_tip->m_numLines, 0u);
  EXPECT_NE(m_tip->m_statusBar, nullptr);
  EXPECT_GT(m_advance, 0.0f);
}

TEST_F(TooltipTest, ALayoutWithoutLinesIgnoresEveryLineAndNeverShows) {
  ASSERT_TRUE(LoadTooltip(0, false));
  EXPECT_EQ(m_tip->m_maxLines, 0u);
  EXPECT_EQ(m_tip->m_statusBar, nullptr);
  m_tip->SetOwner(Owner(), ANCHOR_RIGHT, 0.0f);
  m_tip->AddDefaultLine("Sword", nullptr, false);
  // Set by hand so that the refusal has something to undo: Show must put the flag back to 0, not
  // just return false.
  m_tip->m_shown = 1;
  EXPECT_FALSE(m_tip->Show());
  EXPECT_EQ(m_tip->m_shown, 0u);
}

TEST_F(TooltipTest, SizesToTheWidestLineAndAlignsRightTextsToTheColumnEdge) {
  ASSERT_TRUE(LoadTooltip(4));
  m_tip->SetOwner(Owner(), ANCHOR_RIGHT, 0.0f);
  m_tip->SetPadding(0.01f);
  m_tip->AddColoredLine("Sample Sword", &TOOLTIP_COLOR_WHITE, false);  // 12
  m_tip->AddDefaultLine("One-Hand", "Sword", false);                   // 8 + 5
  // A right text alone counts for the width but not for the height.
  m_tip->AddDefaultLine(nullptr, "Speed 2.00", false);  // 10
  m_tip->CalculateSize();
  CSimpleTop::LayoutUntilSettled();
  // The second line wins: its two texts take 13 advances plus the 0.03 gap between the columns,
  // against 12 for the first line and 10 for the third.
  float content = std::max(Advance(12), Advance(8) + 0.03f + Advance(5));
  // The 0.016 is added to width and height alike, the 0.01 from SetPadding to the width alone.
  EXPECT_NEAR(m_tip->GetWidth(), content + 0.016f + 0.01f, kEps);
  float h0 = m_tip->m_leftStrings[0]->GetHeight();
  float h1 = m_tip->m_leftStrings[1]->GetHeight();
  // Two line heights and a single 0.002 gap: the third line has no left text, so it brings neither
  // a height nor a gap.
  EXPECT_NEAR(m_tip->GetHeight(), h0 + 0.002f + h1 + 0.016f, kEps);
  CSimpleFontString* left = m_tip->m_leftStrings[1];
  CSimpleFontString* right = m_tip->m_rightStrings[1];
  // The right text hangs by its right edge from the left text's left edge, at the content width.
  // Its end therefore does not depend on how long either text is, which is what lines up the
  // column. The cast keeps a null point null, so the assertion still catches a missing one.
  const CFramePointRelative* edge = static_cast<const CFramePointRelative*>(right->m_points[FRAMEPOINT_RIGHT]);
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->m_relative, left);
  EXPECT_EQ(edge->m_relativePoint, FRAMEPOINT_LEFT);
  EXPECT_NEAR(edge->m_offsetX, content, kEps);
  EXPECT_EQ(m_tip->m_numLines, 3u);
}

TEST_F(TooltipTest, AddLineKeepsItsRulesAndDropsLinesBeyondTheSlots) {
  ASSERT_TRUE(LoadTooltip(2));
  m_tip->AddLine("", nullptr, &TOOLTIP_COLOR_RED, &TOOLTIP_COLOR_RED, false);  // nothing to show
  EXPECT_EQ(m_tip->m_numLines, 0u);
  m_tip->AddLine("left", "right", &TOOLTIP_COLOR_RED, &TOOLTIP_COLOR_GREEN, true);
  EXPECT_EQ(m_tip->m_wrapLines[0], 0);  // a right text forces wrap off
  EXPECT_EQ(m_tip->m_leftStrings[0]->GetVertexColor().r, 255);
  EXPECT_EQ(m_tip->m_leftStrings[0]->GetVertexColor().g, 32);
  EXPECT_EQ(m_tip->m_rightStrings[0]->GetVertexColor().g, 255);
  m_tip->AddColoredLine("two", &TOOLTIP_COLOR_WHITE, true);
  // Both slots are taken, so this line is dropped without disturbing the count or the second line.
  m_tip->AddColoredLine("three", &TOOLTIP_COLOR_WHITE, false);
  EXPECT_EQ(m_tip->m_numLines, 2u);
  EXPECT_EQ(m_tip->m_wrapLines[1], 1);
}

TEST_F(TooltipTest, ClearLinesEmptiesEveryLineAndAlwaysFiresTheEvent) {
  ASSERT_TRUE(LoadTooltip(2));
  // Given a value so that the reset shows: the money width must go back to 0 even when there are
  // no lines to clear.
  m_tip->m_moneyWidth = 120.0f;
  m_tip->ClearLines();  // also when empty
  EXPECT_EQ(m_tip->m_moneyWidth, 0.0f);
  EXPECT_EQ(TakeEvents(), "CLEAR_TOOLTIP;");
  m_tip->AddColoredLine("a long wrapped text", &TOOLTIP_COLOR_WHITE, true);
  m_tip->ClearLines();
  EXPECT_EQ(m_tip->m_numLines, 0u);
  EXPECT_EQ(m_tip->m_leftStrings[0]->m_shown, 0u);
  // The wrap flag belongs to the slot, so it must be reset or the next line put there would
  // inherit it.
  EXPECT_EQ(m_tip->m_wrapLines[0], 0);
}

TEST_F(TooltipTest, AppendTextAlwaysExtendsTheFirstLineWithinItsBuffer) {
  ASSERT_TRUE(LoadTooltip(2));
  m_tip->AppendText("ignored");  // no line: nothing
  m_tip->AddDefaultLine("Sword", nullptr, false);
  m_tip->AddDefaultLine("Second", nullptr, false);
  // Goes to the first line although "Second" was added last.
  m_tip->AppendText(" (x)");
  EXPECT_STREQ(m_tip->m_leftStrings[0]->GetText(), "Sword (x)");
  EXPECT_STREQ(m_tip->m_leftStrings[1]->GetText(), "Second");
  // "Sword (x)" has 9 characters, so 400 more would make 409; the text is cut at 255.
  m_tip->AppendText(std::string(400, 'y').c_str());
  EXPECT_EQ(std::string(m_tip->m_leftStrings[0]->GetText()).size(), 255u);
}

TEST_F(TooltipTest, WrappedLinesTakeTheCurrentWidthOrBreakAtTheLimit) {
  ASSERT_TRUE(LoadTooltip(3));
  m_tip->SetOwner(Owner(), ANCHOR_RIGHT, 0.0f);
  // An unwrapped line sets the width that the wrapped "short" then takes over.
  m_tip->AddDefaultLine(std::string(30, 'w').c_str(), nullptr, false);
  m_tip->AddColoredLine("short", &TOOLTIP_COLOR_WHITE, true);
  m_tip->CalculateSize();
  // Narrower than the widest unwrapped line: simply given that width.
  EXPECT_NEAR(m_tip->m_leftStrings[1]->GetWidth(), Advance(30), kEps);

  // Without this the 30-character line would still supply a width, and the next text would not be
  // sized from the 0.18 limit.
  m_tip->ClearLines();
  // Words of nine characters and a space: wider than 0.18, broken at it.
  std::string text;
  for (int i = 0; i < 12; ++i) text += "abcdefghi ";
  m_tip->AddColoredLine(text.c_str(), &TOOLTIP_COLOR_WHITE, true);
  m_tip->CalculateSize();
  CSimpleFontString* line = m_tip->m_leftStrings[0];
  float width = line->GetWidth();
  // Equal sub-lines of whole words; each runs to the next one's start, so its breaking
  // space counts.
  uint32_t offsets[8];
  ASSERT_GE(line->BreakLines(text.c_str(), 0.18f, offsets, 8), 2u);
  // Words start at every tenth character, so a second sub-line starting at a multiple of 10 shows
  // that no word was split.
  EXPECT_EQ(offsets[1] % 10, 0u);
  EXPECT_NEAR(width, line->GetSubstringWidth(text.c_str(), offsets[1]), kEps);
  // One more word would have passed the limit, so the first sub-line falls short of 0.18 by less
  // than a word and its space.
  EXPECT_GT(width, 0.18f - Advance(10));
  EXPECT_NEAR(m_tip->GetWidth(), width + 0.016f, kEps);
}

TEST_F(TooltipTest, AWrapOfMoreThanTwentySubLinesIsSizedFromTheFirstTwenty) {
  ASSERT_TRUE(LoadTooltip(1));
  m_tip->SetOwner(Owner(), ANCHOR_RIGHT, 0.0f);
  // 20 short sub-lines, then a 21st that is the widest: it is not measured.
  uint32_t perLine = uint32_t(0.18f / Advance(1)) - 2;
  std::string text;
  for (int i = 0; i < 20; ++i) text += std::string(perLine / 2, 'a') + "\n";
  text += std::string(perLine, 'b');
  m_tip->AddColoredLine(text.c_str(), &TOOLTIP_COLOR_WHITE, true);
  uint32_t offsets[32];
  ASSERT_EQ(m_tip->m_leftStrings[0]->BreakLines(text.c_str(), 0.18f, offsets, 32), 21u);
  m_tip->CalculateSize();
  // The tolerance of one advance allows for the line feed being measured or not. With perLine at
  // 20, for example, the first twenty give about 11 advances, while counting the last sub-line
  // would give 20.
  EXPECT_NEAR(m_tip->m_leftStrings[0]->GetWidth(), Advance(perLine / 2 + 1), Advance(1) + kEps);
}

TEST_F(TooltipTest, ShowRefusesAnUnownedOrEmptyTooltipAndHideKeepsTheLines) {
  ASSERT_TRUE(LoadTooltip(2));
  m_tip->AddDefaultLine("Sword", nullptr, false);
  m_tip->m_shown = 1;
  EXPECT_FALSE(m_tip->Show());  // lines, but no owner
  EXPECT_EQ(m_tip->m_shown, 0u);

  m_tip->SetOwner(Owner(), ANCHOR_RIGHT, 0.0f);  // an owner clears the lines
  EXPECT_EQ(m_tip->m_numLines, 0u);
  m_tip->m_shown = 1;
  EXPECT_FALSE(m_tip->Show());  // owned but empty; the refusal drops the owner
  EXPECT_EQ(m_tip->m_owner, nullptr);
  m_tip->SetOwner(Owner(), ANCHOR_RIGHT, 0.0f);
  m_tip->AddDefaultLine("Sword", nullptr, false);
  m_tip->m_shown = 1;
  EXPECT_TRUE(m_tip->Show());
  EXPECT_EQ(m_tip->m_visible, 1u);
  m_tip->Hide();
  EXPECT_EQ(m_tip->m_owner, nullptr);
  // Hiding drops the owner alone; the lines stay until ClearLines or the next SetOwner.
  EXPECT_EQ(m_tip->m_numLines, 1u);
}

TEST_F(TooltipTest, AnchorsPlaceTheTooltipAgainstItsOwner) {
  ASSERT_TRUE(LoadTooltip(1));
  struct Case {
    TOOLTIP_ANCHOR anchor;
    uint32_t point, relativePoint;
  } cases[] = {
      {ANCHOR_LEFT, FRAMEPOINT_BOTTOMRIGHT, FRAMEPOINT_TOPLEFT},
      {ANCHOR_RIGHT, FRAMEPOINT_BOTTOMLEFT, FRAMEPOINT_TOPRIGHT},
      {ANCHOR_BOTTOMLEFT, FRAMEPOINT_TOPRIGHT, FRAMEPOINT_BOTTOMLEFT},
      {ANCHOR_BOTTOMRIGHT, FRAMEPOINT_TOPLEFT, FRAMEPOINT_BOTTOMRIGHT},
  };
  // One tooltip goes through all the anchors, so each SetOwner must set its own point over the
  // earlier ones. ANCHOR_RIGHT, for example, puts the tooltip's bottom left on the owner's top
  // right, and the 0.02 raises it.
  for (const Case& c : cases) {
    m_tip->SetOwner(Owner(), c.anchor, 0.02f);
    EXPECT_EQ(m_tip->m_anchor, c.anchor);
    const CFramePointRelative* point = static_cast<const CFramePointRelative*>(m_tip->m_points[c.point]);
    ASSERT_NE(point, nullptr) << c.anchor;
    EXPECT_EQ(point->m_relative, Owner());
    EXPECT_EQ(point->m_relativePoint, c.relativePoint);
    EXPECT_FLOAT_EQ(point->m_offsetY, 0.02f);
  }
  m_tip->SetOwner(Owner(), ANCHOR_PRESERVE, 0.0f);  // keeps the points
  // TOPLEFT is the point left by the last case, ANCHOR_BOTTOMRIGHT.
  EXPECT_NE(m_tip->m_points[FRAMEPOINT_TOPLEFT], nullptr);
  m_tip->SetOwner(Owner(), ANCHOR_NONE, 0.0f);
  for (const CFramePoint* p : m_tip->m_points) EXPECT_EQ(p, nullptr);
  // No owner: anchor and points stay.
  m_tip->SetOwner(nullptr, ANCHOR_CURSOR, 0.0f);
  EXPECT_EQ(m_tip->m_anchor, ANCHOR_NONE);
  EXPECT_EQ(m_tip->m_owner, nullptr);
  // Letter case does not matter, and an unknown or null name falls back to ANCHOR_LEFT.
  EXPECT_EQ(CGTooltip::AnchorFromString("anchor_bottomright"), ANCHOR_BOTTOMRIGHT);
  EXPECT_EQ(CGTooltip::AnchorFromString("ANCHOR_TOP"), ANCHOR_LEFT);
  EXPECT_EQ(CGTooltip::AnchorFromString(nullptr), ANCHOR_LEFT);
}

TEST_F(TooltipTest, ATooltipAboveTheScreenIsMovedDownKeepingItsLeft) {
  ASSERT_TRUE(LoadTooltip(1));
  m_tip->SetOwner(SimpleFrameRegistry_FindFrame("UIParent", 0), ANCHOR_NONE, 0.0f);
  // The bottom sits 0.01 below the screen's top edge. The 0.016 added to the height is already
  // more than that, so the tooltip must stick out.
  m_tip->SetPoint(FRAMEPOINT_BOTTOMLEFT, SimpleFrameRegistry_FindFrame("UIParent", 0), FRAMEPOINT_TOPLEFT, 0.1f, -0.01f,
                  true);
  m_tip->AddDefaultLine("Sword", nullptr, false);
  m_tip->CalculateSize();
  CSimpleTop::LayoutUntilSettled();
  EXPECT_NEAR(m_tip->GetTop(), ScreenNormToDiagonalY(1.0f), kEps);
  EXPECT_NEAR(m_tip->GetLeft(), 0.1f, kEps);
}

// Every edge keeps the tooltip on the screen, moving it no more than needed; one
// inside stays where its anchor puts it.
TEST_F(TooltipTest, ATooltipPastAnyEdgeIsMovedBackOntoTheScreen) {
  ASSERT_TRUE(LoadTooltip(1));
  CSimpleFrame* parent = SimpleFrameRegistry_FindFrame("UIParent", 0);
  // Frame positions are in diagonal units, so the normalized screen edge 1.0 is converted before
  // the two are compared.
  const float right = ScreenNormToDiagonalX(1.0f);
  const float top = ScreenNormToDiagonalY(1.0f);
  struct Case {
    float x, y;  // the tooltip's bottom left asked for
    bool moved;
  } cases[] = {
      {0.2f, 0.2f, false},  {right - 0.01f, 0.2f, true},   {-0.05f, 0.2f, true},
      {0.2f, -0.03f, true}, {right - 0.01f, -0.03f, true},
  };
  for (const Case& c : cases) {
    // Clears the points and the line left by the case before, so its correction cannot leak into
    // this one.
    m_tip->SetOwner(parent, ANCHOR_NONE, 0.0f);
    m_tip->SetPoint(FRAMEPOINT_BOTTOMLEFT, parent, FRAMEPOINT_BOTTOMLEFT, c.x, c.y, true);
    m_tip->AddDefaultLine("Sample Sword", nullptr, false);
    m_tip->CalculateSize();
    CSimpleTop::LayoutUntilSettled();
    const float width = m_tip->GetWidth(), height = m_tip->GetHeight();
    EXPECT_GE(m_tip->GetLeft(), -kEps) << c.x << " " << c.y;
    EXPECT_LE(m_tip->GetRight(), right + kEps) << c.x << " " << c.y;
    EXPECT_GE(m_tip->GetBottom(), -kEps) << c.x << " " << c.y;
    EXPECT_LE(m_tip->GetTop(), top + kEps) << c.x << " " << c.y;
    // The expected left edge: 0 when past the left side, right - width when past the right side,
    // otherwise the place asked for. Starting at right - 0.01 always overflows, as the width is
    // above 0.016.
    const float x = c.x < 0.0f ? 0.0f : c.x + width > right ? right - width : c.x;
    // No case here reaches past the top, so only the bottom is clamped.
    const float y = c.y < 0.0f ? 0.0f : c.y;
    EXPECT_NEAR(m_tip->GetLeft(), x, kEps) << c.x << " " << c.y;
    EXPECT_NEAR(m_tip->GetBottom(), y, kEps) << c.x << " " << c.y;
    EXPECT_NEAR(m_tip->GetHeight(), height, kEps);
    // A correction gives up the BOTTOMLEFT point asked for, so its absence tells a moved tooltip
    // from one left alone.
    EXPECT_EQ(m_tip->m_points[FRAMEPOINT_BOTTOMLEFT] == nullptr, c.moved) << c.x << " " << c.y;
  }
}

TEST_F(TooltipTest, FadingStaysOpaqueOneSecondThenFadesAndHides) {
  ASSERT_TRUE(LoadTooltip(1));
  m_tip->SetOwner(Owner(), ANCHOR_RIGHT, 0.0f);
  m_tip->AddDefaultLine("Sword", nullptr, false);
  m_tip->m_shown = 1;
  ASSERT_TRUE(m_tip->Show());
  m_tip->FadeOut();
  // The time adds up over the calls: opaque at 0.5 s, half faded at 1.5 s (half of 255, cut to
  // 127), hidden at 2.1 s, past the end of the one-second fade.
  m_tip->RunOnUpdate(0.5f);
  EXPECT_EQ(m_tip->m_alpha, 255);
  m_tip->RunOnUpdate(1.0f);  // 0.5 s left
  EXPECT_EQ(m_tip->m_alpha, 127);
  m_tip->RunOnUpdate(0.6f);
  EXPECT_EQ(m_tip->m_visible, 0u);
  EXPECT_EQ(m_tip->m_shown, 0u);
  // Hiding restores the alpha, or the next tooltip shown would start out transparent.
  EXPECT_EQ(m_tip->m_alpha, 255);

  // Following the cursor: gone at once on FadeOut.
  m_tip->SetOwner(Owner(), ANCHOR_CURSOR, 0.0f);
  m_tip->AddDefaultLine("Sword", nullptr, false);
  m_tip->m_shown = 1;
  ASSERT_TRUE(m_tip->Show());
  // The mouse position is normalized to the screen; the update converts it to diagonal units and
  // hangs the tooltip's bottom point there.
  m_top->m_lastMouseEvent.x = 0.5f;
  m_top->m_lastMouseEvent.y = 0.25f;
  m_tip->RunOnUpdate(0.1f);
  const CFramePointRelative* point = static_cast<const CFramePointRelative*>(m_tip->m_points[FRAMEPOINT_BOTTOM]);
  ASSERT_NE(point, nullptr);
  EXPECT_NEAR(point->m_offsetX, ScreenNormToDiagonalX(0.5f), kEps);
  EXPECT_NEAR(point->m_offsetY, ScreenNormToDiagonalY(0.25f), kEps);
  m_tip->FadeOut();
  EXPECT_EQ(m_tip->m_visible, 0u);
  EXPECT_EQ(m_tip->m_fading, 0u);
}

// Record answers come back whenever the server sends them: one for a tooltip that is
// gone, or while no interface (no GameTooltip) is loaded, changes nothing.
TEST_F(TooltipTest, RecordsArrivingAfterTheirTooltipWentAreIgnored) {
  ASSERT_TRUE(LoadTooltip(2));
  // The loaded tooltip does not count as the GameTooltip, which gives the last call below its case
  // of no interface.
  ASSERT_EQ(TooltipGetGameTooltip(), nullptr);
  EXPECT_TRUE(TooltipIsLive(m_tip));
  CSimpleFrame* gone = CGTooltip::Create(nullptr);
  // Record requests carry the tooltip as a plain number, so the address is kept here in that form
  // before the object is deleted.
  const uintptr_t user = reinterpret_cast<uintptr_t>(gone);
  EXPECT_TRUE(TooltipIsLive(static_cast<CGTooltip*>(gone)));
  delete gone;
  // The object is already freed, so the answer must come from the address alone, without reading
  // through it.
  EXPECT_FALSE(TooltipIsLive(reinterpret_cast<const CGTooltip*>(user)));
  EXPECT_EQ(TooltipItemRecordArrived(0, nullptr, user, 1), 0);
  EXPECT_EQ(TooltipObjectRecordArrived(0, nullptr, user, 1), 0);

  s_tooltipSpellId = 7;
  // No items are awaited, so the arrival below has nothing to finish even though its requester
  // matches spell 7.
  s_pendingSpellItems = 0;
  const uint64_t requester = TooltipSpellPseudoGUID(7);
  EXPECT_EQ(TooltipSpellItemArrived(0, &requester, 7, 1), 0);
  EXPECT_EQ(TooltipGameTooltipItemArrived(0, nullptr, 0, 1), 0);
}
