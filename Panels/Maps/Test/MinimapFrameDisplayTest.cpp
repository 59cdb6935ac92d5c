// On the OpenGL device under a private X server: the minimap paints, read back from
// the window. Outdoors the player stands where four area tiles meet, so each quarter
// of the circle shows its own tile's colour and the square's corners stay clear
// (the mask); indoors the building's one tile goes through the render target and
// fills the circle the same way.
#include <string>

#include "Base/Status.h"
#include "CSimpleTop.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "Gx/GxApi/GxApi.h"
#include "MapObj.h"
#include "MinimapDouble.h"
#include "MinimapFrame.h"
#include "MinimapFrameBlips.h"
#include "MinimapFrameInternal.h"
#include "MinimapInternal.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestClientDB.h"
#include "TestFrame.h"
#include "TestGlDevice.h"
#include "TestTgaWriter.h"
#include "UnitTestTables.h"

namespace {

// The minimap's units are fractions of the window's diagonal. Sides of 640 and 480 pixels give a
// diagonal of 800, so the anchor 0.1 lies at pixel 80 and the width 0.108 covers 86.4 pixels, kept
// below as 86. Change the window size, or the frame's anchor or size in SetUp, and kLeft and kSide
// must change with it.
const int kWidth = 640, kHeight = 480;
const uint64_t kPlayer = 0x0000000000000007ull;
// Where the areas (30, 32), (31, 32), (30, 33) and (31, 33) meet.
const float kCornerX = -533.3333f, kCornerY = 533.3333f;
// The frame's square in the window's pixels (diagonal units 0.1 .. 0.208).
const int kLeft = 80, kSide = 86;

// Read by the first call of kCalls, so a test can move the player indoors between paints. It
// outlives a test, so SetUp sets it back to 0.
int32_t s_indoors = 0;

// Each call ignores its CMapEntity, so no building has to be loaded: the answers are fixed, apart
// from s_indoors.
const MINIMAPDOUBLE kCalls = {
    [](CMapEntity*) { return s_indoors; },
    [](CMapEntity*, int32_t* id, uint32_t* hash, int32_t* group) {
      *id = 7;
      *hash = 1;
      *group = 0;
      return true;
    },
    [](CMapEntity*, NQuorrel::C44Matrix* world, NQuorrel::C44Matrix* inverse) {
      // Either matrix may be left out by passing null. Both get the same default value, and the
      // quad's box below is centred on the player's world position.
      if (world) *world = NQuorrel::C44Matrix();
      if (inverse) *inverse = NQuorrel::C44Matrix();
      return true;
    },
    [](CMapEntity*, const char** name) {
      *name = "World\\wmo\\Sample\\Hut.wmo";
      return true;
    },
    [](CMapEntity*, const NQuorrel::CAaBox&, MAPOBJMINIMAPQUAD* quads, uint32_t capacity, uint32_t* count) {
      // One quad far larger than the indoor view around the player.
      quads[0] = {0, 1, 2,
                  NQuorrel::CAaBox({kCornerX - 500.0f, kCornerY - 500.0f, -10.0f},
                                   {kCornerX + 500.0f, kCornerY + 500.0f, 10.0f})};
      *count = capacity ? 1 : 0;
      return true;
    },
    [](const char* name) {
      CStatus status;
      CGxTexFlags flags;
      flags.m_filter = GxTex_Linear;
      // The status is local and dropped here, so a failed load shows up later as a wrong pixel
      // colour and not as an error.
      return TextureCreate(name, flags, &status, 0);
    },
    [](HTEXTURE texture) { HandleRelease(texture); },
    [](HTEXTURE texture) { return TextureGetGxTex(texture, 0, nullptr) != nullptr; },
};

class MinimapFrameDisplay : public FrameTest {
protected:
  // The device comes first because textures and painting need it. The pictures and tables are in
  // place before the world is entered, and the double and the frame before MinimapFrameEnterWorld.
  void SetUp() override {
    objtest::InitLogs();
    ASSERT_TRUE(gltest::CreateDevice(kWidth, kHeight));
    GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 0xFF));
    AsyncFileReadStart();
    TextureInitialize();
    FrameTest::SetUp();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    Tga("Textures\\MinimapMask.tga", 64, true, 0xFFFFFFFFu);
    // Each tile lights its own set of channels: red, green, blue, then red with green. The hut's
    // red with blue matches none of them, so a sampled pixel tells which picture was drawn there.
    Tga("Textures\\Minimap\\a30_32.tga", 8, false, 0xFFFF0000u);
    Tga("Textures\\Minimap\\a31_32.tga", 8, false, 0xFF00FF00u);
    Tga("Textures\\Minimap\\a30_33.tga", 8, false, 0xFF0000FFu);
    Tga("Textures\\Minimap\\a31_33.tga", 8, false, 0xFFFFFF00u);
    Tga("Textures\\Minimap\\hut0.tga", 8, false, 0xFFFF00FFu);
    // Both icon sheets are zero in colour and alpha, to keep blips from adding a colour to the
    // sampled pixels.
    Tga("Interface\\Minimap\\POIIcons.tga", 8, false, 0x00000000u);
    Tga("Interface\\Minimap\\ObjectIcons.tga", 8, false, 0x00000000u);
    // Each entry is a name, a tab and the picture it stands for. The hut's 000_01_02 matches the
    // 0, 1, 2 of the quad in kCalls, so the two must change together.
    Write("Textures\\Minimap\\md5translate.txt",
          "dir: Sample\r\nSample\\map30_32.qep\ta30_32.qep\r\nSample\\map31_32.qep\ta31_32.qep\r\n"
          "Sample\\map30_33.qep\ta30_33.qep\r\nSample\\map31_33.qep\ta31_33.qep\r\n"
          "wmo\\Sample\\Hut_000_01_02.qep\thut0.qep\r\n");
    LoadMapTable();
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    testupdate::Move move;
    // A tile is 533.3333 wide and its indices fall as the coordinates rise from 32 at the origin.
    // Here y gives 32 - 1 = 31, the seam of columns 30 and 31, and x gives 32 + 1 = 33, the seam
    // of rows 32 and 33.
    move.x = kCornerX;
    move.y = kCornerY;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, move, {{UNIT_FIELD_HEALTH, 10}}, 0x1)});
    s_indoors = 0;
    MinimapDoubleSet(&kCalls);
    m_frame = new CGMinimapFrame(nullptr);
    m_frame->SetWidth(0.108f);
    m_frame->SetHeight(0.108f);
    m_frame->SetPointAbsolute(FRAMEPOINT_BOTTOMLEFT, 0.1f, 0.1f, true);
    m_frame->Show();
    MinimapFrameEnterWorld();
  }
  void TearDown() override {
    MinimapFrameLeaveWorld();
    delete m_frame;
    // Taken away after the frame, so leaving the world still runs with the calls that entering it
    // used.
    MinimapDoubleSet(nullptr);
    objtest::LeaveWorld();
    FrameScript_SetEventNames(nullptr, 0);
    FrameTest::TearDown();
    // Reads still under way must end before the textures they fill are destroyed.
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  // Once a process: the table keeps its records.
  void LoadMapTable() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    dbtest::KdbcWriter w(MapRec::kColumnKinds);
    for (int32_t id : {0, 1}) {
      w.Row();
      // The kinds end in a zero, which ends the row. Both rows name the directory Sample, so map 0
      // and map 1 lead to the same tiles.
      for (int c = 0; MapRec::kColumnKinds[c]; ++c) {
        if (c == 0)
          w.I32(id);
        else if (MapRec::kColumnKinds[c] == 's')
          w.Str(c == 1 ? "Sample" : "");
        else
          w.I32(0);
      }
    }
    dbtest::Bytes bytes = w.Build();
    CClientDBFile file(bytes.data(), bytes.size());
    g_mapDB.LoadFrom(&file);
  }
  // A square picture of one colour; a mask is white inside its circle, clear outside.
  void Tga(const std::string& name, int side, bool circle, uint32_t argb) {
    TgaSpec spec;
    spec.width = side;
    spec.height = side;
    spec.depth = 32;
    // Eight alpha bits a pixel, with the origin at the bottom left. The pictures look the same
    // upside down, so the row order has no effect.
    spec.descriptor = 8;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        // Measured at the pixel's centre. In the 64 wide mask column 0 has u = -0.492, beyond
        // 0.49, so the outermost pixels are clear on every side and the mask's edge cannot smear
        // outwards.
        const float u = (x + 0.5f) / side - 0.5f, v = (y + 0.5f) / side - 0.5f;
        Put32(spec.data, circle && u * u + v * v > 0.49f * 0.49f ? 0u : argb);
      }
    }
    ::Bytes bytes = TgaBytes(spec);
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  // Several rounds are needed because a paint may ask for a picture that is read only at the start
  // of the next round.
  void Paint(int times) {
    for (int i = 0; i < times; ++i) {
      AsyncFileReadWaitAll();
      CSimpleTop::LayoutUntilSettled();
      GxSceneClear(3);
      CSimpleTop::PaintFrames(m_top, nullptr, nullptr, 0.0f);
    }
  }
  // The pixel at (dx, dy) from the square's centre, y up.
  static gltest::Rgb At(int dx, int dy) { return gltest::Pixel(kLeft + kSide / 2 + dx, kLeft + kSide / 2 + dy); }
  // The one channel that is lit (the tint darkens it, the others stay dark).
  static bool Lit(const gltest::Rgb& p, bool r, bool g, bool b) {
    // Values from 20 to 40 count as neither lit nor dark, so a washed-out pixel fails whichever
    // way it was expected.
    auto on = [](int c, bool want) { return want ? c > 40 : c < 20; };
    return on(p.r, r) && on(p.g, g) && on(p.b, b);
  }

  NetClient m_client;
  CGMinimapFrame* m_frame = nullptr;
};

TEST_F(MinimapFrameDisplay, OutdoorTilesMeetUnderThePlayerInsideTheMask) {
  Paint(4);
  // 15 pixels along both axes is about 21 from the centre, well inside the circle's 43 and clear
  // of the seams between the tiles.
  const gltest::Rgb upperLeft = At(-15, 15), upperRight = At(15, 15), lowerRight = At(15, -15),
                    lowerLeft = At(-15, -15);
  EXPECT_TRUE(Lit(upperLeft, true, false, false)) << upperLeft.r << "," << upperLeft.g << "," << upperLeft.b;
  EXPECT_TRUE(Lit(upperRight, false, true, false)) << upperRight.r << "," << upperRight.g << "," << upperRight.b;
  EXPECT_TRUE(Lit(lowerRight, true, true, false)) << lowerRight.r << "," << lowerRight.g << "," << lowerRight.b;
  EXPECT_TRUE(Lit(lowerLeft, false, false, true)) << lowerLeft.r << "," << lowerLeft.g << "," << lowerLeft.b;
  // The square's corners lie outside the circle.
  const int far = kSide / 2 - 3;
  // far is 43 - 3 = 40, so these points are about 57 pixels from the centre: outside the circle
  // but still within the square.
  for (const gltest::Rgb& corner : {At(-far, far), At(far, far), At(far, -far), At(-far, -far)})
    EXPECT_TRUE(gltest::Near(corner, {0, 0, 0}, 4)) << corner.r << "," << corner.g << "," << corner.b;
}

TEST_F(MinimapFrameDisplay, IndoorTileComesThroughTheRenderTarget) {
  ASSERT_NE(g_minimapFrame.renderTarget, nullptr);
  s_indoors = 1;
  Paint(6);
  // Proves that the frame took the indoor path before any colour is judged.
  ASSERT_EQ(g_minimapFrame.indoor.indoors, 1);
  // The second point is about 28 pixels out in the lower right, which is yellow outdoors. Magenta
  // there shows that the hut's tile fills more than the middle.
  const gltest::Rgb centre = At(0, 0), off = At(20, -20);
  EXPECT_TRUE(Lit(centre, true, false, true)) << centre.r << "," << centre.g << "," << centre.b;
  EXPECT_TRUE(Lit(off, true, false, true)) << off.r << "," << off.g << "," << off.b;
  const int far = kSide / 2 - 3;
  EXPECT_TRUE(gltest::Near(At(far, far), {0, 0, 0}, 4));
  EXPECT_TRUE(gltest::Near(At(-far, -far), {0, 0, 0}, 4));
}

}  // namespace
