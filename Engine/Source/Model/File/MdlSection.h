// Helpers shared by the binary section readers and writers (library-internal).
#pragma once

#include "Model/File/MdlFile.h"
#include "Model/File/MdlTrack.h"

// True when n more bytes can be read; otherwise reports the section's overrun.
inline bool MDLNeed(CMsgBufferReader& r, uint64_t n, CStatus* s, const char* name) {
  if (r.Bytes() >= n) return true;
  MDLErrorOverrun(s, name);
  return false;
}

// A count from the file reserves no more records than the bytes left could hold.
template <class T>
void MDLReserveCapped(TSGrowableArray<T>& array, uint32_t count, uint32_t bytesLeft, uint32_t minRecord) {
  uint32_t fit = bytesLeft / minRecord;
  array.Reserve(count < fit ? count : fit, false);
}

inline void MDLPutHeader(CMsgBuffer& w, uint32_t tag, uint32_t length) {
  w.Put32(tag);
  w.Put32(length);
}

inline void MDLGetVector(CMsgBufferReader& r, C3Vector& v) { MDLTrackValue<C3Vector>::Read(r, v); }
inline void MDLPutVector(CMsgBuffer& w, const C3Vector& v) { MDLTrackValue<C3Vector>::Write(w, v); }
// A record's static colour: red, green, blue in the file.
inline void MDLGetColor(CMsgBufferReader& r, C3Color& v) {
  r.Get32(v.r);
  r.Get32(v.g);
  r.Get32(v.b);
}
inline void MDLPutColor(CMsgBuffer& w, const C3Color& v) {
  w.Put32(v.r);
  w.Put32(v.g);
  w.Put32(v.b);
}

// A fixed text field of n bytes, always terminated in memory.
inline void MDLGetName(CMsgBufferReader& r, char* field, uint32_t n) {
  r.GetBytes(field, n);
  field[n - 1] = 0;
}

// A section of counted records: the tag, the length (the count word and size(record)
// bytes a record), the count, then write(record) for each; nothing when there are none.
template <class T, class Size, class Write>
void MDLWriteRecords(CMsgBuffer& w, uint32_t tag, const TSGrowableArray<T>& records, Size size, Write write) {
  uint32_t n = records.Count();
  if (!n) return;
  uint32_t length = 4;
  for (uint32_t i = 0; i < n; ++i) length += size(records[i]);
  MDLPutHeader(w, tag, length);
  w.Put32(n);
  for (uint32_t i = 0; i < n; ++i) write(records[i]);
}

// A section of nodes: the count word (and, with 8 header bytes, one more), then
// records until the length is used, each read by read(node, consumed) and entered in
// the object table in file order. A count reserves no more records than the bytes left
// could hold at minRecord bytes each; overrun is the message of a section too short.
template <class T, class ReadRecord>
bool MDLReadNodes(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s, TSGrowableArray<T>& nodes,
                  uint32_t headerBytes, uint32_t minRecord, uint32_t kind, ReadRecord read, const char* overrun) {
  if (r.Bytes() < headerBytes) {
    s->Add(3, "%s", overrun);
    return false;
  }
  uint32_t count = 0, ignored = 0;
  r.Get32(count);
  if (headerBytes == 8) r.Get32(ignored);
  nodes.SetCount(0);
  MDLReserveCapped(nodes, count, r.Bytes(), minRecord);
  uint32_t consumed = headerBytes;
  while (consumed < length) {
    T& node = *nodes.New();
    if (!read(node, consumed)) return false;
    if (consumed > length) {
      s->Add(3, "%s", overrun);
      return false;
    }
    MDLAppendObject(m, &MDLNodeObject(node), nodes.Count() - 1, kind);
  }
  return true;
}

// A node record's size word and generic object; c counts the bytes read. what names
// the node in the message of a generic object that cannot be read.
inline bool MDLReadNodeHead(CMsgBufferReader& r, CStatus* s, const char* section, const char* what, MDLGENOBJECT& obj,
                            uint32_t& size, uint32_t& c) {
  if (!MDLNeed(r, 4, s, section)) return false;
  r.Get32(size);
  c = 4;
  if (MDLGenObjectReadBinary(obj, r, s, c)) return true;
  s->Add(2, "Error reading gen object portion of %s.\n", what);
  return false;
}

// The tagged sub-chunks of a record until its size: lookup(tag, c) reads a known one
// (1), fails with its message reported (0) or does not know the tag (-1: skipped).
// name is the record's in the overrun message.
template <class Lookup>
bool MDLReadSubChunks(CMsgBufferReader& r, CStatus* s, uint32_t size, uint32_t& c, const char* name, Lookup lookup) {
  while (c < size) {
    if (!MDLNeed(r, 4, s, name)) return false;
    uint32_t tag = 0;
    r.Get32(tag);
    c += 4;
    int result = lookup(tag, c);
    if (result == 0) return false;
    if (result < 0) MDLSkipSubChunk(r, c);
    if (c > size) {
      MDLErrorOverrun(s, name);
      return false;
    }
  }
  return true;
}

// A sub-chunk's result for MDLReadSubChunks: read, or failed with error reported.
inline int MDLSubChunkRead(bool ok, CStatus* s, const char* error) {
  if (ok) return 1;
  s->Add(2, "%s", error);
  return 0;
}

// The two sides of a record's fixed fields: one template lists the fields in file
// order and runs with the reader or with the writer, so both keep one layout.
struct MDLFieldReader {
  CMsgBufferReader& r;
  void U32(uint32_t& v) { r.Get32(v); }
  void I32(int32_t& v) { r.Get32(v); }
  void F32(float& v) { r.Get32(v); }
  void U8(uint8_t& v) { r.Get8(v); }
  void Name(char* field, uint32_t n) { MDLGetName(r, field, n); }
  void Vector(C3Vector& v) { MDLGetVector(r, v); }
  void Color(C3Color& v) { MDLGetColor(r, v); }
};

struct MDLFieldWriter {
  CMsgBuffer& w;
  void U32(uint32_t v) { w.Put32(v); }
  void I32(int32_t v) { w.Put32(v); }
  void F32(float v) { w.Put32(v); }
  void U8(uint8_t v) { w.Put8(v); }
  void Name(const char* field, uint32_t n) { w.PutString(field, n, true); }
  void Vector(const C3Vector& v) { MDLPutVector(w, v); }
  void Color(const C3Color& v) { MDLPutColor(w, v); }
};
