// The sounds of effect models' events, on the sound tests' loopback output: the
// sound whose id follows "$SND" plays at the effect, an empty id plays nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DBClient.h"
#include "Os/W32/OsSound.h"
#include "RecordingModel.h"
#include "SoundTestRecorder.h"
#include "SoundTestTables.h"
#include "TableRows.h"
#include "UnitEffects.h"

namespace {

const char* const kFile = "Spells\\Sounding.mdx";

TEST(UnitEffectSoundTest, SoundEventsPlayTheirNumberedSoundAtTheEffect) {
  dbtest::KdbcWriter effects(SpellVisualEffectNameRec::kColumnKinds);
  tablerows::Row(effects, {{0, 1}, {3, 4}}, {{2, kFile}});
  tablerows::Load(&g_spellVisualEffectNameDB, effects);
  SoundTestStart();
  OsSoundSetListener({0, 0, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
  recmodel::Install();
  UnitEffectPlayAt(g_spellVisualEffectNameDB.GetRecord(1), C3Vector(2, 0, 0), nullptr, 0, 0, 1);
  HMODEL model = recmodel::Rec().Find(kFile);
  ASSERT_TRUE(model);
  struct Case {
    std::string event;
    size_t sounds;
  };
  const Case cases[] = {{"$SND", 0}, {"$SND" + std::to_string(SND_3D), 1}, {"$HIT", 0}, {"$SNX7", 0}};
  for (const Case& c : cases) {
    SoundTestStopAll();
    ASSERT_TRUE(recmodel::Rec().FireEvent(model, c.event.c_str(), C3Vector(0, 3, 0)));
    std::vector<SoundTestPlayed> live = SoundTestLiveSounds();
    ASSERT_EQ(live.size(), c.sounds) << c.event;
    // At the effect's place moved by the event's point.
    if (c.sounds) {
      EXPECT_FLOAT_EQ(live[0].position.x, 2.0f);
      EXPECT_FLOAT_EQ(live[0].position.y, 3.0f);
    }
  }
  UnitEffectsReleaseLists();
  recmodel::Uninstall();
  SoundTestStop();
}

}  // namespace
