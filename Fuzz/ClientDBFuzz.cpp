// libFuzzer harness of the client tables: the first input byte picks one of the
// tables the client loads, the rest is its table file, loaded from memory and
// looked up by id and position. Every text of a text column is read to its end:
// the texts live in the string block behind the records, so every pointer-sized
// field pointing there is followed. The header's column
// count and row size are set to the table's own, so that inputs reach the rows
// and the string block; a file of another layout is refused before them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "DBClient.h"

namespace {

template <class T>
void LoadTable(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  if (file.size() >= 16 && !memcmp(file.data(), "KDBC", 4)) {
    uint32_t columns = uint32_t(T::kNumColumns), row = T::kRowSize;
    memcpy(file.data() + 8, &columns, 4);
    memcpy(file.data() + 12, &row, 4);
  }
  CClientDBFile input(file.data(), file.size());
  KelClientDB<T>* table = new KelClientDB<T>();
  table->LoadFrom(&input);
  uint32_t stringSize = 0;
  if (file.size() >= 20) memcpy(&stringSize, file.data() + 16, 4);
  const int32_t count = table->GetNumRecords();
  const char* strings = count ? reinterpret_cast<const char*>(table->GetRecordByIndex(0) + count) : nullptr;
  size_t textBytes = 0;
  for (int32_t i = 0; i < count; ++i) {
    const T* record = table->GetRecordByIndex(i);
    if (table->GetRecord(record->GetID()) == nullptr) __builtin_trap();
    for (size_t at = 0; at + sizeof(char*) <= sizeof(T); at += sizeof(char*)) {
      const char* text;
      memcpy(&text, reinterpret_cast<const uint8_t*>(record) + at, sizeof(text));
      if (text >= strings && text <= strings + stringSize) textBytes += strlen(text);
    }
  }
  // Used, so that the reads are not optimised away; no table has that many.
  if (textBytes == SIZE_MAX) __builtin_trap();
  table->GetRecord(-1);
  table->GetRecord(table->GetMaxID() + 1);
  delete table;
}

typedef void (*LOADFUNC)(const uint8_t*, size_t);
const LOADFUNC kTables[] = {
#define CLIENTDB_FUZZ_TABLE(record, global) LoadTable<record>,
    CLIENTDB_LOADED_TABLES(CLIENTDB_FUZZ_TABLE)
#undef CLIENTDB_FUZZ_TABLE
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 16)) return 0;
  kTables[data[0] % (sizeof(kTables) / sizeof(kTables[0]))](data + 1, size - 1);
  return 0;
}
