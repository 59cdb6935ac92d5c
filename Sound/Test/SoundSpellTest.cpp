// The spell sounds the spell code plays: the fizzle of a spell's school at an object
// of the object mirror.
#include <gtest/gtest.h>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "Net/NetClient.h"
#include "ObjectTestUtil.h"
#include "Os/W32/OsSound.h"
#include "Sound/SoundInterface.h"
#include "SoundTestRecorder.h"
#include "SoundTestTables.h"
#include "TestClientDB.h"

namespace {

const uint32_t kFireBolt = 900, kNoSchoolBolt = 901;
const uint64_t kCaster = 0xF130000000000042ull;

template <class T>
void Load(KelClientDB<T>* table, dbtest::KdbcWriter& writer) {
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

// Spells 900 (school 2, whose fizzle is the 3-D test sound) and 901 (school 5, no row).
void LoadSpellTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  for (uint32_t id : {kFireBolt, kNoSchoolBolt}) {
    spells.Row();
    for (size_t c = 0; c < spells.Kinds().size(); ++c) {
      if (spells.Kinds()[c] == 's')
        spells.Str("");
      else
        spells.I32(c == 0 ? int32_t(id) : c == 1 ? (id == kFireBolt ? 2 : 5) : 0);
    }
  }
  Load(&g_spellDB, spells);
  dbtest::KdbcWriter schools(ResistancesRec::kColumnKinds);
  for (int32_t school : {0, 2}) {
    schools.Row().I32(school).I32(school == 0 ? 1 : 0).I32(school == 2 ? SND_3D : 0);
    for (int i = 0; i < 8; ++i) schools.Str("");
    schools.I32(0);
  }
  Load(&g_resistancesDB, schools);
}

class SoundSpell : public ::testing::Test {
protected:
  void SetUp() override {
    LoadSpellTables();
    SoundTestStart();
    OsSoundSetListener({0, 0, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
    objtest::EnterWorld(&m_client);
    testupdate::Move at;
    at.x = 5;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kCaster, 3, at, {})});
  }
  void TearDown() override {
    objtest::LeaveWorld();
    SoundTestStop();
  }
  NetClient m_client;
};

}  // namespace

TEST_F(SoundSpell, AFizzlePlaysTheSchoolsSoundAtTheCaster) {
  EXPECT_TRUE(SoundInterfacePlaySpellFizzleSound(kFireBolt, kCaster));
  auto live = SoundTestLiveSounds();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_FLOAT_EQ(live[0].position.x, 5.0f);
  // No school row, no spell record, or a caster the mirror does not hold: silence.
  EXPECT_FALSE(SoundInterfacePlaySpellFizzleSound(kNoSchoolBolt, kCaster));
  EXPECT_FALSE(SoundInterfacePlaySpellFizzleSound(77, kCaster));
  EXPECT_FALSE(SoundInterfacePlaySpellFizzleSound(kFireBolt, 0x43));
  EXPECT_EQ(OsSoundGetLiveCount(), 1);
}
