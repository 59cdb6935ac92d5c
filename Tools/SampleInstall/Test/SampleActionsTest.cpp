// The sample's tables of the player's-action script functions read back through
// the client's archives and table loader: the GM ticket categories in table order,
// each with a name in every locale slot.
#include <gtest/gtest.h>

#include <string>

#include "DBClient.h"
#include "SampleGame.h"

namespace {

TEST(SampleActions, TicketCategoriesAreNamedInOrder) {
  samplegame::Open(KEL_SAMPLE_DIR, true);
  ASSERT_EQ(g_gMTicketCategoryDB.GetNumRecords(), 4);
  const char* const kNames[] = {"Stuck", "Harassment", "Item", "Bug Report"};
  for (int32_t i = 0; i < 4; ++i) {
    const GMTicketCategoryRec* row = g_gMTicketCategoryDB.GetRecordByIndex(i);
    EXPECT_EQ(row->m_ID, i + 1);
    for (const char* name : row->m_col1) EXPECT_STREQ(name, kNames[i]) << i;
  }
  samplegame::Close(true);
}

}  // namespace
