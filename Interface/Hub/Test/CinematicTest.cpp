// Cinematics on the recording world: the fades painted on the recording device,
// the camera rows written by the test table writer, the server's messages recorded.
#include <gtest/gtest.h>

#include <string>

#include "Cinematic.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "GameUI.h"
#include "GameUITestSupport.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Net/Opcodes.h"
#include "ScreenFade.h"
#include "Services/Screen/Screen.h"
#include "Sound/SoundInterfaceAmbience.h"
#include "Sound/SoundInterfaceZoneMusic.h"
#include "TestClientDB.h"

namespace {

uint32_t s_tick = 0;

// Sequence 1 names three cameras whose model cannot be read; sequence 2 names a
// camera without a model.
void LoadCinematicTables() {
  if (g_cinematicSequencesDB.IsLoaded()) return;
  dbtest::KdbcWriter sequences(CinematicSequencesRec::kColumnKinds);
  sequences.Row().I32(1).I32(0).I32(10).I32(11).I32(12).I32(0).I32(0).I32(0).I32(0).I32(0);
  sequences.Row().I32(2).I32(0).I32(13).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
  dbtest::Bytes bytes = sequences.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_cinematicSequencesDB.LoadFrom(&file));
  dbtest::KdbcWriter cameras(CinematicCameraRec::kColumnKinds);
  for (int32_t id : {10, 11, 12}) cameras.Row().I32(id).Str("Cameras\\Missing.mdx").I32(0).I32(0).I32(0).I32(0).I32(0);
  cameras.Row().I32(13).Str("").I32(0).I32(0).I32(0).I32(0).I32(0);
  dbtest::Bytes cameraBytes = cameras.Build();
  CClientDBFile cameraFile(cameraBytes.data(), cameraBytes.size());
  ASSERT_TRUE(g_cinematicCameraDB.LoadFrom(&cameraFile));
}

class CinematicTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    LoadCinematicTables();
    GxDevSetFactory(GxDeviceRecordingCreate);
    ASSERT_TRUE(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    s_tick = 1000;
    GameUISetTickProbe([] { return s_tick; });
    UiTestCreatePlayer(0x1);
  }
  void TearDown() override {
    StopScreenFade();
    GameUISetTickProbe(nullptr);
    GxDevDestroy(g_theGxDevicePtr);
    UiTest::TearDown();
  }
  // Paints until the fade's phase has ended and its callback ran.
  void FinishFade() {
    for (int i = 0; i < 3; ++i) {
      ScrnPaint();
      s_tick += 300;
    }
  }
};

TEST_F(CinematicTest, ACameraModelThatDoesNotLoadEndsTheCinematic) {
  CinematicStart(1);
  EXPECT_TRUE(CinematicIsPending());
  EXPECT_TRUE(ScreenFadeIsActive());
  // The zone music and the ambience are off while it runs.
  EXPECT_TRUE(SoundZoneMusicIsSuppressed());
  EXPECT_TRUE(SoundAmbienceIsDisabled());
  EXPECT_EQ(Events(), "");
  FinishFade();
  // Started, found no camera to fly, ended: the server hears of the end alone.
  EXPECT_EQ(Events(), "CINEMATIC_START;CINEMATIC_STOP;");
  EXPECT_FALSE(CinematicIsPending());
  ASSERT_EQ(g_world.sent.size(), 1u);
  EXPECT_EQ(SentOpcode(0), uint32_t(CMSG_COMPLETE_CINEMATIC));
  EXPECT_FALSE(SoundZoneMusicIsSuppressed());
  EXPECT_FALSE(SoundAmbienceIsDisabled());
  // The screen comes back and the fade goes.
  FinishFade();
  EXPECT_FALSE(ScreenFadeIsActive());
}

TEST_F(CinematicTest, SequencesWithoutACameraEndInOrder) {
  for (uint32_t sequence : {2u, 99u}) {
    g_world.sent.clear();
    CinematicStart(sequence);
    FinishFade();
    EXPECT_EQ(Events(), "CINEMATIC_START;CINEMATIC_STOP;") << sequence;
    ASSERT_EQ(g_world.sent.size(), 1u) << sequence;
    EXPECT_EQ(SentOpcode(0), uint32_t(CMSG_COMPLETE_CINEMATIC));
    FinishFade();
  }
}

TEST_F(CinematicTest, WithoutAPlayerTheFadeWaitsForWorldEntry) {
  UiTestRemoveObject(0x1);
  CinematicStart(1);
  EXPECT_TRUE(CinematicIsPending());
  EXPECT_FALSE(ScreenFadeIsActive());
  UiTestCreatePlayer(0x1);
  CinematicPendingStart();
  EXPECT_TRUE(ScreenFadeIsActive());
  FinishFade();
  EXPECT_EQ(Events(), "CINEMATIC_START;CINEMATIC_STOP;");
}

TEST_F(CinematicTest, StopFadesOutThenEnds) {
  CinematicStart(1);
  CinematicStop();
  FinishFade();
  EXPECT_EQ(Events(), "CINEMATIC_STOP;");
  EXPECT_FALSE(CinematicIsPending());
  EXPECT_EQ(SentOpcode(g_world.sent.size() - 1), uint32_t(CMSG_COMPLETE_CINEMATIC));
}

}  // namespace
