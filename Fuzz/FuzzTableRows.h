// Rows of client tables for the harnesses, written by the table writer: the columns
// given, every other value 0 and every text empty; and a table loaded from them.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "KdbcWriter.h"

inline void FuzzTableRow(KdbcWriter& w, const std::map<size_t, int32_t>& values,
                         const std::map<size_t, std::string>& texts = {}) {
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    auto value = values.find(c);
    int32_t v = value == values.end() ? 0 : value->second;
    if (w.Kinds()[c] == 's') {
      auto text = texts.find(c);
      w.Str(text == texts.end() ? "" : text->second);
    } else if (w.Kinds()[c] == 'b') {
      w.U8(uint8_t(v));
    } else {
      w.I32(v);
    }
  }
}

// A float column's value as the row's 32-bit word.
inline int32_t FuzzTableFloat(float value) {
  int32_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// Loads the rows into a table not loaded before; false when the table refuses them.
template <class T>
bool FuzzTableLoad(KelClientDB<T>* table, const KdbcWriter& w) {
  KdbcWriter::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  return table->LoadFrom(&file);
}
