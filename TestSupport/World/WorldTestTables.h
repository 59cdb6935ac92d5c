// Test support: a table the tests wrote, loaded into one of the client's tables.
#pragma once

#include <gtest/gtest.h>

#include "ClientDBRead.h"
#include "KelClientDB.h"
#include "TestClientDB.h"

template <class T>
void LoadTestTable(KelClientDB<T>* table, dbtest::KdbcWriter& w) {
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}
