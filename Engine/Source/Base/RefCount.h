// TRefCnt: base of reference-counted engine objects (shared strings, observers,
// input events, message lines). It holds the count; the owners of a derived class
// decide when it changes and when the object goes.
#pragma once

#include <cstdint>

class TRefCnt {
public:
  TRefCnt() = default;
  // A copy is a new object: it starts without references.
  TRefCnt(const TRefCnt&) {}
  TRefCnt& operator=(const TRefCnt&) { return *this; }
  // Destroys the object through its deleting destructor.
  virtual void Delete() { delete this; }
  virtual ~TRefCnt() = default;

  int32_t m_refcnt = 0;
};
