// The minimap frame over the melee tests' object manager: its zoom and radii, the
// terrain's tint and pieces, pings alone and in a party, the blip sorting at the
// radius's edge, the player's own tracking, and the party's dots and rim arrows
// with the pet's name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Base/CDataStore.h"
#include "CSimpleTop.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "GameUIParty.h"
#include "GameUIScriptModules.h"
#include "MapFramesInstall.h"
#include "MapFramesTestJoins.h"
#include "MeleeTestSupport.h"
#include "MinimapFrame.h"
#include "MinimapFrameBlips.h"
#include "MinimapFrameInternal.h"
#include "MinimapInternal.h"
#include "MinimapParty.h"
#include "MinimapPartyDouble.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerDispatch.h"
#include "UpdateBuilder.h"

namespace {

using meleetest::kPlayer;

// No unit is added under this guid, so the tests supply the member's place through a ping or the
// party double.
const uint64_t kMember = 0x0000000000000011ull;

class MinimapFrameTest : public meleetest::MeleeWorld {
protected:
  // The player exists before the frame, and the script methods before the frame's script object,
  // which the tests call as Minimap.
  void SetUp() override {
    MeleeWorld::SetUp();
    AddActivePlayer();
    m_top = new CSimpleTop;
    MapFramesTestInstall();
    GameUIScriptModule(GAMEUISCRIPT_MINIMAP_METHODS).registerFunctions();
    m_frame = new CGMinimapFrame(nullptr);
    m_frame->RegisterScriptObject("Minimap");
    MinimapFrameEnterWorld();
    // g_minimap is global and may hold what an earlier test left. Outdoors at the origin, a world
    // coordinate is also the offset from the player.
    g_minimap.indoors = 0;
    g_minimap.lastPosition = {0.0f, 0.0f, 1.0f};
    // Drops the events of the set-up, since tests compare the whole event string.
    m_events.Take();
  }
  void TearDown() override {
    MinimapFrameLeaveWorld();
    MinimapPartyDoubleSet(nullptr);
    // Both tables are pointers into a test's statics, so they are cleared for every test, and the
    // party is then told that its members changed.
    MinimapSetPartyMemberTable(nullptr);
    PartyMembersChanged();
    // The script object goes while its frame still exists, and the methods after both.
    m_frame->UnregisterScriptObject("Minimap");
    delete m_frame;
    GameUIScriptModule(GAMEUISCRIPT_MINIMAP_METHODS).unregisterFunctions();
    MapFramesRemove();
    delete m_top;
    MeleeWorld::TearDown();
  }
  // The inner parentheses cut a call with several results down to its first. "<error>" means the
  // call failed, while "nil" is a result, so the two can be told apart.
  std::string Value(const std::string& call) {
    if (!Run("probe = tostring((" + call + "))")) return "<error>";
    const char* text = nullptr;
    return FrameScript_GetGlobalString("probe", &text) && text ? text : "nil";
  }
  // The zeroed building and group ids place the viewer outdoors.
  static MINIMAPBLIPCONTEXT Context(float radius) {
    MINIMAPBLIPCONTEXT c = {};
    c.player = kPlayer;
    c.position = {0.0f, 0.0f, 1.0f};
    c.radius = radius;
    c.scale = 1.0f;
    return c;
  }
  // A living, tracked unit x units north of the origin, which makes a blip as it stands. Tests
  // change single fields to see which rule then drops or moves it.
  static MINIMAPBLIPOBJECT Creature(float x) {
    MINIMAPBLIPOBJECT o = {};
    o.guid = 0xF130000000000400ull;
    o.typeMask = TYPEMASK_UNIT;
    o.position = {x, 0.0f, 1.0f};
    o.health = 10;
    o.trackedUnit = true;
    return o;
  }
  // Hands the body to the player's message handler as a received ping. The store must be finalized
  // before it can be read.
  static void Receive(const testupdate::Bytes& body) {
    CDataStore msg;
    if (!body.b.empty()) msg.PutData(body.b.data(), uint32_t(body.b.size()));
    msg.Finalize();
    PlayerOnMessage(nullptr, MSG_MINIMAP_PING, 0, &msg);
  }
  static uint32_t Count(uint32_t kind) { return MinimapFrameBlipList(kind).Count(); }

  CSimpleTop* m_top = nullptr;
  CGMinimapFrame* m_frame = nullptr;
};

TEST_F(MinimapFrameTest, ZoomLevelsGiveTheOutdoorAndIndoorRadii) {
  // Outdoors each level takes 33.33333 off the radius. The indoor steps are uneven: 30, 30, 30, 20
  // and 15.
  const float outdoor[6] = {233.33333f, 200.0f, 166.66667f, 133.33333f, 100.0f, 66.666664f};
  const float indoor[6] = {150.0f, 120.0f, 90.0f, 60.0f, 40.0f, 25.0f};
  for (uint32_t inside = 0; inside < 2; ++inside) {
    // Set before SetZoom, so that the level and the radius read back belong to the same mode.
    g_minimap.indoors = uint8_t(inside);
    for (int level = 0; level < 6; ++level) {
      ASSERT_TRUE(Run("Minimap:SetZoom(" + std::to_string(level) + ")"));
      EXPECT_EQ(Value("Minimap:GetZoom()"), std::to_string(level));
      EXPECT_NEAR(MinimapFrameRadius(), inside ? indoor[level] : outdoor[level], 0.01f) << inside << " " << level;
    }
  }
}

TEST_F(MinimapFrameTest, SetZoomTruncatesAndClampsAndChecksItsArgument) {
  EXPECT_EQ(Value("Minimap:GetZoomLevels()"), "6");
  // The level is truncated and then limited from above. -1 ends at 5 and not at 0, as it would
  // when taken as a huge unsigned number. 2.9 stands last because the check after the bad argument
  // expects its 2.
  const struct {
    const char* level;
    const char* zoom;
  } cases[] = {{"7", "5"}, {"1", "1"}, {"-1", "5"}, {"2.9", "2"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(std::string("Minimap:SetZoom(") + c.level + ")"));
    EXPECT_EQ(Value("Minimap:GetZoom()"), c.zoom) << c.level;
  }
  // Collects the script errors in a global, so that the usage text can be searched.
  ASSERT_TRUE(Run("errors = '' function _ERRORMESSAGE(m) errors = errors .. m end"));
  EXPECT_FALSE(Run("Minimap:SetZoom('near')"));
  EXPECT_NE(Value("errors").find("Usage: SetZoom(level)"), std::string::npos) << Value("errors");
  // The refused call left the zoom where the last case put it.
  EXPECT_EQ(Value("Minimap:GetZoom()"), "2");
}

TEST_F(MinimapFrameTest, TintLiftsTheSecondColourAndMixesItIntoTheFirst) {
  using NQuorrel::CImVector;
  // The numbers fit a quarter of the first colour plus three quarters of the second, once 0 is
  // lifted to about 95 and 255 is kept. For 50 and 255 that is 12.5 + 191.25 = 203.75, cut to 203.
  // The colours' own alpha is 0 here, and the result takes the third argument.
  const struct {
    CImVector first, second, tint;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {71, 71, 71, 200}},
      {{0, 0, 0, 0}, {255, 255, 255, 0}, {191, 191, 191, 200}},
      {{100, 50, 200, 0}, {255, 255, 255, 0}, {216, 203, 241, 200}},
      {{255, 255, 255, 0}, {0, 0, 0, 0}, {135, 135, 135, 200}},
  };
  for (const auto& c : cases) {
    const CImVector t = MinimapFrameTint(c.first, c.second, 200);
    EXPECT_EQ(t.r, c.tint.r);
    EXPECT_EQ(t.g, c.tint.g);
    EXPECT_EQ(t.b, c.tint.b);
    EXPECT_EQ(t.a, 200);
  }
}

TEST_F(MinimapFrameTest, WorldToFramePutsNorthUpWestLeftAndTheRadiusOnTheRim) {
  // Half the frame's width of 0.108, the distance from the centre to the rim at scale 1. Results
  // count from the frame's lower left corner.
  const float k = 0.054f;
  NQuorrel::C2Vector at = MinimapWorldToFrame(100.0f, 0.0f, 0.0f, 0.0f, 100.0f, 1.0f);
  EXPECT_FLOAT_EQ(at.x, k);
  EXPECT_FLOAT_EQ(at.y, 2.0f * k);
  // 50 west of the player with radius 50 is the left rim, so x is 0. At scale 2 the centre moves
  // to 2k, which is the y expected.
  at = MinimapWorldToFrame(10.0f, 60.0f, 10.0f, 10.0f, 50.0f, 2.0f);
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  EXPECT_FLOAT_EQ(at.y, 2.0f * k);
}

TEST_F(MinimapFrameTest, OutdoorPiecesCoverTheCircleAndAMapEdgeIsCut) {
  MINIMAPPIECE pieces[4];
  // The block is two tiles by two, each 0.5 wide. Around 0.5 the circle reaches from 0.4 to 0.6
  // and touches all four, while around 0.25 it reaches from 0.15 to 0.35 and stays in one.
  EXPECT_EQ(MinimapFrameRebuildQuads({0.5f, 0.5f}, 0.1f, 1.0f, pieces), 4u);    // a tile corner
  EXPECT_EQ(MinimapFrameRebuildQuads({0.25f, 0.25f}, 0.1f, 1.0f, pieces), 1u);  // a tile's middle
  EXPECT_TRUE(pieces[0].valid);
  // The whole circle on quadrant 0: the square D x D, the tile's middle fifth.
  EXPECT_NEAR(pieces[0].positions[0].x, 0.0f, 1e-6);
  EXPECT_NEAR(pieces[0].positions[0].y, 0.0f, 1e-6);
  EXPECT_NEAR(pieces[0].positions[3].x, 0.108f, 1e-6);
  EXPECT_NEAR(pieces[0].positions[3].y, 0.108f, 1e-6);
  // Within a tile of 0.5, the left edge is 0.15 / 0.5 = 0.3 and the bottom 0.35 / 0.5 = 0.7.
  // Texture rows count downwards, so the bottom has the larger value.
  EXPECT_NEAR(pieces[0].terrain[0].x, 0.3f, 1e-6);
  EXPECT_NEAR(pieces[0].terrain[0].y, 0.7f, 1e-6);
  EXPECT_NEAR(pieces[0].mask[3].x, 1.0f, 1e-6);
  EXPECT_NEAR(pieces[0].mask[3].y, 0.0f, 1e-6);
  // Centre 0.05 from the block's left edge: the left half of the circle is cut off.
  EXPECT_EQ(MinimapFrameRebuildQuads({0.05f, 0.5f}, 0.1f, 1.0f, pieces), 2u);
  // The pieces keep their quadrant's index when others are missing, so callers must test valid and
  // not rely on the count alone.
  EXPECT_TRUE(pieces[0].valid && pieces[3].valid);
  // The circle would start at 0.05 - 0.1 = -0.05 and is cut at 0. That is a quarter of its
  // diameter of 0.2, so the mask starts at 0.25 and the square at 0.25 * 0.108 = 0.027.
  EXPECT_NEAR(pieces[0].positions[0].x, 0.054f * 0.5f, 1e-6);
  EXPECT_NEAR(pieces[0].mask[0].x, 0.25f, 1e-6);
  // A negative radius yields no piece.
  EXPECT_EQ(MinimapFrameRebuildQuads({0.5f, 0.5f}, -0.1f, 1.0f, pieces), 0u);
}

TEST_F(MinimapFrameTest, APingAloneFiresAtOnceForThePlayer) {
  ASSERT_TRUE(Run("Minimap:PingLocation()"));
  EXPECT_EQ(m_events.Take(), "MINIMAP_PING:player,0,0;");
  EXPECT_TRUE(m_uiSent.empty());
  EXPECT_EQ(Value("Minimap:GetPingPosition()"), "0");
  MinimapFrameAddPing(kPlayer, 100.0f, 50.0f);
  // Read from the frame and not written as a number, because it depends on the zoom in force.
  const float diameter = 2.0f * MinimapFrameRadius();
  EXPECT_TRUE(Run("x, y = Minimap:GetPingPosition()"));
  // World y grows to the west and the frame's x to the right, hence the minus sign. Positions are
  // fractions of the diameter from the centre, so the rim is at 0.5.
  EXPECT_NEAR(std::stod(Value("x")), -50.0 / diameter, 1e-5);
  EXPECT_NEAR(std::stod(Value("y")), 100.0 / diameter, 1e-5);
}

TEST_F(MinimapFrameTest, APingAtAnOffsetMovesFromThePlayerAndABadOneStaysOnIt) {
  // An offset is measured on the frame, which needs a size, a place and a settled layout first.
  m_frame->SetWidth(0.108f);
  m_frame->SetHeight(0.108f);
  m_frame->SetPointAbsolute(FRAMEPOINT_BOTTOMLEFT, 0.1f, 0.1f, true);
  CSimpleTop::LayoutUntilSettled();
  m_events.Take();
  ASSERT_TRUE(Run("Minimap:PingLocation(0, 20)"));
  const std::string up = m_events.Take();
  EXPECT_EQ(up.rfind("MINIMAP_PING:player,0,", 0), 0u) << up;
  EXPECT_EQ(up.find(",0;"), std::string::npos) << up;  // north of the player
  // In Lua these are infinity and not-a-number. Both fall back to the player's own place.
  ASSERT_TRUE(Run("Minimap:PingLocation(1/0, 0/0)"));
  EXPECT_EQ(m_events.Take(), "MINIMAP_PING:player,0,0;");
}

TEST_F(MinimapFrameTest, InAPartyThePingGoesToTheServerAndComesBackAsTheMembers) {
  PartyAddMember(kMember, true);
  ASSERT_TRUE(Run("Minimap:PingLocation()"));
  // In a party nothing is shown on sending; the event waits for the server's echo.
  EXPECT_EQ(m_events.Take().find("MINIMAP_PING"), std::string::npos);
  ASSERT_EQ(m_uiSent.size(), 1u);
  const std::vector<uint8_t>& sent = m_uiSent[0];
  // Four bytes of opcode, then the two world coordinates as floats, x at byte 4 and y at byte 8.
  ASSERT_EQ(sent.size(), 12u);
  EXPECT_EQ(sent[0] | sent[1] << 8, int(MSG_MINIMAP_PING));
  float x = 1.0f, y = 1.0f;
  std::memcpy(&x, &sent[4], 4);
  std::memcpy(&y, &sent[8], 4);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);

  // The echo of the member's ping, through the player's handler; a cut one is dropped.
  testupdate::Bytes echo;
  // Two radii east is one whole diameter, so the event carries x = 1, and a ping beyond the rim is
  // still reported.
  echo.u64(kMember).f32(0.0f).f32(-2.0f * MinimapFrameRadius());
  Receive(echo);
  EXPECT_EQ(m_events.Take(), "MINIMAP_PING:party1,1,0;");
  // The body ends after x, 12 bytes where 16 are needed, and must not raise an event with a
  // made-up y.
  Receive(testupdate::Bytes().u64(kMember).f32(1.0f));
  EXPECT_EQ(m_events.Take().find("MINIMAP_PING"), std::string::npos);
}

TEST_F(MinimapFrameTest, BlipsAreCollectedUpToExactlyTheRadiusByKind) {
  const MINIMAPBLIPCONTEXT context = Context(100.0f);
  MinimapFrameCollectBlip(Creature(100.0f), context);
  // The limit itself counts as inside, and a hundredth beyond it does not.
  MinimapFrameCollectBlip(Creature(100.01f), context);
  ASSERT_EQ(Count(MINIMAPBLIP_TRACKED), 1u);
  EXPECT_NEAR(MinimapFrameBlipList(MINIMAPBLIP_TRACKED)[0].y, 0.108f, 1e-6);  // on the rim, north

  // Collecting adds to the lists, so the first part's blip has to go before the next counts.
  MinimapFrameClearBlips();
  MINIMAPBLIPOBJECT pet = Creature(10.0f);
  pet.trackedUnit = false;
  pet.summonedBy = kPlayer;
  pet.health = 0;  // the player's own are shown whatever their state
  // Not tracked, so the quest status alone brings it onto the map.
  MINIMAPBLIPOBJECT giver = Creature(10.0f);
  giver.trackedUnit = false;
  giver.questGiverStatus = 5;
  MINIMAPBLIPOBJECT dead = Creature(10.0f);
  dead.health = 0;
  MINIMAPBLIPOBJECT flagged = Creature(10.0f);
  flagged.bytes1 = 0x04000000;
  MINIMAPBLIPOBJECT untracked = Creature(10.0f);
  untracked.trackedUnit = false;
  // Keeps the tracked flag from Creature, and still makes no blip: the collector leaves party
  // members to the party's own refresh.
  MINIMAPBLIPOBJECT member = Creature(10.0f);
  member.typeMask = TYPEMASK_PLAYER;
  member.partyOrSelf = true;
  MINIMAPBLIPOBJECT stranger = Creature(10.0f);
  stranger.typeMask = TYPEMASK_PLAYER;
  MINIMAPBLIPOBJECT herb = Creature(10.0f);
  herb.typeMask = TYPEMASK_GAMEOBJECT;
  herb.trackedGameObject = true;
  // Tracked and at distance 0, but its guid is the context's player, who gets no blip.
  MINIMAPBLIPOBJECT self = Creature(0.0f);
  self.guid = kPlayer;
  // Nine objects leave four blips: pet, giver, stranger and herb.
  for (const MINIMAPBLIPOBJECT& o : {pet, giver, dead, flagged, untracked, member, stranger, herb, self})
    MinimapFrameCollectBlip(o, context);
  EXPECT_EQ(Count(MINIMAPBLIP_RESOURCE), 1u);
  EXPECT_EQ(Count(MINIMAPBLIP_TRACKED), 1u);  // the stranger
  EXPECT_EQ(Count(MINIMAPBLIP_PET), 1u);
  EXPECT_EQ(Count(MINIMAPBLIP_QUEST), 1u);
  EXPECT_EQ(Count(MINIMAPBLIP_PARTY), 0u);
}

TEST_F(MinimapFrameTest, BuildingsMakeBlipsGreyOutdoorsAndHideThemInAnotherGroup) {
  // Seen from outdoors the blip stays but is marked elsewhere. Seen from group 2 of the same
  // building it is dropped, and from group 1 it is a plain blip.
  MINIMAPBLIPOBJECT inside = Creature(10.0f);
  inside.mapObjId = 7;
  inside.groupId = 1;
  MinimapFrameCollectBlip(inside, Context(100.0f));
  ASSERT_EQ(Count(MINIMAPBLIP_TRACKED), 1u);
  EXPECT_EQ(MinimapFrameBlipList(MINIMAPBLIP_TRACKED)[0].elsewhere, 1);

  MinimapFrameClearBlips();
  MINIMAPBLIPCONTEXT indoors = Context(100.0f);
  indoors.mapObjId = 7;
  indoors.groupId = 2;
  MinimapFrameCollectBlip(inside, indoors);
  EXPECT_EQ(Count(MINIMAPBLIP_TRACKED), 0u);
  indoors.groupId = 1;
  MinimapFrameCollectBlip(inside, indoors);
  ASSERT_EQ(Count(MINIMAPBLIP_TRACKED), 1u);
  EXPECT_EQ(MinimapFrameBlipList(MINIMAPBLIP_TRACKED)[0].elsewhere, 0);
}

// The member's place: 79 % of the radius is a dot (scale 1.3 kind), 81 % a rim arrow.
float s_memberFraction = 0.0f;

TEST_F(MinimapFrameTest, APartyMemberInsideFourFifthsIsADotBeyondAnArrow) {
  // The state call returns false, so the member's place has to come from the double below. Both
  // tables are static because the frame keeps pointers to them.
  static const PARTYMEMBERTABLE table = {
      [](uint32_t index) { return index == 0 ? kMember : uint64_t(0); },
      [](uint64_t, PARTYMEMBERSTATE*) { return false; },
  };
  static const MINIMAPPARTYDOUBLE calls = {
      [] { return true; },
      [] { return uint64_t(0); },
      [](uint64_t guid, NQuorrel::C3Vector* at) {
        *at = {s_memberFraction * MinimapGetVisRadius(), 0.0f, 1.0f};
        return guid == kMember;
      },
      [](uint64_t, bool) { return "Ally"; },
      [] { return int32_t(0); },
  };
  MinimapSetPartyMemberTable(&table);
  MinimapPartyDoubleSet(&calls);
  s_memberFraction = 0.79f;
  MinimapFrameRefreshBlips(m_frame, true, 5);
  ASSERT_EQ(Count(MINIMAPBLIP_PARTY), 1u);
  EXPECT_EQ(MinimapFrameBlipList(MINIMAPBLIP_PARTY)[0].guid, kMember);
  // The centre at 0.054 plus 0.79 of the half width.
  EXPECT_NEAR(MinimapFrameBlipList(MINIMAPBLIP_PARTY)[0].y, 0.054f * 1.79f, 1e-5);

  // Within the second no refresh happens; after it the member has moved out.
  s_memberFraction = 0.81f;
  // 900 is 895 after the last refresh at 5, so the old dot stays. 1005 is exactly 1000 after it,
  // which is enough to refresh.
  MinimapFrameRefreshBlips(m_frame, false, 900);
  EXPECT_EQ(Count(MINIMAPBLIP_PARTY), 1u);
  MinimapFrameRefreshBlips(m_frame, false, 1005);
  EXPECT_EQ(Count(MINIMAPBLIP_PARTY), 0u);
}

TEST_F(MinimapFrameTest, LeavingTwiceAndEnteringTwiceIsHarmless) {
  // SetUp has already entered the world, so the first call really leaves and the second finds
  // nothing to leave.
  MinimapFrameLeaveWorld();
  MinimapFrameLeaveWorld();
  MinimapFrameEnterWorld();
  MinimapFrameEnterWorld();
  EXPECT_TRUE(g_minimapFrame.inWorld);
  EXPECT_FLOAT_EQ(g_minimapFrame.indoor.cellSize, 10.0f);
  // Fits a grid of four by four cells, each 0.25 wide: index 5 is column 1 of row 1, which runs
  // from 0.25 to 0.5.
  EXPECT_NEAR(g_minimapFrame.cells[5][0], 0.25f, 1e-6);
  EXPECT_NEAR(g_minimapFrame.cells[5][3], 0.5f, 1e-6);
}

}  // namespace

TEST_F(MinimapFrameTest, TheRefreshTracksThePlayersCreatureTypesAndThePetArrowHasItsName) {
  const uint32_t kTrackCreatures = 602;  // the player block's creature-type tracking mask
  // Lives on this test's stack while the wolf points to it, which is why the last line clears the
  // pointer before the world is torn down.
  CreatureStats_C beast = {};
  beast.m_creatureType = 1;
  char name[] = "Grey Wolf";
  beast.m_name[0] = name;
  CGUnit_C* wolf = AddUnit(meleetest::kWolf, 3, 10.0f);
  wolf->m_creatureRecord = &beast;
  AddUnit(meleetest::kBoar, 3, 12.0f);  // no record: no creature type
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  ASSERT_NE(player, nullptr);
  MinimapFrameRefreshBlips(m_frame, true, 5);
  EXPECT_EQ(Count(MINIMAPBLIP_TRACKED), 0u);
  // Creature type n has bit n - 1, so type 1 is 0x1. The boar has no record and matches no bit.
  player->m_playerData[kTrackCreatures] = 0x1;  // beasts
  // The true argument forces the refresh although just 5 has passed since the last one.
  MinimapFrameRefreshBlips(m_frame, true, 10);
  ASSERT_EQ(Count(MINIMAPBLIP_TRACKED), 1u);
  EXPECT_EQ(MinimapFrameBlipList(MINIMAPBLIP_TRACKED)[0].guid, meleetest::kWolf);

  // The player's summon is the pet of the last arrow record, named as its unit is.
  player->m_obj[UNIT_FIELD_CHARM + 2] = uint32_t(meleetest::kWolf);
  player->m_obj[UNIT_FIELD_CHARM + 3] = uint32_t(meleetest::kWolf >> 32);
  MINIMAPPARTYBLIP blips[MINIMAP_PARTY_BLIPS] = {};
  MinimapUpdatePartyMembers(blips);
  // The record after those of the members belongs to the pet.
  EXPECT_EQ(blips[MINIMAP_PARTY_MEMBERS].guid, meleetest::kWolf);
  EXPECT_STREQ(blips[MINIMAP_PARTY_MEMBERS].name, "Grey Wolf");
  wolf->m_creatureRecord = nullptr;
}
