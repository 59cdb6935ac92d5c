/*
 * Fills the client table globals from the DBC files below KEL_LOOPBACK_TABLES. A table that is
 * already loaded is left alone, so rows a fixture loaded earlier stay.
 */
#include "SampleTestTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"

namespace {

// "DBFilesClient\ChrRaces.dbc" -> KEL_LOOPBACK_TABLES "/DBFilesClient/ChrRaces.dbc"
std::string TablePath(const char* fileName) {
  std::string name = fileName;
  // A name without a backslash is kept whole: npos + 1 wraps to 0.
  return std::string(KEL_LOOPBACK_TABLES) + "/DBFilesClient/" + name.substr(name.find('\\') + 1);
}

template <class T>
void Load(KelClientDB<T>* table) {
  if (table->IsLoaded()) return;
  std::string path = TablePath(T::GetFilename());
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file)) << path;
}

}  // namespace

void SampleTestLoadTables() {
  static bool loaded = false;
  if (loaded) return;
  // Set before the loads: a table that fails is not tried again by a later call.
  loaded = true;
#define LOAD_TABLE(record, global) Load(&global);
  CLIENTDB_LOADED_TABLES(LOAD_TABLE)
#undef LOAD_TABLE
}

void SampleTestLoadRaceTable() { Load(&g_chrRacesDB); }
