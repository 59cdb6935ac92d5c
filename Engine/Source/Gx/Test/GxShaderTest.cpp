/*
 * Checks shader loading from the permutation file format, sharing by name, parameter lookup,
 * constant upload and release. Files live in a map in memory, served by a reader hooked into the
 * loader, so tests can build good and damaged ones byte by byte. The fixture sets the device's
 * shader targets to match the blocks that ShaderWriter fills. A file that cannot be used still
 * yields a shader object, marked invalid and without parameters, which the caller must release
 * like a good one.
 */
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Gx/Test/GxShaderWriter.h"
#include "SStr.h"
#include "TestGxDevice.h"

using namespace NQuorrel;

namespace {

// Keyed by exact name, case included, so a lookup of a differently cased name fails here.
std::map<std::string, std::vector<uint8_t>> s_files;
// Counts misses as well as hits, which lets tests tell a shared shader from one read twice.
uint32_t s_reads = 0;

int32_t ReadFixture(const char* name, TSGrowableArray<uint8_t>& out) {
  ++s_reads;
  auto it = s_files.find(name);
  if (it == s_files.end()) return 0;
  out.SetCount(uint32_t(it->second.size()));
  // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (!it->second.empty()) memcpy(out.Ptr(), it->second.data(), it->second.size());
  return 1;
}

class GxShaderTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    // These pick the block to load from the file's offset table; ps.bls has its only block at
    // target 10 of 12.
    m_device->m_caps.m_pixelShaderTarget = 10;
    m_device->m_caps.m_vertexShaderTarget = 2;
    GxShaderSetFileReader(ReadFixture);
    s_files.clear();
    s_reads = 0;
    ShaderWriter::Permutation p;
    p.first = {{"hidden", 0, CGxShaderParam::Type_Vector4}};
    p.second = {{"color", 1, CGxShaderParam::Type_Vector4}, {"xform", 2, CGxShaderParam::Type_Matrix44}};
    p.code = "!!ARB";
    m_perm = p;
    s_files["ps.bls"] = ShaderWriter::File("SPXG", 12, 10, {p});
  }
  void TearDown() override {
    // The reader hook is not part of the device, so it is removed here to keep it from reaching
    // other tests.
    GxShaderSetFileReader(nullptr);
    GxDeviceFixture::TearDown();
  }
  ShaderWriter::Permutation m_perm;
};

TEST_F(GxShaderTest, LoadsAndSharesByNameWithoutCase) {
  CGxPixelShader* a = nullptr;
  CGxPixelShader* b = nullptr;
  GxPixelShaderCreate(&a, "ps.bls");
  // The second request is met from the loaded shaders. Going to the reader would raise s_reads and
  // fail, as the map has no upper-case entry.
  GxPixelShaderCreate(&b, "PS.BLS");
  EXPECT_EQ(a, b);
  EXPECT_EQ(2u, a->m_refCount);
  EXPECT_EQ(1u, s_reads);
  ASSERT_EQ(1u, a->m_valid);
  EXPECT_EQ(5u, a->m_code.Count());
  EXPECT_EQ(0, memcmp(a->m_code.Ptr(), "!!ARB", 5));
  EXPECT_EQ(0xABCDu, a->m_kept);
  CGxShaderParam* color = GxShaderParamFind(a, "color");
  ASSERT_TRUE(color);
  EXPECT_EQ(1u, color->m_constantRegister);
  // The writer fills all 16 floats of a parameter with 1.0, even for a vector, so the last one
  // shows that the whole array was loaded.
  EXPECT_EQ(1.0f, color->m_value[15]);
  EXPECT_EQ(nullptr, GxShaderParamFind(a, "hidden"));  // only the second list is searched
  EXPECT_EQ(nullptr, GxShaderParamFind(a, "COLOR"));
  EXPECT_EQ(color, GxShaderParamFirst(a));
  EXPECT_EQ(std::string("xform"), GxShaderParamNext(color)->m_name);
  EXPECT_EQ(nullptr, GxShaderParamNext(GxShaderParamNext(color)));
  GxPixelShaderRelease(&b);
  EXPECT_EQ(nullptr, b);
  GxPixelShaderRelease(&a);
  // The count went from 2 to 0 over the two releases, and the last one takes the shader off the
  // device's list.
  EXPECT_EQ(nullptr, m_device->m_pixelShaders.Head());
}

TEST_F(GxShaderTest, SecondPermutationAfterPadding) {
  ShaderWriter::Permutation q = m_perm;
  q.code = "12345678";
  s_files["multi.bls"] = ShaderWriter::File("SPXG", 12, 10, {m_perm, q});
  CGxPixelShader* s[2] = {};
  GxPixelShaderCreateMulti(s, "multi.bls", 2);
  ASSERT_EQ(1u, s[0]->m_valid);
  ASSERT_EQ(1u, s[1]->m_valid);
  EXPECT_EQ(8u, s[1]->m_code.Count());  // code size 5 was followed by 3 bytes of padding
  EXPECT_NE(s[0], s[1]);
  GxPixelShaderRelease(&s[0]);
  GxPixelShaderRelease(&s[1]);
}

TEST_F(GxShaderTest, BadFilesLeaveShadersInvalid) {
  std::vector<uint8_t> good = s_files["ps.bls"];
  std::vector<uint8_t> wrongTarget = ShaderWriter::File("SPXG", 12, 9, {m_perm});
  std::vector<uint8_t> wrongMagic = ShaderWriter::File("SVXG", 12, 10, {m_perm});
  // The file ends in 5 code bytes and 3 of padding, so cutting 8 removes the whole code while its
  // size field still says 5.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 8);
  std::vector<uint8_t> hugeCount = good;
  // The offset skips the 12-byte header and 12 table entries of 4 bytes. In little-endian order
  // the count 1 becomes 0x7F0000FF.
  hugeCount[12 + 48] = 0xFF, hugeCount[12 + 48 + 3] = 0x7F;  // first parameter count
  std::vector<uint8_t> badOffset = good;
  badOffset[12 + 40 + 3] = 0x40;  // target 10's block far past the end
  std::vector<uint8_t> badType = good;
  // Past the header and table come the count (4), name (64), register (4) and values (64), and
  // then the type.
  badType[12 + 48 + 4 + 64 + 4 + 64] = 9;  // the first parameter's type
  std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 20);
  // The header claims two permutations while one is stored and one is requested.
  std::vector<uint8_t> countMismatch = ShaderWriter::File("SPXG", 12, 10, {m_perm}, 2);
  const std::vector<uint8_t>* files[] = {&wrongTarget, &wrongMagic, &truncated,   &hugeCount,
                                         &badOffset,   &badType,    &shortHeader, &countMismatch};
  for (const std::vector<uint8_t>* file : files) {
    s_files["bad.bls"] = *file;
    CGxPixelShader* s = nullptr;
    GxPixelShaderCreate(&s, "bad.bls");
    ASSERT_TRUE(s);
    EXPECT_EQ(0u, s->m_valid) << (file - files[0]);
    EXPECT_EQ(nullptr, GxShaderParamFirst(s));
    GxPixelShaderRelease(&s);
  }
}

TEST_F(GxShaderTest, MissingFileOrTarget) {
  CGxPixelShader* s = nullptr;
  GxPixelShaderCreate(&s, "none.bls");
  EXPECT_EQ(0u, s->m_valid);
  GxPixelShaderRelease(&s);
  m_device->m_caps.m_pixelShaderTarget = -1;
  GxPixelShaderCreate(&s, "ps.bls");
  EXPECT_EQ(0u, s->m_valid);
  // The earlier request for none.bls accounts for the one read.
  EXPECT_EQ(0u, s_reads - 1);  // no target: the file is not read
  GxPixelShaderRelease(&s);
  EXPECT_DEATH(GxPixelShaderCreate(&s, nullptr), "filename");
}

TEST_F(GxShaderTest, VertexShaders) {
  s_files["vs.bls"] = ShaderWriter::File("SVXG", 6, 2, {m_perm});
  CGxVertexShader* v = nullptr;
  GxVertexShaderCreate(&v, "vs.bls");
  EXPECT_EQ(1u, v->m_valid);
  EXPECT_EQ(1u, v->ShaderKind());
  GxVertexShaderRelease(&v);
}

TEST_F(GxShaderTest, NameMatchesFirst63Characters) {
  std::string longName(63, 'a');
  ShaderWriter::Permutation p;
  // The name field holds 64 bytes, here 63 letters and an X with no terminator, so the loader has
  // to end the name itself.
  p.second = {{longName + "XYZ", 0, CGxShaderParam::Type_Vector4}};
  s_files["long.bls"] = ShaderWriter::File("SPXG", 12, 10, {p});
  CGxPixelShader* s = nullptr;
  GxPixelShaderCreate(&s, "long.bls");
  ASSERT_EQ(1u, s->m_valid);
  EXPECT_EQ(63u, SStrLen(GxShaderParamFirst(s)->m_name));  // names are terminated
  // The names differ only from character 64 on, which the comparison ignores.
  EXPECT_TRUE(GxShaderParamFind(s, (longName + "Q").c_str()));
  GxPixelShaderRelease(&s);
}

TEST_F(GxShaderTest, ParameterSettersAndFlush) {
  CGxPixelShader* s = nullptr;
  GxPixelShaderCreate(&s, "ps.bls");
  // A null parameter, as a failed lookup gives, is ignored and marks nothing as changed.
  GxShaderParamSetVector4(s, nullptr, C4Vector(1, 2, 3, 4));
  EXPECT_EQ(0u, s->m_constantsChanged);
  CGxShaderParam* color = GxShaderParamFind(s, "color");
  GxShaderParamSetVector4(s, color, C4Vector(1, 2, 3, 4));
  EXPECT_EQ(1u, s->m_constantsChanged);
  EXPECT_EQ(4.0f, color->m_value[3]);
  EXPECT_DEATH(GxShaderParamSetMatrix44(s, color, C44Matrix()), "type == Type_Matrix44");
  GxRsSet(GxRs_PixelShader, static_cast<void*>(s));
  m_device->ClearEvents();
  m_device->RsApplyDirty(0);
  // Flushing with the shader bound sends the changed constant at register 1 and clears the
  // shader's changed flag.
  EXPECT_EQ(1u, m_device->Count(CGxDeviceRecording::Rec_ShaderConstant, 1));
  EXPECT_EQ(0u, s->m_constantsChanged);
  GxPixelShaderRelease(&s);
  void* bound;
  GxRsGet(GxRs_PixelShader, &bound);
  EXPECT_EQ(nullptr, bound);  // a freed shader does not stay bound
}

}  // namespace
