/*
 * Generates a set of patterned and audio files in memory, packs them into a compressed archive on
 * disk and opens it for the sound tests. The same map feeds the archive writer and answers lookups
 * of the expected bytes, so a test can compare what it reads with what was stored. The open
 * archive handle doubles as the mark that installation is done, and a global test environment
 * closes it after the last test.
 */
#include "TestOsSound.h"

#include <gtest/gtest.h>

#include <map>

#include "SFile.h"
#include "SFile2Format.h"
#include "SLog.h"
#include "TestFSoundFiles.h"

namespace {

std::map<std::string, sfiletest::Bytes> s_data;
SArchive* s_archive = nullptr;

class ArchiveEnvironment : public ::testing::Environment {
public:
  void TearDown() override {
    if (s_archive) SArchiveClose(s_archive);
    s_archive = nullptr;
    // The archive is closed before the file layer it was opened through shuts down.
    SFileShutdown();
  }
};
// Registered during static initialization, before the tests run; googletest takes ownership and
// deletes the object.
const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new ArchiveEnvironment);

}  // namespace

void OsSoundTestInstall() {
  if (s_archive) return;
  if (!SLogIsInitialized()) SLogInitialize();
  const struct {
    const char* name;
    uint32_t size;
  } plain[] = {{"Sound\\Small.bin", 3000},   {"Sound\\Twelve.bin", 12000},  {"Sound\\Five.bin", 5000},
               {"Sound\\Edge.bin", 0x40000}, {"Sound\\Large.bin", 0x40001}, {"Sound\\Big.bin", 0x3F000},
               {"Sound\\Big2.bin", 0x3E800}};
  uint32_t seed = 1;
  for (const auto& p : plain) s_data[p.name] = sfiletest::Pattern(p.size, seed++);
  const int32_t rate = 22050;
  // Lengths follow the rate: rate * 2 is 44100, rate / 10 is 2205, and rate / 4 is 5512 by integer
  // division.
  s_data["Sound\\Tone.wav"] = FsTestMakeFile(FS_TEST_WAV, rate, 1, FsTestTone(rate, 1, rate * 2, 16000, 441.0));
  s_data["Sound\\Other.wav"] = FsTestMakeFile(FS_TEST_WAV, rate, 1, FsTestTone(rate, 1, rate * 2, 16000, 551.25));
  s_data["Sound\\Short.wav"] = FsTestMakeFile(FS_TEST_WAV, rate, 1, FsTestTone(rate, 1, rate / 10, 16000, 441.0));
  s_data["Sound\\Tone44.wav"] = FsTestMakeFile(FS_TEST_WAV, 44100, 1, FsTestTone(44100, 1, 44100, 16000, 441.0));
  s_data["Sound\\Tone.ogg"] = FsTestMakeFile(FS_TEST_OGG, rate, 1, FsTestTone(rate, 1, rate, 16000, 441.0));
  s_data["Sound\\Tone.mp3"] = FsTestMakeFile(FS_TEST_MP3, rate, 1, FsTestTone(rate, 1, rate, 16000, 441.0));
  // Sixteen files of sixteen readers each hold the 200 sounds of the benchmark.
  for (int32_t i = 0; i < 16; ++i)
    s_data["Sound\\Loop" + std::to_string(i) + ".wav"] =
        FsTestMakeFile(FS_TEST_WAV, rate, 1, FsTestTone(rate, 1, rate / 4, 16000, 441.0));
  // Inserting into a std::map leaves references to its elements valid, so wav survives the
  // insertion below.
  const sfiletest::Bytes& wav = s_data["Sound\\Tone.wav"];
  // Forty bytes end before the first sample, as a WAV file's headers take at least 44.
  s_data["Sound\\Truncated.wav"] = sfiletest::Bytes(wav.begin(), wav.begin() + 40);
  s_data["Sound\\Random.wav"] = sfiletest::Pattern(20000, 99);
  std::vector<VekWriterFile> files;
  for (const auto& d : s_data) files.push_back(sfiletest::VekFile(d.first, d.second, VEK_FLAG_COMPRESS));
  std::string inst = sfiletest::Root() + "inst/";
  sfiletest::WriteVek(inst + "Data/sound.VEK", files);
  ASSERT_TRUE(SFileSetBaseDir(inst.c_str()));
  SFileSetDataDir("Data\\");
  ASSERT_TRUE(SArchiveOpen((inst + "Data/sound.VEK").c_str(), 100, 0, &s_archive));
}

// The name must match its key exactly, backslashes and case included; at() throws
// std::out_of_range for others.
const sfiletest::Bytes& OsSoundTestFileData(const std::string& name) { return s_data.at(name); }
