// Loading and saving model files through the file system of a temporary installation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "MdlGolden.h"
#include "SFile.h"
#include "SLog.h"
#include "TestFiles.h"
#include "TestMdl.h"

namespace {

// The two tests share one installation directory and one initialised library, and nothing is
// deleted between them, so a file name used in one test must not be reused in the other.
class MDLFileLoadTest : public testing::Test {
protected:
  // A failed ASSERT returns from here before the library is initialised. The result of mkdir is
  // ignored because the directory may already exist; the base directory check right after it
  // decides.
  static void SetUpTestSuite() {
    SLogInitialize();
    mkdir((sfiletest::Root() + "inst").c_str(), 0755);
    ASSERT_TRUE(SFileSetBaseDir(Path("").c_str()));
    MDLFileInitialize();
  }
  static void TearDownTestSuite() { MDLFileShutdown(); }

  static std::string Path(const std::string& name) { return sfiletest::Root() + "inst/" + name; }
  static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    sfiletest::WriteFile(Path(name), bytes);
    // Dropping the map after the bytes are on disk keeps an older lookup from hiding the new file.
    SFileInvalidateFileMap();
  }
  // Reads through the standard library rather than the file system under test. A missing file
  // gives an empty string, so the comparison in the test fails instead of crashing.
  static std::string Read(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(MDLFileLoadTest, LoadsEitherFormAndFallsBackToTheOtherExtension) {
  Write("Wolf.mdx", GoldenImage());
  MDLDATA model;
  CStatus status;
  // Wolf.mdx is on disk but Wolf.mdl is asked for, so the load has to try the other extension, and
  // fileName must then hold the path that was found.
  ASSERT_TRUE(MDLFileLoad(Path("Wolf.mdl").c_str(), &model, &status)) << Messages(status);
  std::string name = model.fileName;
  EXPECT_EQ(name.substr(name.size() - 4), ".mdx");
  EXPECT_EQ(model.bones.Count(), 2u);

  // Saved as text and loaded back, then as binary with another extension.
  ASSERT_TRUE(MDLFileSave(Path("Copy.mdl").c_str(), &model, &status));
  EXPECT_EQ(Read("Copy.mdl").compare(0, 18, "// MDLFile version"), 0);
  // MDLFileSave wrote this file without going through Write, so the map has to be dropped by hand.
  SFileInvalidateFileMap();
  MDLDATA text;
  ASSERT_TRUE(MDLFileLoad(Path("Copy.mdl").c_str(), &text, &status)) << Messages(status);
  // The extension .bin selects the binary form. Equal bytes at the end show that the detour
  // through text lost nothing.
  ASSERT_TRUE(MDLFileSave(Path("Copy.bin").c_str(), &text, &status));
  std::string bytes = Read("Copy.bin");
  std::vector<uint8_t> golden = GoldenImage();
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), golden);
}

TEST_F(MDLFileLoadTest, FailuresNameThePathFirst) {
  MDLDATA model;
  CStatus status;
  std::string missing = Path("Missing.mdx");
  EXPECT_FALSE(MDLFileLoad(missing.c_str(), &model, &status));
  EXPECT_EQ(Messages(status).compare(0, missing.size() + 1, missing + "\n"), 0) << Messages(status);

  // The four-byte magic is intact, but the three bytes after it are too few for a section header.
  Write("Cut.mdx", std::vector<uint8_t>{'M', 'D', 'L', 'X', 'V', 'E', 'R'});
  CStatus cut;
  EXPECT_FALSE(MDLFileLoad(Path("Cut.mdx").c_str(), &model, &cut));
  EXPECT_EQ(Messages(cut), Path("Cut.mdx") + "\nMDLFile overran total file size.\n");

  uint32_t size = 0;
  char path[260];
  snprintf(path, sizeof(path), "%s", Path("Cut.mdx").c_str());
  void* image = MDLFileLoadBinary(path, &size, &cut);
  ASSERT_NE(image, nullptr);
  // The raw load does not parse sections, so the same cut file succeeds here. The size leaves out
  // the magic: 7 - 4 = 3.
  EXPECT_EQ(size, 3u);
  MDLFileFreeBinary(image);
  Write("Text.mdx", std::vector<uint8_t>{'V', 'e', 'r', 's'});
  CStatus wrong;
  EXPECT_EQ(MDLFileLoadBinaryConst(Path("Text.mdx").c_str(), &size, &wrong), nullptr);
  EXPECT_EQ(Messages(wrong), Path("Text.mdx") + "\nFile is not a binary model file.\n");
}

}  // namespace
