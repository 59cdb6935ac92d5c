// The game sound interface: plays by name and id, 3-D range, settings, scripts.
#include "Sound/SoundInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "ConsoleVar.h"
#include "FrameScript.h"
#include "Os/FSound/fsound.h"
#include "Os/W32/OsSound.h"
#include "Sound/SoundDefinitions.h"
#include "SoundTestTables.h"

namespace {

// Each test runs between a fresh start and stop of the sound layer, with the listener at the
// origin, so the x of a sound placed on that axis is its distance.
class SoundInterface : public ::testing::Test {
protected:
  void SetUp() override {
    SoundTestStart();
    OsSoundSetListener({0, 0, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
  }
  void TearDown() override {
    // The stop comes before the count, so a test may end with sounds still playing; the check then
    // shows that stopping releases them.
    SoundTestStop();
    EXPECT_EQ(OsSoundGetLiveCount(), 0);
  }
};

TEST_F(SoundInterface, UISoundsPlayByNameUnlessSuppressed) {
  // The upper-case name here and the mixed-case one below both play, so the lookup ignores case.
  EXPECT_TRUE(SoundInterfacePlayUISound("IGMAINMENUOPEN"));
  EXPECT_EQ(OsSoundGetLiveCount(), 1);
  EXPECT_FALSE(SoundInterfacePlayUISound("NotUI"));  // SoundType 1
  EXPECT_FALSE(SoundInterfacePlayUISound(""));
  EXPECT_FALSE(SoundInterfacePlayUISound(nullptr));
  // Suppression nests: two calls need two allows, so the first allow alone leaves UI sounds
  // refused.
  SoundInterfaceSuppressUISounds();
  SoundInterfaceSuppressUISounds();
  SoundInterfaceAllowUISounds();
  EXPECT_FALSE(SoundInterfacePlayUISound("igMainMenuOpen"));
  SoundInterfaceAllowUISounds();
  EXPECT_TRUE(SoundInterfacePlayUISound("igMainMenuOpen"));
  CVar_Set(CVar_Lookup("MasterSoundEffects"), "0", true, false, false);
  EXPECT_EQ(OsSoundGetLiveCount(), 0);  // one-shots stopped
  EXPECT_FALSE(SoundInterfacePlayUISound("igMainMenuOpen"));
  CVar_Set(CVar_Lookup("MasterSoundEffects"), "1", true, false, false);
  EXPECT_EQ(SoundInterfaceGetSpecialSoundId(0), SND_SPECIAL);
  EXPECT_EQ(SoundInterfaceGetSpecialSoundId(1), SND_SHIELD_WOOD);
}

TEST_F(SoundInterface, A3DSoundAtTheCutoffIsSkippedButCountsAsDone) {
  // True here means only that nothing went wrong: 83.333336 starts no sound and 83.3 starts one,
  // while false is left for an id that cannot play.
  EXPECT_TRUE(SoundInterfacePlay3DSound(SND_3D, {83.333336f, 0, 0}, -1, 1.0f));
  EXPECT_EQ(OsSoundGetLiveCount(), 0);
  EXPECT_TRUE(SoundInterfacePlay3DSound(SND_3D, {83.3f, 0, 0}, -1, 1.0f));
  EXPECT_EQ(OsSoundGetLiveCount(), 1);
  EXPECT_FALSE(SoundInterfacePlay3DSound(SND_EMPTY, {1, 0, 0}, -1, 1.0f));
  // Starts false, so a true afterwards can only have been written by the call.
  bool emitter = false;
  ASSERT_TRUE(SoundInterfaceIsEmitterSound(SND_3D, &emitter));
  EXPECT_TRUE(emitter);
  EXPECT_FALSE(SoundInterfaceIsEmitterSound(SND_EMPTY, &emitter));
}

TEST_F(SoundInterface, LoopingSoundsCarryTheirReverbAndStayWithTheirOwner) {
  // The caller holds the returned loop and gives it back below through the address of its pointer.
  Sound* s = SoundInterfacePlayLooping3DSound(SND_3D, {10, 0, 0});
  ASSERT_NE(s, nullptr);
  FSOUND_REVERB_CHANNELPROPERTIES props = {};
  ASSERT_TRUE(FSOUND_Reverb_GetChannelProperties(OsSoundGetChannel(s), &props));
  EXPECT_EQ(props.Direct, 1000);
  Sound* ambience = SoundInterfacePlayAmbienceLoop(SND_AMB_DAY);
  ASSERT_NE(ambience, nullptr);
  OsSoundReleaseChannel(&s);
  OsSoundReleaseChannel(&ambience);
  // An id that cannot play yields null here and -1 from the file pick, since 0 is a valid file
  // index.
  EXPECT_EQ(SoundInterfacePlayLoopingSound(SND_EMPTY, false, false), nullptr);
  EXPECT_EQ(SoundInterfacePickFileIndex(SND_UI), 0);
  EXPECT_EQ(SoundInterfacePickFileIndex(SND_EMPTY), -1);
}

// Runs a chunk; returns "" or the error text the interpreter reported.
std::string RunScript(const char* chunk) {
  // Clears what an earlier chunk left, or its error could be taken for this one's.
  FrameScript_ClearGlobal("lastError");
  if (FrameScript_ExecuteText(chunk, "test")) return "";
  const char* error = nullptr;
  // The fallback text keeps a failure without a message apart from the empty string that means
  // success.
  return FrameScript_GetGlobalString("lastError", &error) ? error : "(no error text)";
}

TEST_F(SoundInterface, ScriptFunctionsCheckTheirArgumentsAndPaths) {
  FrameScript_Initialize();
  // RunScript reads the global this handler sets, so it has to exist before the first chunk runs.
  ASSERT_EQ(FrameScript_ExecuteText("function _ERRORMESSAGE(m) lastError = m end", "setup"), 1);
  SoundInterfaceRegisterScriptFunctions();
  int r = 0;
  // Four backslashes in the source are two in the chunk and one in the path the function receives.
  EXPECT_EQ(RunScript("r = PlaySoundFile('Sound\\\\Tone.wav')"), "");
  EXPECT_TRUE(FrameScript_GetGlobalInt("r", &r));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(RunScript("r = PlaySoundFile('Sound\\\\Missing.wav')"), "");
  // A file that is not there is no script error: the call returns normally but leaves r without a
  // number.
  EXPECT_FALSE(FrameScript_GetGlobalInt("r", &r));
  // Covers a leading slash or backslash, a drive letter, and parent steps written with either
  // separator.
  const char* refused[] = {"PlaySoundFile('/etc/passwd')", "PlaySoundFile('..\\\\..\\\\x.wav')",
                           "PlaySoundFile('Sound/../../x.wav')", "PlayMusic('C:\\\\x.mp3')",
                           "PlayMusic('\\\\abs.mp3')"};
  for (const char* chunk : refused)
    EXPECT_NE(RunScript(chunk).find("not a data file path"), std::string::npos) << chunk;
  EXPECT_NE(RunScript("PlaySound()").find("Usage: PlaySound(\"sound\")"), std::string::npos);
  EXPECT_NE(RunScript("PlayMusic({})").find("Usage: PlayMusic(\"music\")"), std::string::npos);
  EXPECT_NE(RunScript("PlaySoundFile(nil)").find("Usage: PlaySoundFile(\"soundfile\")"), std::string::npos);
  EXPECT_EQ(RunScript("PlaySound('igMainMenuOpen'); PlayMusic('Sound\\\\Tone.wav'); StopMusic(1, 2)"), "");
  // Two dots that merely begin a file name are not a parent step.
  EXPECT_TRUE(SoundInterfaceIsSafeDataPath("Sound\\Music\\..x.mp3"));
  // Unregistering needs the interpreter alive, so it precedes the destroy; the call after it must
  // fail because the function is gone.
  SoundInterfaceUnregisterScriptFunctions();
  EXPECT_NE(RunScript("PlaySound('x')"), "");
  FrameScript_Destroy();
}

}  // namespace
