// Rows of client tables for the object tests, written by the test table writer:
// the columns given, every other value 0 and every text empty.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "TestClientDB.h"

namespace tablerows {

inline void Row(dbtest::KdbcWriter& w, std::map<size_t, int32_t> values, std::map<size_t, std::string> texts = {}) {
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str(texts.count(c) ? texts[c] : "");
    else
      w.I32(values.count(c) ? values[c] : 0);
  }
}

// A float column's value as the row's 32-bit word.
inline int32_t FloatBits(float value) {
  int32_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

template <class T>
void Load(KelClientDB<T>* table, dbtest::KdbcWriter& w) {
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

}  // namespace tablerows
