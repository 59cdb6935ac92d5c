// The taxi map: opening on the server's node list, the nodes shown and their map
// positions, slots, types and costs, the flight request and its refusals, the
// texture coordinates of the shown square and closing.
#include <gtest/gtest.h>

#include <string>

#include "GameUIModules.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "PlayerPanelHooks.h"
#include "TaxiMapFrame.h"
#include "WorldTaxiMapTestSupport.h"

namespace {

const uint64_t kFlightMaster = meleetest::kWolf;
const uint64_t kOtherMaster = meleetest::kBoar;
const uint64_t kAll = 0x1F;  // nodes 1-5

class TaxiMapFrameTest : public MapsTest {
protected:
  void SetUp() override {
    MapsTest::SetUp();
    AddUnit(kFlightMaster, 3, 2);
    MapEvents();
    TakeSent();
  }
  static std::string Rounded(const std::string& text) {
    if (text == "nil" || text == "<error>" || text.empty() || !(isdigit(text[0]) || text[0] == '-')) return text;
    char buf[32];
    snprintf(buf, sizeof(buf), "%.4f", std::stod(text));
    return buf;
  }
  std::string All(const std::string& call, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += (i > 1 ? "," : "") + Rounded(Value(call, i));
    return out;
  }
  static std::vector<uint8_t> Activate(uint64_t master, uint32_t from, uint32_t to) {
    std::vector<uint8_t> b;
    auto put = [&b](uint64_t v, int n) {
      for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    put(CMSG_ACTIVATETAXI, 4);
    put(master, 8);
    put(from, 4);
    put(to, 4);
    return b;
  }
};

TEST_F(TaxiMapFrameTest, OpensOncePerFlightMaster) {
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  ASSERT_TRUE(panels.taxiMapOpen && panels.taxiMapClose);
  panels.taxiMapOpen(0, 1, 0x5, 0);
  EXPECT_EQ(MapEvents(), "");
  panels.taxiMapOpen(kFlightMaster, 1, 0x5, 0);
  panels.taxiMapOpen(kFlightMaster, 1, 0x5, 0);
  panels.taxiMapOpen(kFlightMaster, 2, 0x5, 0);
  EXPECT_EQ(MapEvents(), "TAXIMAP_OPENED;");
  EXPECT_EQ(NpcInteractionGetGuid(), kFlightMaster);
  // Another flight master closes the first map.
  panels.taxiMapOpen(kOtherMaster, 2, 0x2, 0);
  EXPECT_EQ(MapEvents(), "TAXIMAP_CLOSED;TAXIMAP_OPENED;");
  // The interaction's end closes it once.
  NpcInteractionEnd();
  panels.taxiMapClose();
  EXPECT_EQ(MapEvents(), "TAXIMAP_CLOSED;");
  EXPECT_EQ(TaxiMapFrameGetFlightMaster(), 0u);
}

TEST_F(TaxiMapFrameTest, NodesOfTheContinentOnTheWorldOnly) {
  // Gamma lies on map 1, Far off the world, Delta at Alpha's spot; node 6 has no record.
  TaxiMapOpen(kFlightMaster, 1, 0x23, 0x2);
  EXPECT_EQ(MapEvents(), "TAXIMAP_OPENED;");
  EXPECT_EQ(Value("NumTaxiNodes()"), "2");
  EXPECT_EQ(Value("TaxiNodeName(1)"), "Alpha");
  EXPECT_EQ(Value("TaxiNodeName(2)"), "Beta");
  // The box x 100..1100, y -800..200 padded by a tenth is a square of 1200.
  EXPECT_FLOAT_EQ(s_setupRect.minX, 0.0f);
  EXPECT_FLOAT_EQ(s_setupRect.maxX, 1200.0f);
  EXPECT_FLOAT_EQ(s_setupRect.minY, -900.0f);
  EXPECT_FLOAT_EQ(s_setupRect.maxY, 300.0f);
  EXPECT_EQ(All("TaxiNodePosition(1)", 2), "0.0833,0.0833");
  EXPECT_EQ(All("TaxiNodePosition(2)", 2), "0.9167,0.9167");
  EXPECT_EQ(All("TaxiGetTexCoords()", 4), "0.4912,0.5264,0.4648,0.5000");
  EXPECT_EQ(Value("TaxiNodeGetType(1)"), "CURRENT");
  EXPECT_EQ(Value("TaxiNodeGetType(2)"), "DISTANT");
  EXPECT_EQ(Value("TaxiNodeCost(2)"), "102");
}

TEST_F(TaxiMapFrameTest, SlotsOutsideTheListAndUsage) {
  TaxiMapOpen(kFlightMaster, 1, 0x3, 0x3);
  for (const char* call :
       {"TaxiNodeName(3)", "TaxiNodeName(0)", "TaxiNodePosition(3)", "TaxiNodeCost(3)", "TaxiNodeGetType(3)"})
    EXPECT_NE(Error(call).find("Invalid taxi node slot"), std::string::npos) << call;
  struct Usage {
    const char* call;
    const char* text;
  } usages[] = {{"TaxiNodeName()", "Usage: TaxiNodeName(slot)"},
                {"TaxiNodeCost('a')", "Usage: TaxiNodeCost(slot)"},
                {"TakeTaxiNode()", "Usage: TakeTaxiNode(slot)"},
                {"TaxiNodePosition()", "Usage: TaxiNodePosition(slot)"},
                {"TaxiNodeGetType()", "Usage: TaxiNodeGetType(slot)"}};
  for (const Usage& u : usages) EXPECT_NE(Error(u.call).find(u.text), std::string::npos) << u.call;
  Run("CloseTaxiMap()");
  EXPECT_EQ(MapEvents(), "TAXIMAP_OPENED;TAXIMAP_CLOSED;");
  EXPECT_EQ(Value("NumTaxiNodes()"), "0");
  EXPECT_NE(Error("TaxiNodeName(1)").find("Invalid taxi node slot"), std::string::npos);
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
}

TEST_F(TaxiMapFrameTest, TakeTaxiNodeSendsOrRefuses) {
  // The error texts name themselves.
  for (const char* key : {"ERR_TAXISAMENODE", "ERR_TAXINOSUCHPATH", "ERR_TAXIPLAYERALREADYMOUNTED"})
    Run(std::string(key) + " = '" + key + "'");
  TaxiMapOpen(kFlightMaster, 1, 0x3, 0x3);
  MapEvents();
  Run("TakeTaxiNode(2)");
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{Activate(kFlightMaster, 1, 2)}));
  EXPECT_EQ(MapEvents(), "");  // open until the reply
  Run("TakeTaxiNode(1)");
  EXPECT_EQ(MapEvents(), "UI_ERROR_MESSAGE:ERR_TAXISAMENODE;");
  s_pathExists = false;
  Run("TakeTaxiNode(2)");
  EXPECT_EQ(MapEvents(), "UI_INFO_MESSAGE:ERR_TAXINOSUCHPATH;");
  Run("TakeTaxiNode(3) TakeTaxiNode(0)");  // ignored
  s_pathExists = true;
  m_player->m_obj[UNIT_FIELD_MOUNTDISPLAYID] = 1;
  Run("TakeTaxiNode(2) TakeTaxiNode(1)");
  EXPECT_EQ(MapEvents(),
            "UI_ERROR_MESSAGE:ERR_TAXIPLAYERALREADYMOUNTED;UI_ERROR_MESSAGE:ERR_TAXIPLAYERALREADYMOUNTED;");
  EXPECT_TRUE(TakeSent().empty());
  m_player->m_obj[UNIT_FIELD_MOUNTDISPLAYID] = 0;
}

TEST_F(TaxiMapFrameTest, FailuresLeaveTheMapEmpty) {
  // No record of the current node: opened and closed again.
  TaxiMapOpen(kFlightMaster, 6, kAll, kAll);
  EXPECT_EQ(MapEvents(), "TAXIMAP_CLOSED;");
  EXPECT_EQ(TaxiMapFrameGetFlightMaster(), 0u);
  // A picture that cannot be prepared: no nodes, no event, the interaction stays.
  s_setupResult = 0;
  TaxiMapOpen(kFlightMaster, 1, 0x3, 0);
  EXPECT_EQ(MapEvents(), "");
  EXPECT_EQ(Value("NumTaxiNodes()"), "0");
  EXPECT_EQ(All("TaxiGetTexCoords()", 4), "0.0000,1.0000,0.0000,1.0000");
  EXPECT_EQ(NpcInteractionGetGuid(), kFlightMaster);
  // Leaving the world closes it.
  GameUIModule(GAMEUIMODULE_TAXI_MAP).leaveWorld();
  EXPECT_EQ(MapEvents(), "TAXIMAP_CLOSED;");
}

TEST_F(TaxiMapFrameTest, ABoxOfNoSizeShowsOneTile) {
  // Alpha and Delta stand at one spot: one terrain tile around it, the nodes in its middle.
  TaxiMapOpen(kFlightMaster, 1, 0x11, 0);
  EXPECT_EQ(Value("NumTaxiNodes()"), "2");
  EXPECT_NEAR(s_setupRect.maxX - s_setupRect.minX, 533.333f, 0.01f);
  EXPECT_NEAR(s_setupRect.maxY - s_setupRect.minY, 533.333f, 0.01f);
  EXPECT_EQ(All("TaxiNodePosition(1)", 2), "0.5000,0.5000");
  EXPECT_EQ(All("TaxiNodePosition(2)", 2), "0.5000,0.5000");
}

TEST_F(TaxiMapFrameTest, TheHubsInteractionEndClosesTheMap) {
  TaxiMapOpen(kFlightMaster, 1, 0x3, 0x3);
  MapEvents();
  GameUIModulesCloseNpcWindow(kFlightMaster);
  EXPECT_EQ(MapEvents(), "TAXIMAP_CLOSED;");
  // The player's reply of success closes it as well.
  TaxiMapOpen(kFlightMaster, 1, 0x3, 0x3);
  MapEvents();
  PlayerPanelHooks().taxiMapClose();
  EXPECT_EQ(MapEvents(), "TAXIMAP_CLOSED;");
}

}  // namespace
