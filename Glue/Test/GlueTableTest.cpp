// A client table damaged at load: each character screen that reads it names the
// table and the reason, the other screen stays quiet, and both go on. Its own
// program: the loader keeps the reasons it reported for the program's lifetime.
#include <gtest/gtest.h>

#include "CGlueMgr.h"
#include "CharacterSelection.h"
#include "ClientServices/ClientServices.h"
#include "DBClient.h"
#include "GlueTables.h"
#include "GlueTestSupport.h"
#include "TestClientDB.h"

namespace {

// A table file that ends inside its rows, loaded into a table of its own: the
// loader keeps the reason under the table's name, as it does for the installation's
// table, which stays empty.
template <class T>
void LoadDamaged() {
  dbtest::KdbcWriter writer(T::kColumnKinds);
  writer.GenericRow(1).GenericRow(2);
  writer.cutTo = 20 + writer.RowSize();
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  KelClientDB<T> table;
  EXPECT_FALSE(table.LoadFrom(&file));
  ASSERT_NE(ClientDBLoadFailure(T::GetFilename()), nullptr);
}

class GlueTableTest : public GlueTest {
protected:
  void ShowList() {
    ClientConnection* connection = ClientServices_GetConnection();
    connection->m_characterList.SetCount(1);
    connection->m_characterList.Index(0) = CHARACTER_INFO();
    connection->m_characterList.Index(0).guid = 100;
    ClearEvents();
    CharacterSelection::CharacterListReceived();
  }
  void OpenCreation() {
    ClearEvents();
    ASSERT_TRUE(Run("ResetCharCustomize()")) << Errors();
  }
  std::string Reason(const char* screen, const char* filename) {
    return std::string("OPEN_STATUS_DIALOG(OKAY,") + screen +
           " cannot be shown whole: " + ClientDBLoadFailure(filename) + ")";
  }
};

}  // namespace

TEST_F(GlueTableTest, ADamagedTableIsNamedByTheScreensThatReadIt) {
  ShowList();
  EXPECT_EQ(Events(), "UPDATE_SELECTED_CHARACTER(1) CHARACTER_LIST_UPDATE");
  OpenCreation();
  EXPECT_EQ(Events(), "");

  // The starting outfits: creation only.
  LoadDamaged<CharStartOutfitRec>();
  ShowList();
  EXPECT_EQ(Events(), "UPDATE_SELECTED_CHARACTER(1) CHARACTER_LIST_UPDATE");
  OpenCreation();
  EXPECT_EQ(Events(), Reason("Character creation", CharStartOutfitRec::GetFilename()));

  // The zones: the list only, which still shows its character.
  LoadDamaged<AreaTableRec>();
  ShowList();
  EXPECT_EQ(Events(), "UPDATE_SELECTED_CHARACTER(1) CHARACTER_LIST_UPDATE " +
                          Reason("The character list", AreaTableRec::GetFilename()));
  EXPECT_EQ(CharacterSelection::Count(), 1u);

  // The races, read by both: each screen names the first of its tables that failed.
  LoadDamaged<ChrRacesRec>();
  EXPECT_STREQ(GlueTableFailure(GLUE_TABLES_CHARACTER_LIST), ClientDBLoadFailure(ChrRacesRec::GetFilename()));
  EXPECT_STREQ(GlueTableFailure(GLUE_TABLES_CHARACTER_CREATE), ClientDBLoadFailure(ChrRacesRec::GetFilename()));
  OpenCreation();
  EXPECT_EQ(Events(), Reason("Character creation", ChrRacesRec::GetFilename()));
  EXPECT_EQ(Errors(), "");
}
