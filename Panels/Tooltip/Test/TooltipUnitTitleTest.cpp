// The owner titles of charmed, summoned and created units, over the object tests'
// world.
#include <string>

#include "FrameScript.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "TestFrame.h"
#include "Tooltip.h"
#include "UnitTestTables.h"

using testupdate::Create;
using testupdate::Fields;
using testupdate::Move;

namespace {

const uint64_t kOwner = 0xF130000000000200ull;
const uint64_t kThrall = 0xF130000000000201ull;
const uint64_t kAway = 0xF130000000000299ull;  // never in sight

// Make finds its unit in the object manager, so SetUp enters the world before it makes the owner,
// and TearDown leaves the world before the frames go.
class TooltipUnitTitleTest : public FrameTest {
protected:
  void SetUp() override {
    objtest::InitLogs();
    FrameTest::SetUp();
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    ASSERT_TRUE(Run("UNITNAME_TITLE_CHARM = '%s\\'s Thrall' UNITNAME_TITLE_PET = 'Pet of %s'"));
    m_owner = Make(kOwner, {});
  }
  void TearDown() override {
    objtest::LeaveWorld();
    FrameTest::TearDown();
  }
  // The map is taken by value, and both health words are written last, so a caller's own health
  // would be replaced by 10 of 10.
  CGUnit_C* Make(uint64_t guid, Fields fields) {
    fields[UNIT_FIELD_HEALTH] = 10;
    fields[UNIT_FIELD_MAXHEALTH] = 10;
    objtest::DispatchUpdate(&m_client, {Create(guid, 3, Move(), fields, 0)});
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  std::string Title(const CGUnit_C* unit) {
    // The preset word tells a call that wrote nothing from one that wrote an empty title.
    char buffer[64] = "untouched";
    TooltipFormatUnitTitle(unit, buffer, sizeof(buffer));
    return buffer;
  }
  std::string OwnerName() { return m_owner && m_owner->GetUnitName() ? m_owner->GetUnitName() : ""; }

  NetClient m_client;
  CGUnit_C* m_owner = nullptr;
};

// Splits a GUID over two consecutive words, low half first: kOwner gives 0x00000200 at word and
// 0xF1300000 at word + 1.
Fields GuidAt(uint32_t word, uint64_t guid) { return {{word, uint32_t(guid)}, {word + 1, uint32_t(guid >> 32)}}; }

}  // namespace

TEST_F(TooltipUnitTitleTest, ACharmedUnitIsTitledByItsCharmer) {
  ASSERT_TRUE(m_owner);
  CGUnit_C* thrall = Make(kThrall, GuidAt(UNIT_FIELD_CHARMEDBY, kOwner));
  ASSERT_TRUE(thrall);
  EXPECT_EQ(Title(thrall), OwnerName() + "'s Thrall");
}

TEST_F(TooltipUnitTitleTest, AUnitMadeByASpellWithoutARecordIsAPet) {
  Fields fields = GuidAt(UNIT_FIELD_CREATEDBY, kOwner);
  // The title depends on the creating spell's record; with none under this id, the pet title is
  // expected.
  fields[UNIT_CREATED_BY_SPELL] = 987654;
  CGUnit_C* pet = Make(kThrall, fields);
  ASSERT_TRUE(pet);
  EXPECT_EQ(Title(pet), "Pet of " + OwnerName());
}

TEST_F(TooltipUnitTitleTest, NoOwnerOrAnOwnerOutOfSightLeavesTheBuffer) {
  EXPECT_EQ(Title(m_owner), "untouched");
  // The charmer's GUID is set but no such object was created, so there is no name to put in the
  // title.
  CGUnit_C* stray = Make(kThrall, GuidAt(UNIT_FIELD_CHARMEDBY, kAway));
  EXPECT_EQ(Title(stray), "untouched");
  TooltipFormatUnitTitle(nullptr, nullptr, 0);  // nothing happens
}

TEST_F(TooltipUnitTitleTest, ATitleThatIsNoFormatForOneNameIsShownAsItStands) {
  // Replaces the text from SetUp. Neither %d nor %n takes a name, so the text has to come out
  // unformatted.
  ASSERT_TRUE(Run("UNITNAME_TITLE_CHARM = '%d of %n'"));
  CGUnit_C* thrall = Make(kThrall, GuidAt(UNIT_FIELD_CHARMEDBY, kOwner));
  EXPECT_EQ(Title(thrall), "%d of %n");
}
