// KelClientDB<T>: one client table, read whole from its KDBC file into one block
// (records in file order, then the string block) with an index by record id.
//
// KDBC file, little-endian: "KDBC", record count, column count, row size, string
// block size (five 32-bit words), then the rows, then the string block. T is a
// generated record class (ClientDBRecords.h).
//
// A table starts unloaded (no records, GetMaxID -1) and is read-only once loaded;
// lookups take no locks. Main thread only while loading.
//
// The id index is an array by id while the ids are dense enough; a table whose ids
// span far more than its rows (a few rows at high ids) gets a sorted list of ids
// instead, so that the index never costs more than a few words a row.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "ClientDBRead.h"
#include "SErr.h"
#include "SFile.h"
#include "SMem.h"

// Ids above this are refused: the users that size tables by the largest id stay
// within 2^24 entries.
#define CLIENTDB_MAX_ID 0x00FFFFFF
// One line for every table the client loads, and room to spare.
#define CLIENTDB_KEPT_FAILURES 160u

// Fatal reports of the loader are made at this location.
#define CLIENTDB_FATAL_LOCATION "DB/KelClientDB"

struct CLIENTDBHEADER {
  uint32_t numRecords;
  uint32_t numColumns;
  uint32_t rowSize;
  uint32_t stringSize;
};

enum CLIENTDBHEADERRESULT {
  CLIENTDB_HEADER_OK,      // rows follow; the sizes fit the file and memory
  CLIENTDB_HEADER_EMPTY,   // wrong magic or no records: the table stays empty, silently
  CLIENTDB_HEADER_BAD,     // damaged; the message has been given
  CLIENTDB_HEADER_LAYOUT,  // another column count or row size than the record's; no message yet
};

// One entry of a sparse id index: the id and the position of its record.
struct CLIENTDBSPARSEENTRY {
  int32_t id;
  uint32_t row;
};

// Whether an index by id of maxID + 1 entries suits a table of count rows.
inline bool ClientDBDenseIndex(int32_t maxID, uint32_t count) {
  return uint64_t(maxID) + 1 <= 4 * uint64_t(count) + 4096;
}
// Sorts the count entries of a sparse index (one per row, in row order) by id and
// keeps one per id, the later row's. Returns the entries kept.
uint32_t ClientDBSortSparseIndex(CLIENTDBSPARSEENTRY* entries, uint32_t count);
// The row of id in a sparse index, or -1.
int32_t ClientDBFindSparse(const CLIENTDBSPARSEENTRY* entries, uint32_t count, int32_t id);

// Reads and checks the header of the table file filename. A column count or row
// size other than the expected one gives CLIENTDB_HEADER_LAYOUT (header holds what
// the file says); a short header, a record count above
// 2^31 - 1, rows and string block larger than the file, or a block larger than
// one allocation give a message and CLIENTDB_HEADER_BAD.
CLIENTDBHEADERRESULT ClientDBReadHeader(CClientDBFile* file, const char* filename, uint32_t numColumns,
                                        uint32_t rowSize, uint32_t recordBytes, CLIENTDBHEADER* header);

// Reports a table that fails to load: a line to the console (error colour) and to
// standard error, since the console shows nothing before it has a window.
// The line is kept (the first CLIENTDB_KEPT_FAILURES lines, each cut at 255
// characters) for ClientDBLoadFailure.
void ClientDBLoadError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The first load error reported for the table file filename (a line that begins with
// the name), or null: a caller meeting the table empty can give the player the reason.
const char* ClientDBLoadFailure(const char* filename);

// Reports a table the installation cannot provide (missing, or of another layout
// than this client's) on standard error, the console and the log
// "Logs\ClientDB.log", then ends the program with status 1: the installation is
// damaged or mismatched, the program is not broken, so no crash report is made.
[[noreturn]] void ClientDBLoadStop(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The message for CLIENTDB_HEADER_LAYOUT, into text.
void ClientDBLayoutMessage(char* text, uint32_t chars, const char* filename, const CLIENTDBHEADER& found,
                           uint32_t numColumns, uint32_t rowSize);
// A fatal report at CLIENTDB_FATAL_LOCATION.
[[noreturn]] void ClientDBLoadFatal(int32_t line, const char* format, ...) __attribute__((format(printf, 2, 3)));

template <class T>
class KelClientDB {
public:
  KelClientDB() = default;
  KelClientDB(const KelClientDB&) = delete;
  KelClientDB& operator=(const KelClientDB&) = delete;
  ~KelClientDB() { Free(); }

  // Loads the table from T::GetFilename() through the file system. A second load is
  // fatal; a file that cannot be opened or has a column count or row size other
  // than T's ends the program through ClientDBLoadStop. A wrong magic or no records
  // leave the table empty and return true.
  // A damaged file (short header, row or string block, sizes beyond the file,
  // negative or huge ids) gives a message, leaves the table empty and returns false.
  bool Load();
  // Load from an already open table file (tools and tests): as Load, but another
  // layout is a damaged file (message, false).
  bool LoadFrom(CClientDBFile* file) { return LoadFile(file, false); }

  int32_t GetNumRecords() const { return m_numRecords; }
  int32_t GetMaxID() const { return m_maxID; }
  bool IsLoaded() const { return m_loaded != 0; }
  // The record with the id, or null (outside 0 to GetMaxID, or no record has it).
  T* GetRecord(int32_t id) const {
    if (id < 0 || id > m_maxID) return nullptr;
    if (m_recordsById) return m_recordsById[id];
    int32_t row = ClientDBFindSparse(m_sparse, m_sparseCount, id);
    return row < 0 ? nullptr : &m_records[row];
  }
  // The record at position index in file order, or null outside 0 to GetNumRecords - 1.
  T* GetRecordByIndex(int32_t index) const { return index < 0 || index >= m_numRecords ? nullptr : &m_records[index]; }

private:
  // fromInstallation: another layout ends the program.
  bool LoadFile(CClientDBFile* file, bool fromInstallation);
  void Free();

  T* m_records = nullptr;  // the records, followed by the string block and its terminator
  int32_t m_numRecords = 0;
  T** m_recordsById = nullptr;  // m_maxID + 1 entries, or null with a sparse index
  CLIENTDBSPARSEENTRY* m_sparse = nullptr;
  uint32_t m_sparseCount = 0;
  int32_t m_maxID = -1;
  uint32_t m_loaded = 0;
};

template <class T>
bool KelClientDB<T>::Load() {
  if (m_loaded) ClientDBLoadFatal(__LINE__, "Already loaded! Aborting to prevent memory leak!");
  SFileObject* handle = nullptr;
  if (!SFileOpenFile(T::GetFilename(), &handle))
    ClientDBLoadStop("Unable to open %s: the installation is damaged or incomplete", T::GetFilename());
  CClientDBFile file(handle);
  bool ok = LoadFile(&file, true);
  SFileCloseFile(handle);
  return ok;
}

template <class T>
bool KelClientDB<T>::LoadFile(CClientDBFile* file, bool fromInstallation) {
  const char* name = T::GetFilename();
  if (m_loaded) ClientDBLoadFatal(__LINE__, "Already loaded! Aborting to prevent memory leak!");
  CLIENTDBHEADER header;
  CLIENTDBHEADERRESULT result = ClientDBReadHeader(file, name, T::kNumColumns, T::kRowSize, sizeof(T), &header);
  if (result == CLIENTDB_HEADER_LAYOUT) {
    char text[512];
    ClientDBLayoutMessage(text, sizeof(text), name, header, T::kNumColumns, T::kRowSize);
    if (fromInstallation) ClientDBLoadStop("%s: the installation does not match this client", text);
    ClientDBLoadError("%s", text);
    return false;
  }
  if (result != CLIENTDB_HEADER_OK) return result == CLIENTDB_HEADER_EMPTY;

  // The header check guarantees that this sum fits in 32 bits.
  uint32_t count = header.numRecords;
  uint32_t recordBytes = count * uint32_t(sizeof(T));
  uint8_t* block = static_cast<uint8_t*>(SMemAlloc(recordBytes + header.stringSize + 1, __FILE__, __LINE__));
  T* records = reinterpret_cast<T*>(block);
  char* strings = reinterpret_cast<char*>(block + recordBytes);

  // Texts point into the string block by address, so the rows can be read first.
  int32_t maxID = 0;
  bool ok = true;
  for (uint32_t r = 0; ok && r < count; ++r) {
    T* rec = new (&records[r]) T;
    if (!rec->Read(file, strings, header.stringSize)) {
      ClientDBLoadError("%s: cannot read row %u of %u", name, r, count);
      ok = false;
      break;
    }
    if constexpr (T::kRowID) rec->m_ID = int32_t(r);
    int32_t id = rec->GetID();
    if (id < 0) {
      ClientDBLoadError("%s: row %u has the negative id %d", name, r, id);
      ok = false;
    } else if (id > CLIENTDB_MAX_ID) {
      ClientDBLoadError("%s: row %u has the id %d, above the largest allowed id %d", name, r, id, CLIENTDB_MAX_ID);
      ok = false;
    } else if (id > maxID) {
      maxID = id;
    }
  }
  if (ok && !file->Read(strings, header.stringSize)) {
    ClientDBLoadError("%s: Cannot read string table", name);
    ok = false;
  }
  if (!ok) {
    // Records are plain values: nothing to destroy but the block.
    SMemFree(block, __FILE__, __LINE__);
    return false;
  }
  strings[header.stringSize] = '\0';

  if (ClientDBDenseIndex(maxID, count)) {
    uint32_t indexBytes = (uint32_t(maxID) + 1) * uint32_t(sizeof(T*));
    T** index = static_cast<T**>(SMemAlloc(indexBytes, __FILE__, __LINE__));
    std::memset(index, 0, indexBytes);
    // Of two records with one id, the later one owns the entry.
    for (uint32_t r = 0; r < count; ++r) index[records[r].GetID()] = &records[r];
    m_recordsById = index;
  } else {
    // Ids stop at CLIENTDB_MAX_ID, so count is below 2^22 here and the size fits.
    m_sparse =
        static_cast<CLIENTDBSPARSEENTRY*>(SMemAlloc(count * uint32_t(sizeof(CLIENTDBSPARSEENTRY)), __FILE__, __LINE__));
    for (uint32_t r = 0; r < count; ++r) m_sparse[r] = {records[r].GetID(), r};
    m_sparseCount = ClientDBSortSparseIndex(m_sparse, count);
  }

  m_records = records;
  m_numRecords = int32_t(count);
  m_maxID = maxID;
  m_loaded = 1;
  return true;
}

template <class T>
void KelClientDB<T>::Free() {
  if (!m_loaded) return;
  for (int32_t i = 0; i < m_numRecords; ++i) m_records[i].~T();
  SMemFree(m_records, __FILE__, __LINE__);
  if (m_recordsById) SMemFree(m_recordsById, __FILE__, __LINE__);
  if (m_sparse) SMemFree(m_sparse, __FILE__, __LINE__);
  m_records = nullptr;
  m_recordsById = nullptr;
  m_sparse = nullptr;
  m_sparseCount = 0;
  m_numRecords = 0;
  m_maxID = -1;
  m_loaded = 0;
}
