// The OpenGL device under Mesa's software renderer: drawing through the front end and
// reading the pixels back.
#include "Gx/CGxDeviceOpenGL/GlExt.h"
#include "Os/OsInput.h"
#include "TestGlDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace NQuorrel;
using namespace gltest;

namespace {

constexpr int kW = 64;
constexpr int kH = 64;

const CImVector kWhite(0xFF, 0xFF, 0xFF, 0xFF);
const CImVector kRed(0, 0, 0xFF, 0xFF);
const CImVector kGreen(0, 0xFF, 0, 0xFF);
const CImVector kBlue(0xFF, 0, 0, 0xFF);

// ---- texture fill callbacks

struct TexData {
  std::vector<uint8_t> bytes;
  uint32_t pitch = 0;
};

void FillFromData(EGxTexCommand command, uint32_t, uint32_t, uint32_t, uint32_t level, void* arg, uint32_t& pitch,
                  const void*& pixels) {
  auto* data = static_cast<TexData*>(arg);
  if (command != GxTex_Latch) return;
  pitch = data->pitch;
  pixels = data->bytes.data();
}

void FillNothing(EGxTexCommand, uint32_t, uint32_t, uint32_t, uint32_t, void*, uint32_t& pitch, const void*& pixels) {
  pitch = 0;
  pixels = nullptr;
}

// ---- shader files held in memory

std::map<std::string, std::vector<uint8_t>> s_files;

int32_t ReadFile(const char* name, TSGrowableArray<uint8_t>& out) {
  auto it = s_files.find(name);
  if (it == s_files.end()) return 0;
  out.SetCount(uint32_t(it->second.size()));
  memcpy(out.Ptr(), it->second.data(), it->second.size());
  return 1;
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// A one-permutation shader file with the code at the given target and no parameters.
std::vector<uint8_t> ShaderFile(const char* magic, uint32_t targets, uint32_t target, const std::string& code) {
  std::vector<uint8_t> f(magic, magic + 4);
  Put32(f, GxShaderFile::kVersion);
  Put32(f, 1);
  uint32_t offset = GxShaderFile::kHeaderBytes + targets * 4;
  for (uint32_t t = 0; t < targets; ++t) Put32(f, t == target ? offset : 0);
  Put32(f, 0);
  Put32(f, 0);
  Put32(f, 0);
  Put32(f, uint32_t(code.size()));
  f.insert(f.end(), code.begin(), code.end());
  while (f.size() % 4) f.push_back(0);
  return f;
}

class GlDeviceDrawTest : public testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_NE(CreateDevice(kW, kH), nullptr); }
  static void TearDownTestSuite() { GxDevDestroy(g_theGxDevicePtr); }
  void SetUp() override {
    ASSERT_NE(g_theGxDevicePtr, nullptr);
    GxRsPush();
    PixelProjection(kW, kH);
    GxXformSetViewport(0, 1, 0, 1, 0, 1);
    GxSceneSetClearColor(CImVector(0, 0, 0, 0xFF));
    GxSceneClear(3);
  }
  void TearDown() override { GxRsPop(); }
};

TEST_F(GlDeviceDrawTest, CapabilitiesOfTheSoftwareRenderer) {
  const CGxCaps& caps = GxCaps();
  EXPECT_GE(caps.m_numTmus, 2u);
  EXPECT_LE(caps.m_numTmus, 8u);
  EXPECT_EQ(caps.m_colorFormat, 1u);
  EXPECT_EQ(caps.m_numStreams, 16u);
  EXPECT_EQ(caps.m_rttFormat[GxTex_Argb8888], 1u);
  EXPECT_EQ(caps.m_maxTextureSize, 16384u);  // llvmpipe
  EXPECT_EQ(GxDevApi(), uint32_t(GxApi_OpenGl));
  EXPECT_NE(GxDevWindowHandle(), nullptr);
  CGxRect r;
  GxDevWindowRect(&r);
  EXPECT_EQ(r.maxX, float(kW));
  EXPECT_EQ(r.maxY, float(kH));
  EXPECT_TRUE(GxDevWindowHasArea());
}

TEST_F(GlDeviceDrawTest, ClearMasksAndTheRedClearOfAbnormalView) {
  struct Case {
    uint32_t mask;
    bool normalView;
    Rgb want;
  } cases[] = {{1, true, {0, 255, 0}}, {2, true, {0, 0, 0}}, {3, true, {0, 255, 0}}, {1, false, {255, 0, 0}}};
  for (const Case& c : cases) {
    GxSceneSetClearColor(CImVector(0, 0, 0, 0xFF));
    GxSceneClear(3);
    GxSceneSetClearColor(kGreen);
    GxMasterEnableSet(GxMasterEnable_NormalView, c.normalView);
    GxSceneClear(c.mask);
    GxMasterEnableSet(GxMasterEnable_NormalView, 1);
    EXPECT_TRUE(Near(Pixel(10, 10), c.want)) << "mask " << c.mask;
  }
  // Depth: a clear of depth only leaves 1.0 behind.
  TSGrowableArray<float> depth;
  GxSceneRead(CGxIRect{0, 0, 1, 1}, depth);
  ASSERT_EQ(depth.Count(), 1u);
  EXPECT_FLOAT_EQ(depth[0], 1.0f);
}

TEST_F(GlDeviceDrawTest, VertexColoursAndReadBackClamping) {
  Quad(0, 0, kW / 2, kH, kRed);
  Quad(kW / 2, 0, kW, kH, kBlue);
  EXPECT_TRUE(Near(Pixel(5, 5), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(50, 60), {0, 0, 255}));
  // A rectangle partly outside keeps its inside part, top row first.
  Quad(0, kH - 1, kW, kH, kGreen);
  TSGrowableArray<CImVector> pixels;
  GxSceneReadRect(CGxIRect{-10, -10, 3, 2}, pixels);
  ASSERT_EQ(pixels.Count(), 6u);
  EXPECT_EQ(pixels[0].g, 0xFF);
  EXPECT_EQ(pixels[0].r, 0);
  EXPECT_EQ(pixels[2].r, 0xFF);
}

TEST_F(GlDeviceDrawTest, AlphaBlendMixesWithTheFrame) {
  GxSceneSetClearColor(kBlue);
  GxSceneClear(3);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  Quad(0, 0, kW, kH, CImVector(0, 0, 0xFF, 0x80));
  EXPECT_TRUE(Near(Pixel(32, 32), {128, 0, 127}));
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Add));
  Quad(0, 0, kW, kH, CImVector(0, 0xFF, 0, 0x80));
  EXPECT_TRUE(Near(Pixel(32, 32), {128, 128, 127}));
}

TEST_F(GlDeviceDrawTest, DirectionalLightLightsFacesTurnedTowardsIt) {
  CGxLight light;
  GxLightInit(&light);
  light.m_isEnabled = 1;
  light.m_position = C3Vector(0, 0, -1);  // travelling along -z
  light.m_dirColor = kWhite;
  light.m_dirIntensity = 1.0f;
  light.m_ambIntensity = 0.0f;
  light.m_specIntensity = 0.0f;
  GxLightSet(0, light, C3Vector(0, 0, 0), 1);
  GxRsSet(GxRs_Lighting, 1);
  Quad(0, 0, kW / 2, kH, kWhite, false, C3Vector(0, 0, 1));
  Quad(kW / 2, 0, kW, kH, kWhite, false, C3Vector(0, 0, -1));
  EXPECT_TRUE(Near(Pixel(10, 10), {255, 255, 255}));
  EXPECT_TRUE(Near(Pixel(50, 10), {0, 0, 0}));
  GxLightEnable(0, 0);
  Quad(0, 0, kW / 2, kH, kWhite, false, C3Vector(0, 0, 1));
  EXPECT_TRUE(Near(Pixel(10, 10), {0, 0, 0}));
}

TEST_F(GlDeviceDrawTest, TexturedQuadShowsTheTexels) {
  // 8 x 8 Argb8888: left half red, right half green; the bottom row (v = 0) blue.
  TexData data;
  data.pitch = 8 * 4;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      CImVector c = y == 0 ? kBlue : (x < 4 ? kRed : kGreen);
      data.bytes.insert(data.bytes.end(), {c.b, c.g, c.r, c.a});
    }
  }
  CGxTex* tex = nullptr;
  ASSERT_TRUE(
      GxTexCreate(8, 8, GxTex_Argb8888, CGxTexFlags(GxTex_Nearest, 0, 0, 0, 0, 0, 0), &data, FillFromData, &tex));
  GxRsSet(GxRs_Texture0, static_cast<void*>(tex));
  Quad(0, 0, kW, kH, kWhite, true);
  EXPECT_TRUE(Near(Pixel(10, 40), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(50, 40), {0, 255, 0}));
  EXPECT_TRUE(Near(Pixel(50, 2), {0, 0, 255}));
  EXPECT_NE(tex->m_apiSpecificData, nullptr);
  // An update of one texel column sends only the rectangle.
  for (int y = 0; y < 8; ++y) memcpy(&data.bytes[size_t(y * 8 + 7) * 4], &kBlue, 4);
  GxTexUpdate(tex, 7, 0, 8, 8, 1);
  Quad(0, 0, kW, kH, kWhite, true);
  EXPECT_TRUE(Near(Pixel(60, 40), {0, 0, 255}));
  EXPECT_TRUE(Near(Pixel(50, 40), {0, 255, 0}));
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
  GxTexDestroy(tex);
}

// The combiner blends over uniform textures: a layer mixed in by its alpha map times its
// own alpha, the vertex colour (here the unlit quad's grey) scaling the mixture, and a
// colour mixed in by its opacity where the mask is set; and the plain lit form.
TEST_F(GlDeviceDrawTest, CombinerBlendsMixLayersByAlphaAndScaleByTheVertexColour) {
  ASSERT_GE(GxCaps().m_numTexCombiners, 5u);
  struct Unit {
    CImVector texel;
    EGxTexBlend blend;
  };
  const CImVector grey(0x80, 0x80, 0x80, 0xFF);
  struct Case {
    std::vector<Unit> units;
    Rgb want;
  } cases[] = {
      {{{kRed, GxTexBlend_Opaque},
        {CImVector(0xFF, 0xFF, 0xFF, 0x80), GxTexBlend_MaskNext},
        {kGreen, GxTexBlend_PrevAlphaMix},
        {kWhite, GxTexBlend_LitMaskNext},
        {CImVector(0xFF, 0, 0, 0x80), GxTexBlend_PrevAlphaMix}},
       {32, 32, 128}},
      // A clear mask leaves the lit mixture alone.
      {{{kRed, GxTexBlend_Opaque},
        {CImVector(0xFF, 0xFF, 0xFF, 0x80), GxTexBlend_MaskNext},
        {kGreen, GxTexBlend_PrevAlphaMix},
        {CImVector(0, 0, 0, 0), GxTexBlend_LitMaskNext},
        {CImVector(0xFF, 0, 0, 0x80), GxTexBlend_PrevAlphaMix}},
       {64, 64, 0}},
      {{{kRed, GxTexBlend_Opaque}, {kGreen, GxTexBlend_Lit}}, {128, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<TexData> data(c.units.size());
    std::vector<CGxTex*> textures(c.units.size(), nullptr);
    for (uint32_t u = 0; u < c.units.size(); ++u) {
      const CImVector& t = c.units[u].texel;
      data[u].pitch = 8 * 4;
      for (int i = 0; i < 64; ++i) data[u].bytes.insert(data[u].bytes.end(), {t.b, t.g, t.r, t.a});
      ASSERT_TRUE(GxTexCreate(8, 8, GxTex_Argb8888, CGxTexFlags(GxTex_Nearest, 0, 0, 0, 0, 0, 0), &data[u],
                              FillFromData, &textures[u]));
      GxRsSet(EGxRenderState(GxRs_Texture0 + u), static_cast<void*>(textures[u]));
      GxRsSet(EGxRenderState(GxRs_ColorOp0 + u), int32_t(c.units[u].blend));
    }
    Quad(0, 0, kW, kH, grey, true);
    EXPECT_TRUE(Near(Pixel(32, 32), c.want, 3)) << c.units.size() << " units";
    for (uint32_t u = 0; u < c.units.size(); ++u) {
      GxRsSet(EGxRenderState(GxRs_Texture0 + u), static_cast<void*>(nullptr));
      GxRsSet(EGxRenderState(GxRs_ColorOp0 + u), int32_t(GxTexBlend_Modulate));
      GxTexDestroy(textures[u]);
    }
  }
}

// Eye-linear coordinates are the engine's eye space, depth growing away from the eye: a
// texture matrix u = eye z over a quad 0.75 in front picks the right (green) half.
TEST_F(GlDeviceDrawTest, EyeLinearCoordinatesGrowWithEyeDepth) {
  TexData data;
  data.pitch = 8 * 4;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      CImVector c = x < 4 ? kRed : kGreen;
      data.bytes.insert(data.bytes.end(), {c.b, c.g, c.r, c.a});
    }
  CGxTex* tex = nullptr;
  ASSERT_TRUE(
      GxTexCreate(8, 8, GxTex_Argb8888, CGxTexFlags(GxTex_Nearest, 0, 0, 0, 0, 0, 0), &data, FillFromData, &tex));
  GxRsSet(GxRs_Texture0, static_cast<void*>(tex));
  GxRsSet(GxRs_TexGen0, int32_t(GxTexGen_EyeLinear));
  GxRsSet(GxRs_TexTransform0, 1);
  GxRsSet(GxRs_DepthTest, 0);
  C44Matrix depthToU(0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 1);
  GxXformPushSet(GxXform_Tex0, depthToU);
  C3Vector pos[4] = {{0, 0, 0.75f}, {kW, 0, 0.75f}, {kW, kH, 0.75f}, {0, kH, 0.75f}};
  C3Vector normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  CImVector colors[4] = {kWhite, kWhite, kWhite, kWhite};
  C2Vector uv[4];
  DrawQuad(pos, normals, colors, uv);
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), {0, 255, 0}));
  GxXformPop(GxXform_Tex0);
  GxRsSet(GxRs_TexTransform0, 0);
  GxRsSet(GxRs_TexGen0, int32_t(GxTexGen_Disable));
  GxRsSet(GxRs_DepthTest, 1);
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
  GxTexDestroy(tex);
}

// One DXT1 block of a single 5-6-5 colour.
void SolidDxt1Block(uint8_t* block, uint16_t color) {
  block[0] = uint8_t(color);
  block[1] = uint8_t(color >> 8);
  block[2] = uint8_t(color);
  block[3] = uint8_t(color >> 8);
  memset(block + 4, 0, 4);
}

TEST_F(GlDeviceDrawTest, DxtDataOfAnUncompressedTextureIsDecodedPerRectangle) {
  // 8 x 8 texels as 2 x 2 DXT1 blocks: red, green / blue, white (rows of blocks from v = 0).
  TexData data;
  data.bytes.resize(32);
  const uint16_t colors[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  for (int b = 0; b < 4; ++b) SolidDxt1Block(&data.bytes[size_t(b) * 8], colors[b]);
  data.pitch = 16;  // one row of blocks
  CGxTex* tex = nullptr;
  ASSERT_TRUE(GxTexCreate(8, 8, GxTex_Rgb565, CGxTexFlags(GxTex_Nearest, 0, 0, 0, 0, 0, 0), &data, FillFromData, &tex));
  GxTexSetDataFormat(tex, GxTex_Dxt1);
  GxRsSet(GxRs_Texture0, static_cast<void*>(tex));
  Quad(0, 0, kW, kH, kWhite, true);
  EXPECT_TRUE(Near(Pixel(10, 10), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(50, 10), {0, 255, 0}));
  EXPECT_TRUE(Near(Pixel(10, 50), {0, 0, 255}));
  EXPECT_TRUE(Near(Pixel(50, 50), {255, 255, 255}));
  // The last block turns red; only its rectangle is decoded and sent.
  SolidDxt1Block(&data.bytes[24], 0xF800);
  GxTexUpdate(tex, 4, 4, 8, 8, 1);
  Quad(0, 0, kW, kH, kWhite, true);
  EXPECT_TRUE(Near(Pixel(50, 50), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(10, 50), {0, 0, 255}));
  EXPECT_TRUE(Near(Pixel(50, 10), {0, 255, 0}));
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
  GxTexDestroy(tex);
}

TEST_F(GlDeviceDrawTest, ArbVertexAndFragmentProgramsCompileAndDraw) {
  const GlExt& e = g_glExt;
  if (!e.arbVertexProgram || !e.arbFragmentProgram) GTEST_SKIP() << "no ARB programs";
  // The vertex program takes its transform from four constants declared over local
  // parameters: the device makes them environment parameters.
  s_files["vp"] = ShaderFile("SVXG", GxShaderFile::kVertexTargets, 2,
                             "!!ARBvp1.0\n"
                             "PARAM c0[4] = { program.local[0..3] };\n"
                             "DP4 result.position.x, c0[0], vertex.position;\n"
                             "DP4 result.position.y, c0[1], vertex.position;\n"
                             "DP4 result.position.z, c0[2], vertex.position;\n"
                             "DP4 result.position.w, c0[3], vertex.position;\n"
                             "MOV result.color, vertex.color;\n"
                             "END\n");
  s_files["fp"] = ShaderFile("SPXG", GxShaderFile::kPixelTargets, CGxPixelShader::Target_arbfp1,
                             "!!ARBfp1.0\nPARAM k = program.local[0];\nMOV result.color, k;\nEND\n");
  GxShaderSetFileReader(ReadFile);
  CGxVertexShader* vs = nullptr;
  CGxPixelShader* ps = nullptr;
  GxVertexShaderCreate(&vs, "vp");
  GxPixelShaderCreate(&ps, "fp");
  ASSERT_NE(vs, nullptr);
  ASSERT_NE(ps, nullptr);
  EXPECT_TRUE(vs->m_valid);
  EXPECT_TRUE(ps->m_valid);
  EXPECT_NE(vs->m_apiProgram, 0u);
  GxRsSet(GxRs_VertexShader, static_cast<void*>(vs));
  GxRsSet(GxRs_PixelShader, static_cast<void*>(ps));
  // Rows of the pixel-to-clip transform (column vectors for DP4).
  const float rows[16] = {2.0f / kW, 0, 0, -1, 0, 2.0f / kH, 0, -1, 0, 0, 0, 0, 0, 0, 0, 1};
  GxVertexShaderConstantsSet(0, rows, 4);
  const float green[4] = {0, 1, 0, 1};
  GxPixelShaderConstantsSet(0, green, 1);
  Quad(0, 0, kW / 2, kH, kRed);
  EXPECT_TRUE(Near(Pixel(10, 10), {0, 255, 0}));
  EXPECT_TRUE(Near(Pixel(50, 10), {0, 0, 0}));
  GxRsSet(GxRs_PixelShader, static_cast<void*>(nullptr));
  GxRsSet(GxRs_VertexShader, static_cast<void*>(nullptr));
  Quad(kW / 2, 0, kW, kH, kRed);
  EXPECT_TRUE(Near(Pixel(50, 10), {255, 0, 0}));
  EXPECT_EQ(Device()->DsGet(CGxDeviceOpenGl::Ds_VertexProgram), 0u);
  GxVertexShaderRelease(&vs);
  GxPixelShaderRelease(&ps);
  GxShaderSetFileReader(nullptr);
}

TEST_F(GlDeviceDrawTest, RenderTargetImageIsCopiedUpright) {
  CGxTex* tex = nullptr;
  ASSERT_TRUE(
      GxTexCreate(64, 64, GxTex_Argb8888, CGxTexFlags(GxTex_Nearest, 0, 0, 0, 0, 1, 0), nullptr, FillNothing, &tex));
  GxRenderTargetSet(0, tex, 0);
  EXPECT_EQ(Device()->DsGet(CGxDeviceOpenGl::Ds_CullFace), uint32_t(GL_FRONT));
  GxSceneSetClearColor(kGreen);
  GxSceneClear(3);
  Quad(0, 32, 64, 64, kRed);     // the upper half
  GxRenderTargetSet(0, tex, 0);  // the same pair again: nothing happens
  GxRenderTargetSet(0, nullptr, 0);
  EXPECT_EQ(Device()->DsGet(CGxDeviceOpenGl::Ds_CullFace), uint32_t(GL_BACK));
  CGxRect r;
  GxDevWindowRect(&r);
  EXPECT_EQ(r.maxX, float(kW));
  GxSceneSetClearColor(CImVector(0, 0, 0, 0xFF));
  GxSceneClear(3);
  // Image rows run from the top down: v = 0 at the top of the window.
  GxRsSet(GxRs_Texture0, static_cast<void*>(tex));
  NQuorrel::C3Vector pos[4] = {{0, kH, 0}, {kW, kH, 0}, {kW, 0, 0}, {0, 0, 0}};
  NQuorrel::CImVector colors[4] = {kWhite, kWhite, kWhite, kWhite};
  NQuorrel::C2Vector uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  DrawQuad(pos, nullptr, colors, uv);
  EXPECT_TRUE(Near(Pixel(32, 50), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(32, 10), {0, 255, 0}));
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
  GxTexDestroy(tex);
}

// The last frame's count of a kind, the whole frame's and its world's, in screens of the window.
struct Fill {
  double frame, world;
};
Fill LastFill(EGxFillCount kind) {
  uint32_t frame = 0, world = 0;
  GxFillCountGet(kind, &frame, &world);
  return {double(frame) / double(kW * kH), double(world) / double(kW * kH)};
}

// A quad over the whole window at depth z (nearer as z falls) up to height y1.
void DepthQuad(float y1, float z, const CImVector& color) {
  C3Vector pos[4] = {{0, 0, z}, {kW, 0, z}, {kW, y1, z}, {0, y1, z}};
  CImVector colors[4] = {color, color, color, color};
  DrawQuad(pos, nullptr, colors, nullptr);
}

TEST_F(GlDeviceDrawTest, FillCountReadsTheFrameAndItsWorldInScreens) {
  ASSERT_TRUE(GxFillCountEnable(1));
  GxScenePresent();  // counting starts with the next frame
  GxFillCountWorld(1);
  Quad(0, 0, kW, kH, kRed);
  GxFillCountWorld(0);
  Quad(0, 0, kW, kH / 2, kGreen);
  Quad(0, 0, kW / 4, kH, kBlue);
  GxScenePresent();
  // The driver also shades the blocks along a quad's diagonal for both its triangles.
  Fill fill = LastFill(GxFillCount_Shaded);
  EXPECT_NEAR(fill.world, 1.0, 0.1);
  EXPECT_NEAR(fill.frame, 1.75, 0.2);
  EXPECT_GE(fill.frame - fill.world, 0.75);
  // Each pixel passes once per quad that covers it.
  fill = LastFill(GxFillCount_Passed);
  EXPECT_EQ(fill.world, 1.0);
  EXPECT_EQ(fill.frame, 1.75);
  // Off from the next present: the frame after counts nothing.
  ASSERT_TRUE(GxFillCountEnable(0));
  GxScenePresent();
  GxFillCountWorld(1);
  Quad(0, 0, kW, kH, kRed);
  GxFillCountWorld(0);
  GxScenePresent();
  for (EGxFillCount kind : {GxFillCount_Shaded, GxFillCount_Passed}) {
    fill = LastFill(kind);
    EXPECT_EQ(fill.frame, 0.0) << kind;
    EXPECT_EQ(fill.world, 0.0) << kind;
  }
}

TEST_F(GlDeviceDrawTest, FillCountPassedLeavesOutWhatTheDepthTestHides) {
  GxRsSet(GxRs_DepthTest, 1);
  GxRsSet(GxRs_DepthWrite, 1);
  ASSERT_TRUE(GxFillCountEnable(1));
  GxScenePresent();
  GxSceneClear(3);
  GxFillCountWorld(1);
  DepthQuad(kH, 0.0f, kRed);
  GxFillCountWorld(0);
  DepthQuad(kH, 0.75f, kGreen);     // behind the red: hidden
  DepthQuad(kH / 2, -0.5f, kBlue);  // before it over the lower half
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 4), {0, 0, 255}));
  EXPECT_TRUE(Near(Pixel(kW / 2, 3 * kH / 4), {255, 0, 0}));
  GxScenePresent();
  Fill passed = LastFill(GxFillCount_Passed);
  EXPECT_EQ(passed.world, 1.0);
  EXPECT_EQ(passed.frame, 1.5);
  // The driver shades a hidden quad's blocks as well: its count is never below.
  Fill shaded = LastFill(GxFillCount_Shaded);
  EXPECT_NEAR(shaded.world, 1.0, 0.1);
  EXPECT_GE(shaded.frame, passed.frame);
  ASSERT_TRUE(GxFillCountEnable(0));
  GxScenePresent();
}

TEST_F(GlDeviceDrawTest, FillCountPassedLeavesOutWhatTheBlendLeavesAsItWas) {
  // Over blue, a red quad of alpha 0 on the upper half and of alpha 0x80 on the lower.
  // The blend's own alpha reference drops the fragments of alpha 0 where they would
  // leave the pixel as it was; where they change it, or as an opaque write, they count.
  struct Case {
    EGxBlend blend;
    double passed;
    Rgb upper;
  } cases[] = {
      {GxBlend_Alpha, 0.5, {0, 0, 255}},
      {GxBlend_Add, 0.5, {0, 0, 255}},
      {GxBlend_InvSrcAlphaAdd, 1.0, {255, 0, 255}},  // adds all of its colour
      {GxBlend_Opaque, 1.0, {255, 0, 0}},
  };
  ASSERT_TRUE(GxFillCountEnable(1));
  GxScenePresent();
  for (const Case& c : cases) {
    GxRsPush();
    GxSceneSetClearColor(kBlue);
    GxSceneClear(3);
    GxRsSet(GxRs_BlendingMode, int32_t(c.blend));
    Quad(0, kH / 2, kW, kH, CImVector(0, 0, 0xFF, 0));
    Quad(0, 0, kW, kH / 2, CImVector(0, 0, 0xFF, 0x80));
    EXPECT_TRUE(Near(Pixel(kW / 2, 3 * kH / 4), c.upper)) << c.blend;
    GxRsPop();
    GxScenePresent();
    EXPECT_EQ(LastFill(GxFillCount_Passed).frame, c.passed) << c.blend;
  }
  ASSERT_TRUE(GxFillCountEnable(0));
  GxScenePresent();
}

TEST_F(GlDeviceDrawTest, BrokerHandsOutBuffersInRotation) {
  if (!g_glExt.vertexBufferObject) GTEST_SKIP() << "no buffer objects";
  VboBroker* broker = new VboBroker(GL_ARRAY_BUFFER_ARB, 20);
  struct Case {
    uint32_t bytes;
    uint32_t row;
  } cases[] = {{1, 12}, {4096, 12}, {4097, 13}, {1048576, 20}};
  for (const Case& c : cases) {
    uint32_t before = broker->m_currentSlot[c.row];
    uint32_t name = broker->Select(c.bytes);
    uint32_t slot = (before + 1) % broker->m_slotCount[c.row];
    EXPECT_EQ(name, broker->m_names[c.row][slot]) << c.bytes;
    EXPECT_EQ(broker->LastSelected(), name);
  }
  EXPECT_EQ(broker->m_slotCount[12], 1200u);
  EXPECT_EQ(broker->m_slotCount[13], 150u);
  EXPECT_EQ(broker->m_slotCount[20], 1u);
  // Two selections on row 12 so far: 1,199 more reach slot 1 again after slot 0.
  uint32_t name = 0;
  for (uint32_t i = 0; i < 1198; ++i) name = broker->Select(4096);
  EXPECT_EQ(name, broker->m_names[12][0]);
  EXPECT_EQ(broker->Select(100), broker->m_names[12][1]);
  delete broker;
  Device()->DsSet(CGxDeviceOpenGl::Ds_ArrayBuffer, 0, 1);
}

TEST_F(GlDeviceDrawTest, StreamBrokerOverrideDrawsToo) {
  if (!g_glExt.vertexBufferObject) GTEST_SKIP() << "no buffer objects";
  // Overrides reach pools whose storage is made afterwards: a new static pool.
  GxDevOverride(GxOverride_BufferObjects, 1);
  CGxPool* pool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, 4 * 12);
  CGxBuf* buf = GxBufCreate(pool, 12, 4, 0);
  const C3Vector pos[4] = {{0, 0, 0}, {kW, 0, 0}, {kW, kH, 0}, {0, kH, 0}};
  GxBufData(buf, pos, sizeof(pos), 0);
  auto* storage = static_cast<CGxDeviceOpenGl::PoolStorage*>(pool->m_apiSpecific);
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(storage->m_kind, uint32_t(CGxDeviceOpenGl::Storage_BufferObject));
  GxRsSet(GxRs_MatDiffuse, kGreen);
  GxPrimVertexBuf(buf, GxVBF_P);
  static const uint16_t s_indices[6] = {0, 1, 2, 0, 2, 3};
  CGxBuf* ibuf = GxBufStream(GxPoolTarget_Index, 2, 6);
  GxBufData(ibuf, s_indices, sizeof(s_indices), 0);
  GxPrimIndexBuf(ibuf);
  CGxBatch batch{GxPrim_Triangles, 0, 6, 0, 3, 0};
  GxPrimDrawBatch(&batch);
  EXPECT_TRUE(Near(Pixel(32, 32), {0, 255, 0}));
  GxBufDestroy(buf);
  GxPoolDestroy(pool);
}

TEST(GlDeviceModeTest, ModeChangeAndExtensionSwitchKeepDrawing) {
  ASSERT_NE(CreateDevice(kW, kH), nullptr);
  PixelProjection(kW, kH);
  // A static pool filled before the change, and a texture bound across it.
  CGxPool* pool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, 4 * 12);
  CGxBuf* buf = GxBufCreate(pool, 12, 4, 0);
  const C3Vector pos[4] = {{0, 0, 0}, {96, 0, 0}, {96, 80, 0}, {0, 80, 0}};
  GxBufData(buf, pos, sizeof(pos), 0);
  TexData data;
  data.pitch = 8 * 4;
  for (int i = 0; i < 64; ++i) data.bytes.insert(data.bytes.end(), {0, 0, 0xFF, 0xFF});
  CGxTex* tex = nullptr;
  ASSERT_TRUE(
      GxTexCreate(8, 8, GxTex_Argb8888, CGxTexFlags(GxTex_Nearest, 0, 0, 0, 0, 0, 0), &data, FillFromData, &tex));
  GxRsSet(GxRs_Texture0, static_cast<void*>(tex));
  static const uint16_t s_indices[6] = {0, 1, 2, 0, 2, 3};
  struct Case {
    const char* vbo;  // the environment's word on buffer objects; null: unset
    bool vboOn;
  } cases[] = {{nullptr, true}, {"0", false}, {"no", false}, {"1", true}};
  for (const Case& c : cases) {
    if (c.vbo) {
      setenv("GL_ARB_vertex_buffer_object", c.vbo, 1);
    } else {
      unsetenv("GL_ARB_vertex_buffer_object");
    }
    ASSERT_TRUE(GxDevSetFormat(WindowFormat(96, 80)));
    EXPECT_EQ(g_glExt.vertexBufferObject, c.vboOn) << (c.vbo ? c.vbo : "(unset)");
    CGxRect r;
    GxDevWindowRect(&r);
    EXPECT_EQ(r.maxX, 96.0f);
    EXPECT_EQ(r.maxY, 80.0f);
    PixelProjection(96, 80);
    // The pool's storage went with the old context: its buffer reports invalid until refilled.
    EXPECT_FALSE(GxBufValid(buf));
    GxBufData(buf, pos, sizeof(pos), 0);
    EXPECT_TRUE(GxBufValid(buf));
    auto* storage = static_cast<CGxDeviceOpenGl::PoolStorage*>(pool->m_apiSpecific);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->m_kind,
              uint32_t(c.vboOn ? CGxDeviceOpenGl::Storage_BufferObject : CGxDeviceOpenGl::Storage_Memory));
    // The texture is rebuilt when the draw binds it; the quad draws with it.
    GxRsSet(GxRs_MatDiffuse, kWhite);
    GxPrimVertexBuf(buf, GxVBF_P);
    GxPrimIndexPtr(6, s_indices);
    CGxBatch batch{GxPrim_Triangles, 0, 6, 0, 3, 0};
    GxPrimDrawBatch(&batch);
    EXPECT_TRUE(Near(Pixel(10, 10), {255, 0, 0}));
    Quad(0, 0, 96, 80, kWhite, true);
    EXPECT_TRUE(Near(Pixel(10, 10), {255, 0, 0}));
    EXPECT_NE(tex->m_apiSpecificData, nullptr);
  }
  unsetenv("GL_ARB_vertex_buffer_object");
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
  GxTexDestroy(tex);
  GxBufDestroy(buf);
  GxPoolDestroy(pool);
  GxDevDestroy(g_theGxDevicePtr);
}

// The window system's resize reaches the device (its new video mode and window
// rectangle) before the size event is handed on.
TEST(GlDeviceModeTest, AWindowResizeReachesTheDeviceFirst) {
  ASSERT_NE(CreateDevice(kW, kH), nullptr);
  SDL_Event e;
  memset(&e, 0, sizeof(e));
  e.type = SDL_VIDEORESIZE;
  e.resize.w = 120;
  e.resize.h = 90;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
  int32_t kind = 0, w = 0, h = 0, unused = 0;
  uint32_t time = 0;
  while (OsInputGetEvent(&kind, &w, &h, &unused, &time) && kind != OS_INPUT_SIZE) {
  }
  EXPECT_EQ(kind, OS_INPUT_SIZE);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 90);
  CGxRect r;
  GxDevWindowRect(&r);
  EXPECT_EQ(r.maxX, 120.0f);
  EXPECT_EQ(r.maxY, 90.0f);
  ASSERT_NE(SDL_GetVideoSurface(), nullptr);
  EXPECT_EQ(SDL_GetVideoSurface()->w, 120);
  GxDevDestroy(g_theGxDevicePtr);
}

}  // namespace
