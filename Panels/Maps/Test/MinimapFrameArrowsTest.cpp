// The minimap's arrows over the melee tests' object manager: a party member beyond
// four fifths of the radius on the rim, the three distant points with their levels
// and animations, the names under the mouse and the player's arrow turning, all
// with model files that are not there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Base/Status.h"
#include "CSimpleFontString.h"
#include "CSimpleModel.h"
#include "CSimpleTop.h"
#include "MapFramesInstall.h"
#include "MapFramesTestJoins.h"
#include "MeleeTestSupport.h"
#include "MinimapFrame.h"
#include "MinimapFrameBlips.h"
#include "MinimapFrameInternal.h"
#include "MinimapInternal.h"
#include "MinimapPOI.h"
#include "MinimapParty.h"
#include "MinimapPartyDouble.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SimpleInputEvents.h"
#include "XMLTree.h"

namespace {

const uint64_t kMember = 0x0000000000000011ull;
const char kLayout[] = "<Minimap minimapArrowModel=\"Missing\\Arrow.mdx\" minimapPlayerModel=\"Missing\\Player.mdx\"/>";

// Where the member stands: a fraction of the radius along an angle from north.
float s_fraction = 0.0f;
float s_angle = 0.0f;

const PARTYMEMBERTABLE kTable = {
    [](uint32_t index) { return index == 0 ? kMember : uint64_t(0); },
    [](uint64_t, PARTYMEMBERSTATE*) { return false; },
};
const MINIMAPPARTYDOUBLE kCalls = {
    [] { return true; },
    [] { return uint64_t(0); },
    [](uint64_t guid, NQuorrel::C3Vector* at) {
      const float d = s_fraction * MinimapGetVisRadius();
      *at = {d * std::cos(s_angle), d * std::sin(s_angle), 1.0f};
      return guid == kMember;
    },
    [](uint64_t, bool) { return "Ally"; },
    [] { return int32_t(0); },
};

class MinimapArrowsTest : public meleetest::MeleeWorld {
protected:
  void SetUp() override {
    MeleeWorld::SetUp();
    AddActivePlayer();
    m_top = new CSimpleTop;
    MapFramesTestInstall();
    m_frame = new CGMinimapFrame(nullptr);
    m_frame->SetWidth(0.108f);
    m_frame->SetHeight(0.108f);
    m_frame->SetPointAbsolute(FRAMEPOINT_BOTTOMLEFT, 0.1f, 0.1f, true);
    m_frame->Show();
    XMLTree* tree = XMLTree_Parse(kLayout, uint32_t(std::strlen(kLayout)));
    ASSERT_NE(tree, nullptr);
    CStatus status;
    m_frame->PostLoadXML(tree->GetRoot(), &status);
    XMLTree_Free(tree);
    // The layout's tooltip, given by hand (the frame finds none by name here).
    m_tooltip = new CSimpleFrame(nullptr);
    m_tooltip->m_shown = 0;
    m_frame->m_tooltip = m_tooltip;
    m_frame->m_tooltipText = new CSimpleFontString(m_tooltip, DRAWLAYER_ARTWORK, true);
    CSimpleTop::LayoutUntilSettled();
    MinimapFrameEnterWorld();
    g_minimap.indoors = 0;
    g_minimap.continent = 0;
    g_minimap.lastPosition = {0.0f, 0.0f, 1.0f};
    MinimapSetPartyMemberTable(&kTable);
    MinimapPartyDoubleSet(&kCalls);
    s_fraction = 0.0f;
    s_angle = 0.0f;
  }
  void TearDown() override {
    MinimapFrameLeaveWorld();
    MinimapPartyDoubleSet(nullptr);
    MinimapSetPartyMemberTable(nullptr);
    delete m_frame;
    delete m_tooltip;
    MapFramesRemove();
    delete m_top;
    MeleeWorld::TearDown();
  }
  // The model's place from its frame's lower-left corner.
  static NQuorrel::C2Vector Corner(CSimpleModel* arrow) {
    return NQuorrel::C2Vector(arrow->m_position.x + arrow->GetWidth() * 0.5f,
                              arrow->m_position.y + arrow->GetHeight() * 0.5f);
  }
  // The middle of an arrow's hover box, in frame units.
  NQuorrel::C2Vector HoverPoint(CSimpleModel* arrow) const {
    NQuorrel::CRect rect;
    EXPECT_TRUE(m_frame->GetRect(&rect));
    const NQuorrel::C2Vector at = Corner(arrow);
    const float s = m_frame->m_layoutScale;
    return NQuorrel::C2Vector(rect.minx + at.x * s + 0.0075f, rect.miny + at.y * s + 0.0085f);
  }
  std::string TooltipText() const {
    const char* text = m_frame->m_tooltipText->GetText();
    return m_tooltip->m_shown && text ? text : "<hidden>";
  }

  CSimpleTop* m_top = nullptr;
  CGMinimapFrame* m_frame = nullptr;
  CSimpleFrame* m_tooltip = nullptr;
};

TEST_F(MinimapArrowsTest, ArrowFramesExistWithoutTheirModels) {
  for (CSimpleModel* arrow : m_frame->m_partyArrows) {
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->m_model, nullptr);
    EXPECT_FALSE(arrow->m_shown);
    EXPECT_FLOAT_EQ(arrow->GetWidth(), 0.1f);
    EXPECT_FLOAT_EQ(arrow->m_scale, 0.4f);
    EXPECT_EQ(arrow->m_level, m_frame->m_level + 2);
  }
  for (CSimpleModel* arrow : m_frame->m_distantArrows) {
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->m_shown);
  }
  ASSERT_NE(m_frame->m_playerArrow, nullptr);
  EXPECT_EQ(m_frame->m_playerArrow->m_model, nullptr);
  EXPECT_EQ(m_frame->m_arrowLevel, m_frame->m_level + 3);
  // A paint's arrow step and an update run without any model.
  m_frame->UpdateArrows();
  m_frame->RunOnUpdate(0.0f);
}

TEST_F(MinimapArrowsTest, AMemberBeyondFourFifthsGetsARimArrowPointingAtIt) {
  s_angle = 0.6f;  // north-west of the player
  s_fraction = 0.79f;
  m_frame->UpdateArrows();
  EXPECT_FALSE(m_frame->m_partyArrows[0]->m_shown);

  s_fraction = 0.81f;
  m_frame->UpdateArrows();
  CSimpleModel* arrow = m_frame->m_partyArrows[0];
  ASSERT_TRUE(arrow->m_shown);
  for (uint32_t i = 1; i < MINIMAP_PARTY_ARROWS; ++i) EXPECT_FALSE(m_frame->m_partyArrows[i]->m_shown) << i;
  const float a = g_minimapFrame.party[0].direction;
  EXPECT_NEAR(a, 0.6f, 1e-5);
  const NQuorrel::C2Vector at = Corner(arrow);
  EXPECT_NEAR(at.x, 0.048f - 0.0456f * std::sin(a), 1e-6);
  EXPECT_NEAR(at.y, 0.048f + 0.0456f * std::cos(a), 1e-6);
  EXPECT_FLOAT_EQ(arrow->m_facing, a);
  // Up and to the left of the middle: north is up, west left.
  EXPECT_LT(at.x, 0.048f);
  EXPECT_GT(at.y, 0.048f);

  // Back inside: the arrow goes.
  s_fraction = 0.5f;
  m_frame->UpdateArrows();
  EXPECT_FALSE(arrow->m_shown);
}

TEST_F(MinimapArrowsTest, DistantPointsTakeTheFirstThreeArrowsLevelledByTheirOffset) {
  MinimapSetQuestPOI(300.0f, 0.0f, 0, "Quest");
  MinimapSetPOI(CUSTOMPOI_GOSSIP, 0, 0.0f, 400.0f, 1, 0, "Gossip");
  MinimapSetCorpsePOI(-5000.0f, 0.0f);
  m_frame->UpdateArrows();
  const struct {
    int32_t offset;
    float angle;
  } expected[] = {{0, 0.0f}, {1, 1.5707964f}, {2, 3.1415927f}};
  for (uint32_t i = 0; i < MINIMAP_DISTANT_ARROWS; ++i) {
    CSimpleModel* arrow = m_frame->m_distantArrows[i];
    EXPECT_TRUE(arrow->m_shown) << i;
    EXPECT_EQ(arrow->m_level, m_frame->m_arrowLevel + expected[i].offset) << i;
    EXPECT_NEAR(arrow->m_facing, expected[i].angle, 1e-5) << i;
    const NQuorrel::C2Vector at = MinimapArrowPosition(expected[i].angle);
    EXPECT_NEAR(Corner(arrow).x, at.x, 1e-6) << i;
    EXPECT_NEAR(Corner(arrow).y, at.y, 1e-6) << i;
  }

  // Indoors only the gossip point and the corpse keep their arrows.
  g_minimapFrame.indoor.indoors = 1;
  MinimapSetQuestPOI(310.0f, 0.0f, 0, "Quest");
  m_frame->UpdateArrows();
  EXPECT_FALSE(m_frame->m_distantArrows[0]->m_shown);
  EXPECT_TRUE(m_frame->m_distantArrows[1]->m_shown);
  EXPECT_TRUE(m_frame->m_distantArrows[2]->m_shown);

  // Leaving the world clears them; a new stay starts from no points.
  MinimapFrameLeaveWorld();
  MinimapFrameEnterWorld();
  m_frame->UpdateArrows();
  m_frame->UpdateArrows();
}

TEST_F(MinimapArrowsTest, TheAnimationFollowsTheLevelOffset) {
  const struct {
    int32_t offset;
    uint32_t animation;
  } cases[] = {{2, 1}, {1, 2}, {0, 2}, {-1, 2}, {-2, 3}};
  for (const auto& c : cases) EXPECT_EQ(MinimapArrowAnimation(c.offset), c.animation) << c.offset;
}

TEST_F(MinimapArrowsTest, TheHoverBoxOfAnArrowNamesItsMember) {
  s_angle = 2.0f;
  s_fraction = 0.9f;
  m_frame->UpdateArrows();
  ASSERT_TRUE(m_frame->m_partyArrows[0]->m_shown);
  const NQuorrel::C2Vector at = HoverPoint(m_frame->m_partyArrows[0]);
  EXPECT_TRUE(MinimapFrameHover(m_frame, at.x, at.y));
  EXPECT_EQ(TooltipText(), "Ally");
  EXPECT_EQ(g_minimapFrame.hoveredParty, 0);
  EXPECT_FALSE(g_minimapFrame.tooltipHeld);

  // Just outside the box nothing is named.
  m_frame->HideTooltip();
  EXPECT_FALSE(MinimapFrameHover(m_frame, at.x + 0.008f, at.y));
  EXPECT_FALSE(MinimapFrameHover(m_frame, at.x, at.y - 0.0081f));

  // The hovered arrow hides with its member back in view, and takes the tooltip.
  EXPECT_TRUE(MinimapFrameHover(m_frame, at.x, at.y));
  s_fraction = 0.5f;
  m_frame->UpdateArrows();
  EXPECT_EQ(TooltipText(), "<hidden>");
  EXPECT_EQ(g_minimapFrame.hoveredParty, -1);
}

TEST_F(MinimapArrowsTest, ADistantArrowAboveAPartyArrowWinsTheHover) {
  s_angle = 0.0f;
  s_fraction = 0.9f;
  MinimapSetQuestPOI(300.0f, 0.0f, 0, "Quest");
  m_frame->UpdateArrows();
  ASSERT_TRUE(m_frame->m_partyArrows[0]->m_shown);
  ASSERT_TRUE(m_frame->m_distantArrows[0]->m_shown);
  const NQuorrel::C2Vector at = HoverPoint(m_frame->m_partyArrows[0]);
  EXPECT_TRUE(MinimapFrameHover(m_frame, at.x, at.y));
  EXPECT_EQ(TooltipText(), "Quest");
  EXPECT_EQ(g_minimapFrame.hoveredDistant, 0);
  EXPECT_EQ(g_minimapFrame.hoveredParty, -1);
}

TEST_F(MinimapArrowsTest, ThePlayerArrowTurnsWithThePlayer) {
  EXPECT_FLOAT_EQ(m_frame->m_lastFacing, -10000.0f);
  CGObject_C* player = ClntObjMgrObjectPtr(meleetest::kPlayer, __FILE__, __LINE__);
  ASSERT_NE(player, nullptr);
  static_cast<CGUnit_C*>(player)->m_move.m_facing = 1.25f;
  const float facing = player->GetFacing();
  EXPECT_NEAR(facing, 1.25f, 1e-6);
  m_frame->RunOnUpdate(0.0f);
  EXPECT_FLOAT_EQ(m_frame->m_lastFacing, facing);
  EXPECT_FLOAT_EQ(m_frame->m_playerArrow->m_facing, facing);
}

}  // namespace
