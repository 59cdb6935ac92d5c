// fsound on OpenAL Soft's loopback device: the mix is rendered in the test and
// measured, so no sound card is needed.
#include "Os/FSound/fsound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "TestFSoundFiles.h"

namespace {

// In-memory files behind the hooks.
std::map<std::string, std::vector<uint8_t>> s_files;
// The data pointer leads into s_files. Map entries do not move when others are added, but a file
// must not be removed or replaced while a handle to it is open.
struct Open {
  const std::vector<uint8_t>* data;
  int32_t pos;
};
std::map<uint32_t, Open> s_open;
// Starts at 1 because handle 0 means that the open failed.
uint32_t s_nextHandle = 1;

uint32_t MemOpen(const char* name) {
  auto it = s_files.find(name);
  if (it == s_files.end()) return 0;
  s_open[s_nextHandle] = {&it->second, 0};
  return s_nextHandle++;
}
void MemClose(uint32_t h) { s_open.erase(h); }
int32_t MemRead(void* buffer, int32_t bytes, uint32_t h) {
  // Throws for a handle that is not open, so a read after the close cannot pass unnoticed.
  Open& o = s_open.at(h);
  int32_t left = static_cast<int32_t>(o.data->size()) - o.pos;
  int32_t n = bytes < left ? bytes : left;
  // Also covers a position beyond the end, which MemSeek allows.
  if (n <= 0) return 0;
  std::memcpy(buffer, o.data->data() + o.pos, n);
  o.pos += n;
  return n;
}
// Returns the new position, from which the library learns the file's size. A seek to before the
// start fails and leaves the position as it was.
int32_t MemSeek(uint32_t h, int32_t offset, int32_t mode) {
  Open& o = s_open.at(h);
  int64_t base = mode == 0 ? 0 : mode == 1 ? o.pos : static_cast<int64_t>(o.data->size());
  if (base + offset < 0) return -1;
  o.pos = static_cast<int32_t>(base + offset);
  return o.pos;
}
int32_t MemTell(uint32_t h) { return s_open.at(h).pos; }

const int32_t kRate = 22050;

// The mix moves on only when a test renders it, so time is counted in frames: at 22050 Hz, 2205
// frames are 100 ms.
class FSoundLoopback : public ::testing::Test {
protected:
  void SetUp() override {
    // Output and hooks come before FSOUND_Init: the output can no longer be changed once the
    // library is running.
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND_NONREALTIME));
    ASSERT_TRUE(FSOUND_File_SetCallbacks(MemOpen, MemClose, MemRead, MemSeek, MemTell));
    ASSERT_TRUE(FSOUND_Init(kRate, 16, 0));
    FSOUND_3D_SetRolloffFactor(1.0f);
  }
  void TearDown() override {
    // Closing comes first, since open streams still read from s_files.
    FSOUND_Close();
    EXPECT_TRUE(s_open.empty());  // every stream closed its file
    s_files.clear();
  }
  // RMS of the left and right channels over frames of mix.
  static void Render(int32_t frames, double* left, double* right) {
    // Interleaved stereo: frame f is at 2f and 2f + 1. The results go out through pointers because
    // ASSERT_TRUE works only in functions returning void.
    std::vector<int16_t> mix(static_cast<size_t>(frames) * 2);
    ASSERT_TRUE(FSOUND_Loopback_Render(mix.data(), frames));
    double l = 0, r = 0;
    for (int32_t f = 0; f < frames; ++f) {
      l += double(mix[2 * f]) * mix[2 * f];
      r += double(mix[2 * f + 1]) * mix[2 * f + 1];
    }
    *left = std::sqrt(l / frames);
    *right = std::sqrt(r / frames);
  }
};

TEST_F(FSoundLoopback, PlaysEveryFormatAtItsVolume) {
  const FsTestFormat formats[] = {FS_TEST_WAV, FS_TEST_OGG, FS_TEST_FLAC, FS_TEST_MP3};
  for (FsTestFormat format : formats) {
    SCOPED_TRACE(format);
    s_files["tone"] = FsTestMakeFile(format, kRate, 1, FsTestTone(kRate, 1, kRate, 16000, 441.0));
    ASSERT_FALSE(s_files["tone"].empty());
    FSOUND_STREAM* s = FSOUND_Stream_Open("tone", FSOUND_2D, 0, 0);
    ASSERT_NE(s, nullptr);
    // MP3 gets a wider margin because it stores whole frames with padding around the sound.
    EXPECT_NEAR(FSOUND_Stream_GetLengthMs(s), 1000, format == FS_TEST_MP3 ? 80 : 2);
    int32_t ch = FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, false);
    ASSERT_GE(ch, 0);
    double loud = 0, r = 0;
    // The second call overwrites the first result, which leaves the start of the sound out of the
    // measurement.
    Render(4096, &loud, &r);
    Render(4096, &loud, &r);
    EXPECT_GT(loud, 3000.0);
    // Property changes reach the mixer with a short ramp: measure after it.
    FSOUND_SetVolume(ch, 64);
    double quiet = 0;
    Render(1024, &quiet, &r);
    Render(4096, &quiet, &r);
    // A ratio of about 0.25, so the check does not depend on the exact level each format decodes
    // to.
    EXPECT_NEAR(quiet / loud, 64.0 / 255.0, 0.05);
    FSOUND_SetMute(ch, true);
    Render(1024, &quiet, &r);
    Render(4096, &quiet, &r);
    EXPECT_LT(quiet, 1.0);
    EXPECT_TRUE(FSOUND_Stream_Close(s));
  }
}

TEST_F(FSoundLoopback, PositionsPanAndAttenuate) {
  // Two seconds of tone outlast the five renders below, which take 20480 frames or about 0.93 s.
  s_files["tone"] = FsTestMakeFile(FS_TEST_WAV, kRate, 1, FsTestTone(kRate, 1, kRate * 2, 16000, 441.0));
  FSOUND_VECTOR3 origin = {0, 0, 0};
  // The listener faces +z with +y up, which in the library's left-handed axes puts +x on the
  // right.
  FSOUND_3D_Listener_SetAttributes(&origin, nullptr, 0, 0, 1, 0, 1, 0);
  FSOUND_STREAM* s = FSOUND_Stream_Open("tone", FSOUND_HW3D, 0, 0);
  ASSERT_NE(s, nullptr);
  // Started paused so that the position is set before the first frame is mixed.
  int32_t ch = FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, true);
  FSOUND_VECTOR3 left = {-2, 0, 0}, right = {2, 0, 0}, far = {40, 0, 0};
  FSOUND_3D_SetAttributes(ch, &left, nullptr);
  FSOUND_SetPaused(ch, false);
  double l = 0, r = 0;
  Render(4096, &l, &r);
  EXPECT_GT(l, 2.0 * r);
  FSOUND_3D_SetAttributes(ch, &right, nullptr);
  // Rendered twice so that the ramp from the old position falls into the first, discarded result.
  Render(4096, &l, &r);
  Render(4096, &l, &r);
  EXPECT_GT(r, 2.0 * l);
  double nearRight = r;
  FSOUND_3D_SetAttributes(ch, &far, nullptr);
  Render(4096, &l, &r);
  Render(4096, &l, &r);
  // Inverse distance with minimum 1 and rolloff 1: 1/40 against 1/2.
  EXPECT_NEAR(r / nearRight, 2.0 / 40.0, 0.02);
}

TEST_F(FSoundLoopback, EndCallbackComesFromTheStreamThreadAfterTheLoops) {
  // One tenth of a second, 2205 frames, so each render of kRate / 10 below uses up one pass.
  s_files["short"] = FsTestMakeFile(FS_TEST_WAV, kRate, 1, FsTestTone(kRate, 1, kRate / 10, 8000, 441.0));
  FSOUND_STREAM* s = FSOUND_Stream_Open("short", FSOUND_2D | FSOUND_LOOP_NORMAL, 0, 0);
  ASSERT_NE(s, nullptr);
  // Static because a lambda passed as a plain function pointer cannot capture. The counter is
  // reached through the user data instead, which also tests that the pointer arrives.
  static std::atomic<int32_t> calls;
  static std::atomic<bool> onMain;
  calls = 0;
  onMain = false;
  const std::thread::id mainId = std::this_thread::get_id();
  static std::thread::id s_main;
  s_main = mainId;
  FSOUND_Stream_SetEndCallback(
      s,
      [](FSOUND_STREAM*, void*, int32_t, void* user) -> int32_t {
        ++*static_cast<std::atomic<int32_t>*>(user);
        if (std::this_thread::get_id() == s_main) onMain = true;
        return 0;
      },
      &calls);
  FSOUND_Stream_SetLoopCount(s, 2);  // three plays of 100 ms
  int32_t ch = FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, false);
  ASSERT_GE(ch, 0);
  // Nothing renders: the stream cannot end before its 300 ms have been mixed.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(calls, 0);
  std::vector<int16_t> mix(2 * kRate / 10);
  // 200 of the 300 ms: the third pass is still to come, so neither the callback nor the end may
  // show yet.
  for (int32_t i = 0; i < 2; ++i) FSOUND_Loopback_Render(mix.data(), kRate / 10);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(FSOUND_IsPlaying(ch));
  // The stream thread notices the end once the mix has used the last buffer; the
  // render call may notice it too, so release the main thread from the race by
  // rendering the rest on another thread.
  std::thread renderer([&] {
    for (int32_t i = 0; i < 3; ++i) FSOUND_Loopback_Render(mix.data(), kRate / 10);
  });
  renderer.join();
  // Waits up to a second, 200 times 5 ms, for the stream thread, and stops as soon as the callback
  // has come.
  for (int32_t i = 0; i < 200 && calls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(onMain);
  EXPECT_FALSE(FSOUND_IsPlaying(ch));
}

TEST_F(FSoundLoopback, DamagedFilesFailTheirOpen) {
  std::vector<uint8_t> wav = FsTestMakeFile(FS_TEST_WAV, kRate, 1, FsTestTone(kRate, 1, 1000, 8000, 441.0));
  // A plain WAV header takes 44 bytes, so 30 end inside it.
  s_files["truncated"] = std::vector<uint8_t>(wav.begin(), wav.begin() + 30);
  std::vector<uint8_t> noise(5000);
  uint32_t x = 12345;
  // A fixed seed gives the same noise in every run. The top byte is used because the low bits of
  // such a generator repeat quickly.
  for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  s_files["noise"] = noise;
  // The file exists and gets a handle, so the error must be the format one, not the not-found one.
  s_files["empty"] = {};
  for (const char* name : {"truncated", "noise", "empty"}) {
    EXPECT_EQ(FSOUND_Stream_Open(name, FSOUND_2D, 0, 0), nullptr) << name;
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_FILE_FORMAT) << name;
  }
  EXPECT_EQ(FSOUND_Stream_Open("missing", FSOUND_2D, 0, 0), nullptr);
  EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_FILE_NOTFOUND);
  // A file cut in its data plays what it has and ends.
  s_files["cut"] = std::vector<uint8_t>(wav.begin(), wav.begin() + 1044);
  FSOUND_STREAM* s = FSOUND_Stream_Open("cut", FSOUND_2D, 0, 0);
  ASSERT_NE(s, nullptr);
  int32_t ch = FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, false);
  // The cut file holds 1000 bytes after a 44-byte header, or 500 mono frames; two renders of 4096
  // go well past its end.
  std::vector<int16_t> mix(2 * 4096);
  FSOUND_Loopback_Render(mix.data(), 4096);
  FSOUND_Loopback_Render(mix.data(), 4096);
  EXPECT_FALSE(FSOUND_IsPlaying(ch));
}

TEST(FSoundSetup, RefusesBadValues) {
  EXPECT_FALSE(FSOUND_SetOutput(13));
  EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_INVALID_PARAM);
  EXPECT_FALSE(FSOUND_SetOutput(-2));
  EXPECT_FALSE(FSOUND_SetMixer(10));
  // Drivers count from 0, so the count itself is the first number out of range.
  EXPECT_FALSE(FSOUND_SetDriver(FSOUND_GetNumDrivers()));
  EXPECT_EQ(FSOUND_GetDriverName(1), nullptr);
  ASSERT_TRUE(FSOUND_SetOutput(-1));
  ASSERT_TRUE(FSOUND_Init(44100, 8, 0));
  EXPECT_EQ(FSOUND_GetMaxChannels(), 8);
  // The library is now running, so the refusal must be the busy error rather than a bad value.
  EXPECT_FALSE(FSOUND_SetOutput(0));
  EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_BUSY);
  FSOUND_Close();
}

// One session on the loopback device with KEL_FSOUND_TRACE set to path (unset for
// null): a stream opened, started paused, stopped and started again.
void TracedSession(const char* path) {
  // The variable is read during FSOUND_Init, so it must be set before that call and can be removed
  // right after it, which keeps it from reaching later tests.
  if (path)
    setenv("KEL_FSOUND_TRACE", path, 1);
  else
    unsetenv("KEL_FSOUND_TRACE");
  s_files["Sound\\Spells\\Tone.wav"] = FsTestMakeFile(FS_TEST_WAV, kRate, 1, FsTestTone(kRate, 1, 1000, 8000, 441.0));
  ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND_NONREALTIME));
  ASSERT_TRUE(FSOUND_File_SetCallbacks(MemOpen, MemClose, MemRead, MemSeek, MemTell));
  ASSERT_TRUE(FSOUND_Init(kRate, 4, 0));
  unsetenv("KEL_FSOUND_TRACE");
  // Leaves no line in the trace, as a name is written only once its open has succeeded.
  EXPECT_EQ(FSOUND_Stream_Open("missing.wav", FSOUND_2D, 0, 0), nullptr);
  FSOUND_STREAM* s = FSOUND_Stream_Open("Sound\\Spells\\Tone.wav", FSOUND_2D, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FSOUND_Stream_PlayEx(2, s, nullptr, true), 2);
  // Needed between the two plays: a stream that still holds a channel is refused by
  // FSOUND_Stream_PlayEx.
  EXPECT_TRUE(FSOUND_Stream_Stop(s));
  // Channel 0 is the lowest idle one, although the stream was on 2 before.
  EXPECT_EQ(FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, false), 0);
  FSOUND_Close();
  s_files.clear();
}

// A file that does not open gives an empty text, so the caller's comparison fails with a readable
// message.
std::string ReadAll(const std::string& path) {
  std::string text;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), f)) > 0;) text.append(buffer, n);
    fclose(f);
  }
  return text;
}

TEST(FSoundTrace, AppendsALinePerOpenAndPlay) {
  std::string path = testing::TempDir() + "fsound-trace.txt";
  // The trace is opened for appending, so a file left by an earlier run would spoil the
  // comparison.
  remove(path.c_str());
  TracedSession(path.c_str());
  const char* session =
      "open Sound\\Spells\\Tone.wav\n"
      "play Sound\\Spells\\Tone.wav channel 2 paused\n"
      "play Sound\\Spells\\Tone.wav channel 0\n";
  EXPECT_EQ(ReadAll(path), session);
  // A second session appends; the file does not start again.
  TracedSession(path.c_str());
  EXPECT_EQ(ReadAll(path), std::string(session) + session);
  remove(path.c_str());
}

TEST(FSoundTrace, UnsetWritesNothing) {
  std::string path = testing::TempDir() + "fsound-untraced.txt";
  remove(path.c_str());
  TracedSession(nullptr);
  // The file must not even be created, not merely stay empty.
  EXPECT_EQ(access(path.c_str(), F_OK), -1);
}

TEST(FSoundTrace, AFileThatDoesNotOpenIsReportedOnceAndIgnored) {
  std::string path = testing::TempDir() + "no-such-folder/trace.txt";
  // Capturing starts before the session because the message is written during FSOUND_Init.
  testing::internal::CaptureStderr();
  TracedSession(path.c_str());
  std::string said = testing::internal::GetCapturedStderr();
  // One newline means one message, though the session opens and plays several times. The checks
  // inside TracedSession show that sound works without the trace.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(path), std::string::npos) << said;
}

// Run by CTest a second time with ALSOFT_DRIVERS naming no back end.
TEST(FSoundNoDevice, InitFailsCleanly) {
  const char* drivers = getenv("ALSOFT_DRIVERS");
  // Skipped in the ordinary run, where FSOUND_Init may find a working back end and succeed.
  if (!drivers || std::string(drivers) != "nonexistent") GTEST_SKIP() << "needs ALSOFT_DRIVERS=nonexistent";
  FSOUND_SetOutput(-1);
  EXPECT_FALSE(FSOUND_Init(44100, 8, 0));
  EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_INIT);
  // After a failed start, an open must be refused, and closing must still be possible.
  EXPECT_EQ(FSOUND_Stream_Open("x", FSOUND_2D, 0, 0), nullptr);
  FSOUND_Close();
}

}  // namespace
