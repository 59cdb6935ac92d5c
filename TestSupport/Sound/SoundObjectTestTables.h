// The object sound and voice tests' tables: SoundEntries ids and a row writer for
// tables of plain columns.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "ClientDBRead.h"
#include "KelClientDB.h"
#include "TestClientDB.h"

// SoundEntries ids: 200 + k plays "Loop<k>.wav" (k 0..15).
enum {
  SND_LOOP0 = 200,
  SND_WRAPPED_PICKUP = 216,  // Short.wav
  SND_WRAPPED_DROP = 217,    // Tone44.wav
  SND_ERROR_NORMAL = 218,    // Other.wav
  SND_ERROR_ANNOYED = 219,   // Short.wav, Tone44.wav, Tone.wav
  SND_MACRO = 220,           // Loop0.wav, Loop1.wav
};

// A row: the values of the leading columns (text columns take "" whatever their
// value), zeros after them.
void SoundTestRow(dbtest::KdbcWriter* table, const std::vector<int32_t>& values);

// Replaces the table's rows.
template <class T>
void SoundTestLoad(KelClientDB<T>* table, const dbtest::KdbcWriter& writer) {
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  table->~KelClientDB<T>();
  new (table) KelClientDB<T>();
  table->LoadFrom(&file);
}
