// The input of a table harness read as bytes and little-endian words; past its end
// every read gives 0, so a short input still makes whole rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "KdbcWriter.h"

class FuzzBytes {
public:
  FuzzBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  uint32_t Word() {
    uint32_t value = 0;
    for (int32_t i = 0; i < 4; ++i) value |= uint32_t(Byte()) << (8 * i);
    return value;
  }
  bool More() const { return m_pos < m_size; }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// Replaces a loaded table with the rows written: a client table loads only once, so
// the harness makes it anew for each input.
template <class T>
void FuzzTableReplace(KelClientDB<T>* table, const KdbcWriter& writer) {
  KdbcWriter::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  table->~KelClientDB<T>();
  new (table) KelClientDB<T>();
  table->LoadFrom(&file);
}
