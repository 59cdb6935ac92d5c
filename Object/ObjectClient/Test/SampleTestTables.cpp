/*
 * Loads every listed client table from generated sample rows, deriving each table's name from its
 * record's file name and skipping tables that are already loaded.
 */
#include "SampleTestTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "SampleTables.h"

namespace {

// "DBFilesClient\ChrRaces.dbc" -> "ChrRaces"
std::string TableName(const char* fileName) {
  std::string name = fileName;
  name = name.substr(name.find('\\') + 1);
  return name.substr(0, name.size() - 4);
}

template <class T>
void Load(KelClientDB<T>* table) {
  if (table->IsLoaded()) return;
  std::string name = TableName(T::GetFilename());
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(SampleTableFile(name, T::kColumnKinds, SampleTableRows(name), &bytes)) << name;
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file)) << name;
}

}  // namespace

void SampleTestLoadTables() {
  static bool loaded = false;
  if (loaded) return;
  // Set before loading, so a failed load isn't retried. A failed assertion leaves only that
  // table's Load; the remaining tables still follow.
  loaded = true;
#define LOAD_TABLE(record, global) Load(&global);
  CLIENTDB_LOADED_TABLES(LOAD_TABLE)
#undef LOAD_TABLE
}
