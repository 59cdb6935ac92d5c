// Stackable I/O units.
//
// A file is read and written through a chain of units, each offering the same
// operations on 64-bit byte positions and forwarding them, transformed or
// cached, to the next unit. A chain ends in a file unit, or in a chain unit that
// continues into another chain. Units are reference counted; a reference to a
// chain is a reference on every unit of it.
//
// Chains are built bottom up: each Create takes over the caller's reference to
// the chain below on success; when it fails (null) the caller still owns that
// chain and releases it with IOUnit::ReleaseChain.
//
// Units take no locks: a chain is used by one thread at a time.
#pragma once

#include <cstdint>

class IOUnit;

class IORefcount {
public:
  virtual ~IORefcount() = default;

  IOUnit* m_next = nullptr;  // null at the end of a chain
  uint32_t m_refcount = 1;
};

// Access bits and dispositions of the file unit.
#define IO_GENERIC_READ 0x80000000u
#define IO_GENERIC_WRITE 0x40000000u
#define IO_CREATE_NEW 1u
#define IO_CREATE_ALWAYS 2u
#define IO_OPEN_EXISTING 3u
#define IO_OPEN_ALWAYS 4u
#define IO_TRUNCATE_EXISTING 5u

class IOUnit : public IORefcount {
public:
  // With bytesRead, succeeds when at least one byte was read and stores the
  // count; without it, succeeds only when all length bytes were read.
  virtual bool Read(void* buffer, int64_t position, uint32_t length, uint32_t* bytesRead) = 0;
  // Succeeds only when all bytes were written.
  virtual bool Write(const void* buffer, int64_t position, uint32_t length) = 0;
  virtual bool Flush() = 0;
  virtual bool GetSize(int64_t* size) = 0;
  virtual bool SetSize(int64_t size) = 0;
  virtual int32_t Query() = 0;

  // Adds a reference on unit and on every unit below it.
  static void AddRefChain(IORefcount* unit);
  // Drops a reference on unit and every unit below it, destroying each whose
  // count reaches 0 before the unit below it loses its reference.
  static void ReleaseChain(IORefcount* unit);
};

// The file unit over a stdio stream: the last unit of a chain.
struct IOFileUnitParams {
  const char* ioPath;          // '\' or '/' separated
  uint32_t ioDesiredAccess;    // IO_GENERIC_READ | IO_GENERIC_WRITE
  uint32_t shareMode;          // not used on this platform
  uint32_t createDisposition;  // IO_CREATE_NEW ... IO_TRUNCATE_EXISTING
  uint32_t attributes;         // not used on this platform
};

class IOFileUnit : public IOUnit {
public:
  // Opens the file; null when it cannot be opened or the disposition refuses.
  // next must be null.
  static IOUnit* Create(const IOFileUnitParams& params, IOUnit* next);
};

// Enciphers every transfer on its own with the ARC4 keystream from its start.
struct IOARC4UnitParams {
  const void* key;
  uint32_t keyLength;   // 1 to 256
  uint32_t bufferSize;  // largest write accepted
};

class IOARC4Unit {
public:
  // next is required. Never fails.
  static IOUnit* Create(const IOARC4UnitParams& params, IOUnit* next);
};

// Block cache that turns transfers into whole blocks at block boundaries.
struct IOAlignUnitParams {
  int64_t origin;  // reduced modulo the block size
  uint32_t blockSize;
  uint32_t blockCount;
  bool directTransfer;  // whole-block runs as one transfer instead of block by block
};

class IOAlignUnit {
public:
  // next is required; null when the next unit's size cannot be read.
  static IOUnit* Create(const IOAlignUnitParams& params, IOUnit* next);
};

// Continues into another chain: takes a reference on every unit of it.
class IOChainUnit {
public:
  // next must be null.
  static IOUnit* Create(IOUnit* otherChainTop, IOUnit* next);
};

struct IOCursorUnitParams {};

// The top of a chain: keeps the current position. Never a next unit.
class IOCursorUnit : public IORefcount {
public:
  // next is required.
  static IOCursorUnit* Create(const IOCursorUnitParams& params, IOUnit* next);

  // Bytes read at the position (the position advances by them); 0 on failure.
  uint32_t Read(void* buffer, uint32_t length);
  // length when all of it was written (the position advances), else 0.
  uint32_t Write(const void* buffer, uint32_t length);
  // method 0 from the start, 1 from the position, 2 from the end (unchanged when
  // the size cannot be read); other methods change nothing. Returns the position.
  int64_t Seek(int64_t offset, uint32_t method);
  bool Flush();
  bool GetSize(int64_t* size);
  int32_t Query();
  // Cuts or extends the file at the current position.
  bool SetEndOfFile();

  int64_t m_position = 0;
};
