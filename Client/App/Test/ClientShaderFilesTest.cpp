// The device's shader files as the program reads them: from the archives, a missing
// or damaged one leaving its shader off.
#include "ClientShaderFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ClientAppTestEnv.h"
#include "ClientArchives.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Gx/Test/GxShaderWriter.h"
#include "SFile.h"
#include "TestGxDevice.h"

namespace {

// Three cases for the reader: a whole file, the same file without its last 12 bytes, and a name
// that is never put in the archive.
const char kGood[] = "Shaders\\Pixel\\Good.bls";
const char kCut[] = "Shaders\\Pixel\\Cut.bls";
const char kMissing[] = "Shaders\\Pixel\\Missing.bls";

// Builds a pixel shader file in memory with a single permutation, for the arbfp1 target, with one
// vector parameter named "tone". The tests look for that parameter to tell whether the file was
// really taken in.
std::string ShaderText() {
  ShaderWriter::Permutation p;
  p.second = {{"tone", 0, CGxShaderParam::Type_Vector4}};
  p.code = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";
  std::vector<uint8_t> bytes =
      ShaderWriter::File("SPXG", GxShaderFile::kPixelTargets, CGxPixelShader::Target_arbfp1, {p});
  return std::string(bytes.begin(), bytes.end());
}

// The base fixture comes up first because SetUp changes its device, and goes down last. In
// between, the archives of a fresh installation are opened and ClientReadShaderFile becomes the
// device's file reader.
class ClientShaderFilesTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    // Matches the target the test file is written for, so the good shader has a permutation this
    // device can pick.
    m_device->m_caps.m_pixelShaderTarget = CGxPixelShader::Target_arbfp1;
    std::string dir = AppTestMakeInstallation("Shaders");
    m_good = ShaderText();
    // The code runs past the file's end.
    AppTestWriteArchive(dir + "/Data/patch.VEK", {{kGood, m_good}, {kCut, m_good.substr(0, m_good.size() - 12)}});
    ASSERT_EQ(0, chdir(dir.c_str()));
    ASSERT_TRUE(SFileSetBaseDir((dir + "/").c_str()));
    SFileSetDataDir("Data\\");
    SFileInvalidateFileMap();
    ASSERT_TRUE(ClientOpenArchives());
    GxShaderSetFileReader(ClientReadShaderFile);
  }
  void TearDown() override {
    // Taken off before the archives close, so the device cannot call a reader that has nothing
    // open behind it.
    GxShaderSetFileReader(nullptr);
    ClientCloseArchives();
    std::filesystem::remove_all(AppTestPrefPath() + "/Data");
    GxDeviceFixture::TearDown();
  }
  std::string m_good;
};

TEST_F(ClientShaderFilesTest, ReadsAFileWholeFromTheArchivesAndNothingForAMissingOne) {
  TSGrowableArray<uint8_t> bytes;
  ASSERT_EQ(1, ClientReadShaderFile(kGood, bytes));
  // Built from a pointer range, so zero bytes inside the file count in the comparison.
  EXPECT_EQ(m_good, std::string(bytes.Ptr(), bytes.Ptr() + bytes.Count()));
  EXPECT_EQ(0, ClientReadShaderFile(kMissing, bytes));
}

TEST_F(ClientShaderFilesTest, TheDeviceLoadsAGoodFileAndLeavesAMissingOrDamagedOneOff) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {{kGood, true}, {kCut, false}, {kMissing, false}};
  for (const Case& c : cases) {
    CGxPixelShader* shader = nullptr;
    GxPixelShaderCreate(&shader, c.name);
    // Creation gives an object even for a missing or damaged file. The failure shows in m_valid
    // and in the absent parameter, and the object still has to be released.
    ASSERT_NE(shader, nullptr) << c.name;
    EXPECT_EQ(shader->m_valid, c.valid ? 1u : 0u) << c.name;
    EXPECT_EQ(GxShaderParamFind(shader, "tone") != nullptr, c.valid) << c.name;
    GxPixelShaderRelease(&shader);
  }
}

}  // namespace
