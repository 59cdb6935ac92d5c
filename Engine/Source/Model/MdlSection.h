// Helpers shared by the binary section readers and writers (library-internal).
#pragma once

#include "Model/MdlFile.h"
#include "Model/MdlTrack.h"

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

inline bool MDLHasAnimationFile(const MDLDATA* m) { return m->modelSection.animationFile[0] != 0; }
