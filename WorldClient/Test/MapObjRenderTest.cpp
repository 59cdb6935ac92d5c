// Portal walks, group drawing, group liquids and the collision debug view over a
// recording device and map objects written by MapWriter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Status.h"
#include "CollisionDebug.h"
#include "DayNight.h"
#include "Gx/Gxu.h"
#include "Map.h"
#include "MapObj.h"
#include "MapObjGroup.h"
#include "MapObjLiquidRender.h"
#include "MapObjPortal.h"
#include "MapObjRead.h"
#include "MapObjRender.h"
#include "MapObjTextureDouble.h"
#include "MapObjWalk.h"
#include "MapObjWriter.h"
#include "MapOptions.h"
#include "MapSceneObjs.h"
#include "MapWater.h"
#include "Ripple.h"
#include "SMem.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"
#include "World.h"
#include "WorldScene.h"
#include "WorldSceneInternal.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CRect;

namespace {

// One call of the group callback: the group's index and the value passed along with it.
struct Report {
  uint32_t group;
  uint32_t sameParity;
  bool operator==(const Report& o) const { return group == o.group && sameParity == o.sameParity; }
};
// The walk reports through a plain function, so the reports collect in a file-level list. The
// fixture and the walk helpers empty it before use.
std::vector<Report> s_reports;

void Record(uint32_t group, CMapObjDef*, uint32_t value) { s_reports.push_back({group, value}); }

std::vector<uint32_t> Groups() {
  std::vector<uint32_t> out;
  for (const Report& r : s_reports) out.push_back(r.group);
  return out;
}

uint8_t* CopyImage(const std::vector<uint8_t>& bytes) {
  auto* image = static_cast<uint8_t*>(SMemAlloc(uint32_t(bytes.size()), __FILE__, __LINE__));
  memcpy(image, bytes.data(), bytes.size());
  return image;
}

WmoBox Box(float x0, float y0, float z0, float x1, float y1, float z1) { return {{x0, y0, z0}, {x1, y1, z1}}; }

// A doorway in the plane x = 10 between a room (group 0, x 0..10) and an exterior
// yard (group 1, x 10..40); the door spans y 3..7 and z 0..4.
WmoRootRec RoomAndYard() {
  WmoRootRec root;
  root.box = Box(0, -10, 0, 40, 20, 10);
  root.materials.resize(2);
  root.materials[0].texture1 = "World\\Room\\Wall.tga";
  root.materials[1].texture1 = "World\\Room\\Lamp.tga";
  root.materials[1].flags = MOMT_NIGHT_GLOW;
  root.materials[1].colour1 = 0x00804020;
  root.groups.push_back({0, Box(0, 0, 0, 10, 10, 5), "Room"});
  root.groups.push_back({MOGP_EXTERIOR, Box(10, -10, 0, 40, 20, 10), "Yard"});
  root.portalVertices = {{10, 3, 0}, {10, 7, 0}, {10, 7, 4}, {10, 3, 4}};
  // The plane is x - 10 = 0, so a point in the room has a negative distance and one in the yard a
  // positive one.
  root.portals.push_back({0, 4, {{1, 0, 0}, -10}});
  // The two references are the two sides of one door: entry 0 belongs to the room, side -1, and
  // leads to group 1; entry 1 belongs to the yard, side 1, and leads to group 0. Groups name their
  // entries by start and count, so the order here matters.
  root.portalRefs.push_back({0, 1, -1});
  root.portalRefs.push_back({0, 0, 1});
  return root;
}

// Four vertices around (8, 5, 2) and the batches given.
WmoGroupRec Group(const WmoRootRec& root, int index, uint16_t refStart, uint16_t refCount,
                  const std::vector<WmoBatchRec>& batches) {
  WmoGroupRec g;
  g.nameOffset = MapWmoGroupNameOffset(root, size_t(index));
  // Flags and box are copied from the root's entry, so that root and group files agree about the
  // group.
  g.flags = root.groups[size_t(index)].flags;
  g.box = root.groups[size_t(index)].box;
  g.firstPortalRef = refStart;
  g.portalRefCount = refCount;
  g.vertices = {{8, 4, 1}, {8, 6, 1}, {8, 6, 3}, {8, 4, 3}};
  g.normals.assign(4, {-1, 0, 0});
  g.texCoords = {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}};
  g.faces = {{{0, 0}}, {{0, 0}}};
  g.indices = {0, 1, 2, 0, 2, 3};
  g.batches = batches;
  return g;
}

// A batch is one triangle of the group's quad: first index 0 takes (0, 1, 2) and 3 takes (0, 2,
// 3). The box encloses the quad at x = 8 and is what a frustum can be tested against.
WmoBatchRec Batch(uint32_t first, uint8_t material = 0) {
  WmoBatchRec b;
  const int16_t box[6] = {7, 4, 1, 9, 6, 3};
  for (int i = 0; i < 6; ++i) b.box[i] = box[i];
  b.firstIndex = first;
  b.indexCount = 3;
  b.lastVertex = 3;
  b.material = material;
  return b;
}

// The double answers a texture request with a solid white texture, so the materials need no files
// on disk.
HTEXTURE SolidTexture(const char*) { return TextureCreateSolid(NQuorrel::CImVector(255, 255, 255, 255)); }
const MAPOBJTEXTUREDOUBLE kTextures = {SolidTexture};

// The fixture brings up files, textures and the scene over a recording device. A test then loads
// an object, places the camera with Look, which also sets the callback and the current placement,
// and walks or draws. Look has to come before a walk, as the walk reads the camera and frustum it
// leaves in the scene.
class MapObjRenderTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    AsyncFileReadStart();
    TextureInitialize();
    MapObjTextureDoubleSet(&kTextures);
    // The enables are static and outlive the test, so they are saved here and put back in
    // TearDown.
    m_enables = CWorld::s_enables;
    CWorld::s_enables = CWorld::Enable_Initial;
    CWorld::s_farClip = 350.0f;
    WorldSceneInitialize();
    MapObjRenderBeginFrame();
    s_reports.clear();
    m_def.m_mapObj = nullptr;
  }
  void TearDown() override {
    // The object goes first, while the texture and scene services its parts came from are still
    // up.
    m_mapObj.reset();
    MapObjTextureDoubleSet(nullptr);
    WorldSceneShutdown();
    TextureDestroy();
    AsyncFileReadStop();
    CWorld::s_enables = m_enables;
    g_mapOptions.mapObjLightLod = 0;
    GxDeviceFixture::TearDown();
  }

  void Load(const WmoRootRec& root, const std::vector<WmoGroupRec>& groups) {
    m_mapObj = std::make_unique<CMapObj>();
    std::vector<uint8_t> image = MapWriteWmoRoot(root);
    m_mapObj->m_image = CopyImage(image);
    m_mapObj->m_imageSize = uint32_t(image.size());
    // The root has to be read before the groups, because reading it is what gives the object its
    // group entries.
    ASSERT_TRUE(ReadMapObjRoot(m_mapObj.get(), &m_status));
    for (size_t i = 0; i < groups.size(); ++i) {
      CMapObjGroup* group = m_mapObj->GetGroup(uint32_t(i), true);
      std::vector<uint8_t> bytes = MapWriteWmoGroup(groups[i]);
      group->m_image = CopyImage(bytes);
      group->m_imageSize = uint32_t(bytes.size());
      char text[512];
      ASSERT_TRUE(ReadMapObjGroup(group, {false, false}, &m_status)) << i << m_status.GetText(text, sizeof(text), 0);
    }
    // The placement points at the object without owning it, so it is set again after each load.
    m_def.m_mapObj = m_mapObj.get();
  }
  void LoadRoomAndYard(const std::vector<WmoBatchRec>& roomBatches = {Batch(0)}) {
    WmoRootRec root = RoomAndYard();
    Load(root, {Group(root, 0, 0, 1, roomBatches), Group(root, 1, 1, 1, {Batch(0)})});
  }

  // The camera at position looking along, through a device view holding the rotation
  // only and a 90-degree projection, and the placement (identity) made the walked one.
  void Look(const C3Vector& position, const C3Vector& along, const C3Vector& up = C3Vector(0.0f, 0.0f, 1.0f)) {
    C44Matrix view, projection;
    // The look-at starts from the origin, so the view turns but does not move. The camera's
    // position enters through the world matrix set below.
    GxuXformCreateLookAt(C3Vector(0.0f, 0.0f, 0.0f), along, up, &view);
    GxuXformCreateProjection(1.5707964f, 1.0f, 0.5f, CWorld::s_farClip, &projection);
    GxXformSetView(view);
    GxXformSetProjection(projection);
    const C3Vector target = position + along;
    WorldSceneUpdateCamera(&position, &target);
    // The corners come from the camera just updated. Taken before the update they would belong to
    // the previous view.
    WorldSceneSetFrustumCorners(WorldSceneGetCamera().corners);
    GxXformSet(GxXform_World, WorldSceneRelative(m_def.m_mat));
    // The placement is the identity, so the position in the object's space equals the one in the
    // world.
    g_mapObjScene.localCamera = position;
    CMapObj::SetGroupCallback(Record, &m_def);
    g_mapObjScene.currentDef = &m_def;
  }

  void WalkInside(std::vector<uint32_t> groups) {
    s_reports.clear();
    m_mapObj->CullPortalsInside(groups.data(), uint32_t(groups.size()), m_def.m_mat);
    // The walk pushes a frustum for what it sees through a portal, and a depth of 0 shows that
    // each push was matched by a pop.
    EXPECT_EQ(0u, WorldSceneFrustumDepth());
  }
  void WalkOutside() {
    s_reports.clear();
    // The walk from outside starts with the whole screen as its window, 0..1 both ways.
    CRect screen;
    screen.maxx = screen.maxy = 1.0f;
    m_mapObj->CullPortalsOutside(m_def.m_mat, screen);
    EXPECT_EQ(0u, WorldSceneFrustumDepth());
  }

  uint32_t Draws() const { return m_device->Count(CGxDeviceRecording::Rec_Draw); }
  // The value of render state id at each draw, from the device default given.
  std::vector<int32_t> StateAtDraws(uint32_t id, int32_t value) const {
    std::vector<int32_t> out;
    // The device records a state when it changes, not at each draw, so the last value seen is
    // carried forward to the draws that follow. The caller's default covers draws before the first
    // change.
    for (const auto& e : m_device->m_events) {
      if (e.kind == CGxDeviceRecording::Rec_RsSync && e.id == id) value = e.value.Int();
      if (e.kind == CGxDeviceRecording::Rec_Draw) out.push_back(value);
    }
    return out;
  }

  uint32_t m_enables = 0;
  CStatus m_status;
  std::unique_ptr<CMapObj> m_mapObj;
  CMapObjDef m_def;
};

bool FullScreen(const CRect& r) { return r.minx == 0.0f && r.miny == 0.0f && r.maxx == 1.0f && r.maxy == 1.0f; }

}  // namespace

TEST_F(MapObjRenderTest, WalksFromInsideAndOutsideReportBothGroups) {
  LoadRoomAndYard();
  // Inside, facing the door: the room, the yard through it, and the yard again from
  // outside through the one window listed.
  Look(C3Vector(5, 5, 2), C3Vector(1, 0, 0));
  WalkInside({0});
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 1}), Groups());
  ASSERT_EQ(1u, g_mapObjScene.outdoorRectCount);
  const CRect& door = g_mapObjScene.outdoorRects[0];
  // The door does not fill the view, so the window made from it must lie strictly between the
  // sides of the screen.
  EXPECT_GT(door.minx, 0.0f);
  EXPECT_LT(door.maxx, 1.0f);
  EXPECT_TRUE(g_mapObjScene.outdoorsVisible);
  // Outside, facing the door from the yard: the yard, then the room through it.
  MapObjRenderBeginFrame();
  Look(C3Vector(35, 5, 2), C3Vector(-1, 0, 0));
  WalkOutside();
  EXPECT_EQ((std::vector<uint32_t>{1, 0}), Groups());
  EXPECT_EQ(0u, g_mapObjScene.outdoorRectCount);
}

TEST_F(MapObjRenderTest, PortalsBehindOrFacingAwayAreNotCrossed) {
  LoadRoomAndYard();
  struct {
    C3Vector position;
    C3Vector along;
    uint32_t start;
    std::vector<uint32_t> groups;
  } const cases[] = {
      {C3Vector(5, 5, 2), C3Vector(-1, 0, 0), 0, {0}},        // the door behind the camera
      {C3Vector(5, 5, 2), C3Vector(1, 0, 0), 1, {1}},         // the yard's side faces away
      {C3Vector(10, 5, 2), C3Vector(1, 0.2f, 0), 1, {1, 0}},  // in the plane: d = 0 is crossed
  };
  for (const auto& c : cases) {
    MapObjRenderBeginFrame();
    Look(c.position, c.along);
    WalkInside({c.start});
    EXPECT_EQ(c.groups, Groups()) << c.position.x << " " << c.along.x;
  }
}

TEST_F(MapObjRenderTest, CameraInThePortalPlaneSeesThroughTheWholeScreen) {
  LoadRoomAndYard();
  // Looking along the door's plane from inside its outline.
  Look(C3Vector(10, 5, 2), C3Vector(0, 1, 0));
  WalkInside({0});
  // From the yard again the camera, still in the plane (d = 0), sees back into the room.
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 1, 0}), Groups());
  ASSERT_EQ(1u, g_mapObjScene.outdoorRectCount);
  EXPECT_TRUE(FullScreen(g_mapObjScene.outdoorRects[0]));
}

TEST_F(MapObjRenderTest, ChainsStopAtDepthTen) {
  // Thirteen rooms in a row along x, each door 8 x 8 in the plane between two rooms.
  WmoRootRec root;
  root.box = Box(0, -5, -5, 130, 5, 5);
  root.materials.resize(1);
  std::vector<WmoGroupRec> groups;
  for (uint16_t i = 0; i < 13; ++i) {
    float x = 10.0f * float(i);
    root.groups.push_back({0, Box(x, -5, -5, x + 10, 5, 5), "Room" + std::to_string(i)});
    float door = x + 10;
    root.portalVertices.insert(root.portalVertices.end(), {{door, -4, -4}, {door, 4, -4}, {door, 4, 4}, {door, -4, 4}});
    root.portals.push_back({uint16_t(i * 4), 4, {{1, 0, 0}, -door}});
  }
  // A room's references must lie next to each other, as its group names them by start and count.
  // Room 0 has one, rooms 1 to 11 have two and room 12 has one, so the starts run 0, 1, 3, 5 and
  // so on.
  for (uint16_t i = 0; i < 13; ++i) {
    // The door to the previous room is seen from its positive side. With the camera at x = 5 all
    // doors have a negative distance, so the walk never turns back and a room's index equals its
    // depth.
    if (i > 0) root.portalRefs.push_back({uint16_t(i - 1), uint16_t(i - 1), 1});
    if (i < 12) root.portalRefs.push_back({i, uint16_t(i + 1), -1});
  }
  uint16_t ref = 0;
  for (int i = 0; i < 13; ++i) {
    uint16_t count = (i > 0) + (i < 12);
    groups.push_back(Group(root, i, ref, count, {}));
    ref = uint16_t(ref + count);
  }
  Load(root, groups);
  Look(C3Vector(5, 0, 0), C3Vector(1, 0, 0));
  WalkInside({0});
  // The start room is depth 0, so a limit of ten gives eleven rooms; rooms 11 and 12 are not
  // reported.
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), Groups());
  // Reports carry whether the depth has the parity of the walk's first liquid (none
  // seen: depth 0's).
  for (const Report& r : s_reports) EXPECT_EQ(r.group % 2 == 0 ? 1u : 0u, r.sameParity) << r.group;
}

// Portals no walk may cross: too many or too few vertices.
TEST_F(MapObjRenderTest, PortalsFromBadDataAreNeverCrossed) {
  struct {
    uint16_t first;
    uint16_t count;
  } const cases[] = {{0, 13}, {0, 2}};
  // Thirteen vertices are one case and two the other, and both must end the walk in the start
  // room.
  for (const auto& c : cases) {
    WmoRootRec root = RoomAndYard();
    // The table really holds 13 vertices, so the larger case is refused for its count and not for
    // running past the table.
    root.portalVertices.resize(13, {10, 5, 2});
    root.portals[0].firstVertex = c.first;
    root.portals[0].vertexCount = c.count;
    Load(root, {Group(root, 0, 0, 1, {}), Group(root, 1, 1, 1, {})});
    Look(C3Vector(5, 5, 2), C3Vector(1, 0, 0));
    WalkInside({0});
    EXPECT_EQ(std::vector<uint32_t>{0}, Groups()) << c.first << " " << c.count;
    MapObjRenderBeginFrame();
  }
}

// The extent table holds 2,048 portals: a reference to portal 2,048 is never crossed.
TEST_F(MapObjRenderTest, PortalsPastTheExtentTableAreNeverCrossed) {
  for (uint16_t portal : {uint16_t(2047), uint16_t(2048)}) {
    WmoRootRec root = RoomAndYard();
    // With 2,049 copies of the door both references name a portal that exists in the data; just
    // the index decides.
    root.portals.resize(2049, root.portals[0]);
    root.portalRefs[0].portal = portal;
    Load(root, {Group(root, 0, 0, 1, {}), Group(root, 1, 1, 1, {})});
    Look(C3Vector(5, 5, 2), C3Vector(1, 0, 0));
    WalkInside({0});
    // Three reports are the room, the yard through the door and the yard again from outside. One
    // report is the room alone.
    EXPECT_EQ(portal < 2048 ? 3u : 1u, s_reports.size()) << portal;
    MapObjRenderBeginFrame();
  }
}

// Seventeen doors to seventeen yards: every yard is reached, sixteen windows are listed.
TEST_F(MapObjRenderTest, SeventeenWindowsListSixteen) {
  WmoRootRec root;
  root.box = Box(-100, -80, 0, 20, 80, 10);
  root.materials.resize(1);
  root.groups.push_back({0, Box(-100, -80, 0, 10, 80, 10), "Hall"});
  for (uint16_t i = 0; i < 17; ++i) {
    // The doors are 4 wide with gaps of 4, centred at y = -68, -60 and so on to 60.
    float y = -68.0f + 8.0f * float(i);
    root.groups.push_back({MOGP_EXTERIOR, Box(10, y - 2, 0, 20, y + 2, 10), "Yard" + std::to_string(i)});
    root.portalVertices.insert(root.portalVertices.end(),
                               {{10, y - 2, 0}, {10, y + 2, 0}, {10, y + 2, 4}, {10, y - 2, 4}});
    root.portals.push_back({uint16_t(i * 4), 4, {{1, 0, 0}, -10}});
    root.portalRefs.push_back({i, uint16_t(i + 1), -1});
  }
  std::vector<WmoGroupRec> groups = {Group(root, 0, 0, 17, {})};
  for (int i = 1; i <= 17; ++i) groups.push_back(Group(root, i, 0, 0, {}));
  Load(root, groups);
  // The camera stands 100 units before the plane of the doors, far enough back for all seventeen
  // to be in view.
  Look(C3Vector(-90, 0, 2), C3Vector(1, 0, 0));
  WalkInside({0});
  EXPECT_EQ(WORLD_SCENE_MAX_RECTS, g_mapObjScene.outdoorRectCount);
  std::vector<uint32_t> seen(18, 0);
  for (const Report& r : s_reports) ++seen[r.group];
  // A yard may be reported both through its door and from outside, so the check asks for at least
  // one report and not exactly one. The yard whose window found no place in the list still has its
  // report from the walk through the door.
  for (uint32_t g = 1; g <= 17; ++g) EXPECT_LE(1u, seen[g]) << g;
}

TEST_F(MapObjRenderTest, GroupsOutsidePortalCullingAreAddedOnlyByTheirBox) {
  WmoRootRec root = RoomAndYard();
  // The flag is set on the root's entry before Group copies it, so both files carry it.
  root.groups[1].flags |= MOGP_NO_PORTAL_CULL;
  Load(root, {Group(root, 0, 0, 1, {}), Group(root, 1, 1, 1, {})});
  Look(C3Vector(5, 5, 2), C3Vector(1, 0, 0));
  WalkInside({0});
  // The yard is reported once here, where a yard without the flag is reported twice.
  EXPECT_EQ((std::vector<uint32_t>{0, 1}), Groups());
  Look(C3Vector(35, 5, 2), C3Vector(-1, 0, 0));
  WalkOutside();
  EXPECT_EQ(std::vector<uint32_t>{1}, Groups()) << "never walked from";
}

// A group seen through three frusta draws each batch once; the first frustum sees
// none of them, so all are drawn in the second pass.
TEST_F(MapObjRenderTest, ThreeFrustaDrawEachBatchOnce) {
  LoadRoomAndYard({Batch(0), Batch(3), Batch(0)});
  Look(C3Vector(5, 5, 2), C3Vector(1, 0, 0));
  CWFrustumList frusta;
  for (int i = 0; i < 3; ++i) {
    // All three start as copies of the current frustum. The first is then narrowed to a corner of
    // the screen, 0.05 wide and high, while the batches lie in the middle of the view.
    CWFrustum* f = WorldSceneAllocFrustum();
    *f = *WorldSceneGetFrustum();
    frusta.LinkNode(f, BTPL_LINK_BEFORE);
  }
  CRect corner;
  corner.maxx = corner.maxy = 0.05f;
  C3Vector narrowed[8];
  WorldSceneNarrowCorners(WorldSceneGetCamera().corners, corner, narrowed);
  frusta.Head()->SetCorners(narrowed);
  ASSERT_NE(nullptr, WorldScenePushFrustum());
  // The second round shows that whatever marks a batch as drawn during one call does not keep it
  // out of the next.
  for (int frame = 0; frame < 2; ++frame) {
    m_device->ClearEvents();
    m_mapObj->RenderGroup(0, 1, m_def.m_invMat, frusta);
    EXPECT_EQ(3u, Draws()) << "one per batch, every frame";
  }
  WorldScenePopFrustum();
  while (CWFrustum* f = frusta.Head()) WorldSceneFreeFrustum(f);
}

// With the buffer lists made, a drawn group takes a vertex and an index block, kept
// alive for 30 seconds, and draws from them.
TEST_F(MapObjRenderTest, DrawnGroupsKeepTheirBufferBlocks) {
  // The lists are made before the object is loaded and drawn. Other tests here draw without them,
  // so a group must be able to draw with no block as well.
  MapObjInitialize();
  LoadRoomAndYard({Batch(0), Batch(3)});
  Look(C3Vector(5, 5, 2), C3Vector(1, 0, 0));
  CWFrustumList frusta;
  CWFrustum* f = WorldSceneAllocFrustum();
  *f = *WorldSceneGetFrustum();
  frusta.LinkNode(f, BTPL_LINK_BEFORE);
  ASSERT_NE(nullptr, WorldScenePushFrustum());
  m_mapObj->RenderGroup(0, 1, m_def.m_invMat, frusta);
  EXPECT_EQ(2u, Draws());
  CMapObjGroup* room = m_mapObj->GetGroup(0);
  ASSERT_NE(nullptr, room->m_vertexVB);
  ASSERT_NE(nullptr, room->m_indexVB);
  EXPECT_EQ(30.0f, room->m_vertexVB->m_timer);
  EXPECT_EQ(room->m_vertexBufferSize, GxBufSize(room->m_vertexVB->m_buffer));
  // The group's vertices all have x = 8, so the positions handed to the device are those written
  // into the block.
  EXPECT_FLOAT_EQ(8.0f, m_device->m_drawPositions.back().front().x);
  WorldScenePopFrustum();
  WorldSceneFreeFrustum(f);
  // The object is freed here and not in TearDown, because its room holds blocks of the lists that
  // the next call takes down.
  m_mapObj.reset();
  MapObjShutdown();
}

TEST_F(MapObjRenderTest, TransitionBatchesBlendNineThenSeven) {
  WmoRootRec root = RoomAndYard();
  WmoGroupRec room = Group(root, 0, 0, 1, {Batch(0), Batch(3), Batch(0)});
  // The counts split the three batches in order: the first is the transition batch, the second the
  // interior one, and the one left over is exterior.
  room.transBatchCount = 1;
  room.intBatchCount = 1;
  Load(root, {room, Group(root, 1, 1, 1, {})});
  Look(C3Vector(5, 5, 2), C3Vector(1, 0, 0));
  CWFrustumList frusta;
  CWFrustum* f = WorldSceneAllocFrustum();
  *f = *WorldSceneGetFrustum();
  frusta.LinkNode(f, BTPL_LINK_BEFORE);
  ASSERT_NE(nullptr, WorldScenePushFrustum());
  struct {
    int32_t lightLod;
    std::vector<int32_t> blends, lighting, depthWrite;
  } const cases[] = {
      {0, {9, 7, 0, 0}, {1, 0, 0, 1}, {1, 1, 1, 1}},
      {1, {9, 7, 0, 10, 0}, {1, 0, 0, 1, 1}, {1, 1, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    g_mapOptions.mapObjLightLod = c.lightLod;
    m_device->ClearEvents();
    m_mapObj->RenderGroup(0, 1, m_def.m_invMat, frusta);
    EXPECT_EQ(c.blends, StateAtDraws(GxRs_BlendingMode, GxBlend_Opaque)) << c.lightLod;
    EXPECT_EQ(c.lighting, StateAtDraws(GxRs_Lighting, 1)) << c.lightLod;
    EXPECT_EQ(c.depthWrite, StateAtDraws(GxRs_DepthWrite, 1)) << c.lightLod;
  }
  WorldScenePopFrustum();
  WorldSceneFreeFrustum(f);
}

TEST_F(MapObjRenderTest, NightGlowScalesColourOne) {
  LoadRoomAndYard();
  struct {
    float factor;
    uint32_t colour;
  } const cases[] = {
      {0.0f, 0x00000000},
      {1.0f, 0x007F3F1F},  // k = 254: 0x80, 0x40, 0x20 times 254 / 256
      {0.5f, 0x003F1F0F},  // k = 127
  };
  for (const auto& c : cases) {
    // The colours follow from the factor alone, so the same loaded object serves all cases.
    // Results round down: 0x40 * 254 / 256 = 63.5 becomes 0x3F.
    DayNightGetState()->nightFactor = c.factor;
    m_mapObj->UpdateMaterialColors();
    // Copies: the records are packed.
    const uint32_t glow = m_mapObj->m_materialList[1].frameColor1, plain = m_mapObj->m_materialList[0].frameColor1;
    EXPECT_EQ(c.colour, glow) << c.factor;
    EXPECT_EQ(0u, plain) << "no glow without the flag";
  }
}

namespace {

// A room whose liquid grid is 4 x 3 vertices over 3 x 2 tiles.
WmoGroupRec PoolRoom(const WmoRootRec& root, const std::vector<uint8_t>& tiles, uint32_t xverts = 4,
                     uint32_t yverts = 3) {
  WmoGroupRec room = Group(root, 0, 0, 1, {});
  room.hasLiquid = true;
  room.liquid.xverts = xverts;
  room.liquid.yverts = yverts;
  // The tile counts stay 3 x 2 whatever vertex counts are passed, while depths and heights grow
  // with the vertices. A caller can thus ask for a large vertex grid with just six tile bytes.
  room.liquid.xtiles = 3;
  room.liquid.ytiles = 2;
  room.liquid.corner = {1, 1, 0};
  room.liquid.depths.assign(xverts * yverts, 0);
  room.liquid.heights.assign(xverts * yverts, 0.5f);
  room.liquid.tiles = tiles;
  return room;
}

}  // namespace

// Runs of drawn tiles become strip pieces joined by degenerate triangles; empty rows
// add nothing; parity tiles wait for the parity flag.
TEST_F(MapObjRenderTest, LiquidStripRunsAndParityTiles) {
  WmoRootRec root = RoomAndYard();
  // The first row draws tiles 0 and 2 with a gap between them, which makes two runs. In the second
  // row two tiles are off and the last, 0x80, is the parity tile.
  Load(root, {PoolRoom(root, {0, 0xF, 0, 0xF, 0xF, 0x80}), Group(root, 1, 1, 1, {})});
  const CMapObjGroup* room = m_mapObj->GetGroup(0);
  struct {
    bool parity;
    std::vector<uint16_t> indices;
  } const cases[] = {
      {false, {0, 0, 4, 1, 5, 5, 2, 2, 6, 3, 7, 7}},
      {true, {0, 0, 4, 1, 5, 5, 2, 2, 6, 3, 7, 7, 6, 6, 10, 7, 11, 11}},
  };
  for (const auto& c : cases) {
    MapObjSetLiquidParity(c.parity);
    // The filler value would show up in the comparison if the count covered an index that was
    // never written.
    std::vector<uint16_t> out(64, 0xEEEE);
    uint32_t count = 0;
    CMapObj::BuildLiquidIndices(room, out.data(), 0, &count);
    out.resize(count);
    EXPECT_EQ(c.indices, out) << c.parity;
  }
}

// With the liquid textures installed: water draws one strip of every drawn tile, slime
// of type 7 scrolls its texture and type 3 does not; liquids that cannot be drawn from
// their file data, and types without textures in map objects, draw nothing.
TEST_F(MapObjRenderTest, LiquidsDrawOneStripOrNothing) {
  TestInstall install;
  TgaSpec spec;
  spec.width = spec.height = 8;
  spec.data = TgaPattern(8, 8, 3);
  // Both texture sets get thirty numbered files, so neither water nor slime lacks a picture when
  // it is drawn.
  for (int i = 1; i <= 30; ++i) {
    for (const char* set : {"river/lake_a.", "slime/slime."})
      install.Write("Data/XTextures/" + std::string(set) + std::to_string(i) + ".tga", TgaBytes(spec));
  }
  WaterInitialize();
  WaterRipplesInitialize();
  struct {
    const char* what;
    uint32_t xverts, yverts;
    uint32_t type;
    uint32_t draws;
    int32_t texTransform;
  } const cases[] = {
      {"water", 4, 3, 0, 1, 0},
      {"slime that scrolls", 4, 3, 7, 1, 1},
      {"slime that does not", 4, 3, 3, 1, 0},
      {"more than 0x7FFF vertices", 200, 200, 0, 0, 0},
      {"ocean", 4, 3, 1, 0, 0},
      {"a type past the textures", 4, 3, 40, 0, 0},
  };
  for (const auto& c : cases) {
    WmoRootRec root = RoomAndYard();
    WmoGroupRec room = PoolRoom(root, std::vector<uint8_t>(6, 0), c.xverts, c.yverts);
    room.liquidType = c.type;
    Load(root, {room, Group(root, 1, 1, 1, {})});
    m_device->ClearEvents();
    m_mapObj->RenderGroupLiquid(m_mapObj->GetGroup(0));
    EXPECT_EQ(c.draws, Draws()) << c.what;
    // Where nothing was drawn there is no batch to look at.
    if (!c.draws) continue;
    const CGxBatch& b = m_device->m_events.back().batch;
    EXPECT_EQ(uint32_t(GxPrim_TriangleStrip), b.m_primType) << c.what;
    // A row of three tiles needs 2 * 4 = 8 indices plus one repeated at each end, so 10, and there
    // are two rows.
    EXPECT_EQ(2u * 10u, b.m_count) << c.what << ": two rows of one run each";
    // The grid's 4 * 3 vertices are numbered 0 to 11.
    EXPECT_EQ(11u, b.m_maxIndex) << c.what;
    EXPECT_EQ(std::vector<int32_t>{c.texTransform}, StateAtDraws(GxRs_TexTransform0, 0)) << c.what;
  }
  // Reads still under way are finished first, so that none completes into a texture already
  // released.
  AsyncFileReadWaitAll();
  WaterReleaseTextures();
  WaterRipplesReleaseTextures();
  WaterReleaseShader();
}

// The triangles to draw sit in two global arrays that outlive a test, so TearDown empties them.
class CollisionDebugTest : public GxDeviceFixture {
protected:
  void TearDown() override {
    g_mapDebugVertices.SetCount(0);
    g_mapDebugIndices.SetCount(0);
    GxDeviceFixture::TearDown();
  }
  // Each triangle gets three vertices of its own, numbered from 0, so the arrays must be empty
  // when this is called. Indices are 16 bits wide, which allows 21,845 triangles; the largest
  // case, 21,000, ends at index 62,999.
  void AddTriangles(uint32_t count) {
    for (uint32_t t = 0; t < count; ++t) {
      for (uint32_t k = 0; k < 3; ++k) {
        CGxVertexPC* v = g_mapDebugVertices.New();
        v->p = C3Vector(float(t), float(k), 0.0f);
        v->c = NQuorrel::CImVector(0, 255, 0, 128);
        *g_mapDebugIndices.New() = uint16_t(t * 3 + k);
      }
    }
  }
};

TEST_F(CollisionDebugTest, NothingRecordedChangesNothing) {
  // The depth of the render state stack is compared before and after, so a push without its pop
  // would show even though no event was recorded.
  uint32_t depth = GxRsStackOffset();
  CMap::RenderDebugTriangles();
  EXPECT_TRUE(m_device->m_events.empty());
  EXPECT_EQ(depth, GxRsStackOffset());
}

// Frames of more triangles than one hand-over takes are drawn in several batches that
// together draw every triangle once.
TEST_F(CollisionDebugTest, EveryTriangleIsDrawnOnceInBatchesTheDeviceTakes) {
  struct {
    uint32_t triangles;
    uint32_t batches;
  } const cases[] = {{2, 1}, {10922, 1}, {10923, 2}, {21000, 2}};
  // 10,922 triangles have 32,766 indices and still go out in one batch; one triangle more makes
  // 32,769 and needs a second.
  for (const auto& c : cases) {
    AddTriangles(c.triangles);
    m_device->ClearEvents();
    CMap::RenderDebugTriangles();
    uint32_t indices = 0, draws = 0;
    for (const auto& e : m_device->m_events) {
      if (e.kind != CGxDeviceRecording::Rec_Draw) continue;
      ++draws;
      indices += e.batch.m_count;
      EXPECT_EQ(uint32_t(GxPrim_Triangles), e.batch.m_primType);
      // The limit holds for every batch, so a later batch has to number its vertices from its own
      // start and not from the start of the frame.
      EXPECT_LT(e.batch.m_maxIndex, DEBUG_BATCH_MAX_VERTICES);
    }
    EXPECT_EQ(c.batches, draws) << c.triangles;
    // The sum over the batches must equal the recorded indices: a triangle lost or repeated where
    // two batches meet would change it.
    EXPECT_EQ(c.triangles * 3, indices) << c.triangles;
    // The view draws what the arrays hold, so they are emptied here before the next case adds its
    // own triangles.
    g_mapDebugVertices.SetCount(0);
    g_mapDebugIndices.SetCount(0);
  }
}
