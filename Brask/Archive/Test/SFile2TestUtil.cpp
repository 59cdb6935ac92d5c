/*
 * Prepares one folder per process for the suites on this fixture, then lets a test build an
 * archive image, save it there, open it and read files back as byte vectors. Write passes its
 * image to Save, whose returned path goes to Open. Open records the handle in m_archives, and
 * TearDown closes what is recorded there.
 */
#include "SFile2TestUtil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Os/OsFile.h"

std::string ArchiveTest::s_dir;

void ArchiveTest::SetUpTestSuite() {
  // s_dir is static, so a later suite finds it set and keeps the same folder and OS layer.
  if (!s_dir.empty()) return;
  s_dir = testing::TempDir() + "SFile2Test_" + std::to_string(getpid());
  mkdir(s_dir.c_str(), 0755);
  std::string home = s_dir + "/home";
  mkdir(home.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  // argv points into this string, so both are static and stay valid after the return.
  static std::string program = s_dir + "/game";
  FILE* f = fopen(program.c_str(), "w");
  fclose(f);
  chmod(program.c_str(), 0755);
  static char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  OsFileInitialize(argv, false, false);
}

void ArchiveTest::TearDown() {
  for (HSARCHIVE a : m_archives) SFileCloseArchive(a);
  m_archives.clear();
  SFileSetDefaultSearchFlags(0);
  SFileSetBasePath("");
}

VekWriterFile ArchiveTest::File(const std::string& name, const std::vector<uint8_t>& data, uint32_t flags) {
  VekWriterFile f;
  f.name = name;
  f.data = data;
  f.flags = VEK_FLAG_EXISTS | flags;
  return f;
}

std::vector<uint8_t> ArchiveTest::Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> ArchiveTest::Pattern(uint32_t size, uint32_t seed, bool text) {
  std::vector<uint8_t> data(size);
  uint32_t x = seed * 2654435761u + 1;
  for (uint32_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    // The upper bits are used because the low bits of such a generator repeat quickly. With seed 0
    // the first x is 1103527590 and x >> 16 is 16838: 'h' as text, 0xC6 otherwise.
    data[i] = text ? " etaoinshr"[(x >> 16) % 10] : uint8_t(x >> 16);
  }
  return data;
}

std::string ArchiveTest::Save(const std::string& leaf, const std::vector<uint8_t>& image) {
  std::string path = s_dir + "/" + leaf;
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(image.data(), 1, image.size(), f);
  fclose(f);
  return path;
}

std::string ArchiveTest::Write(const std::string& leaf, const std::vector<VekWriterFile>& files,
                               const VekWriterOptions& options, VekWriterLayout* layout) {
  std::vector<uint8_t> image;
  std::string error;
  // EXPECT, because ASSERT needs a void function; after a failure the image is still saved and its
  // path returned.
  EXPECT_TRUE(VekWriteArchive(options, files, &image, &error, layout)) << error;
  return Save(leaf, image);
}

HSARCHIVE ArchiveTest::Open(const std::string& path, int32_t priority, uint32_t flags) {
  HSARCHIVE archive = nullptr;
  if (!SFileOpenArchive(path.c_str(), priority, flags, &archive)) return nullptr;
  // TearDown closes this handle, so a test that also closes it would close it twice.
  m_archives.push_back(archive);
  return archive;
}

bool ArchiveTest::Load(HSARCHIVE archive, const std::string& name, std::vector<uint8_t>* data) {
  void* buffer = nullptr;
  uint32_t size = 0;
  // Without an archive the whole set is asked with the default search flags.
  bool ok = archive ? SFileArcLoadFileEx(archive, name.c_str(), &buffer, &size, 0, 0, nullptr)
                    : SFileArcLoadFile(name.c_str(), &buffer, &size, 0, nullptr);
  if (!ok) return false;
  data->assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
  SFileArcUnloadFile(buffer);
  return true;
}
