// Render-state records: the 16-byte value kept per state (a 32-bit integer, float or
// colour, a pointer, or three floats), the application record, the shadow of what the
// interface was last sent, and the entries of the render-state stack.
#pragma once

#include <cstdint>
#include <cstring>

#include "Quorrel/CImVector.h"

struct CGxStateValue {
  uint32_t m_words[4] = {0, 0, 0, 0};

  int32_t Int() const { return int32_t(m_words[0]); }
  float Float() const {
    float f;
    memcpy(&f, &m_words[0], 4);
    return f;
  }
  NQuorrel::CImVector Color() const {
    NQuorrel::CImVector c;
    memcpy(static_cast<void*>(&c), &m_words[0], 4);
    return c;
  }
  // Pointers are kept whole (words 0 and 1 on a 64-bit build).
  void* Ptr() const {
    void* p;
    memcpy(&p, &m_words[0], sizeof(p));
    return p;
  }
  void Floats(float out[3]) const { memcpy(out, m_words, 12); }

  static CGxStateValue FromInt(int32_t v) {
    CGxStateValue s;
    s.m_words[0] = uint32_t(v);
    return s;
  }
  static CGxStateValue FromFloat(float v) {
    CGxStateValue s;
    memcpy(&s.m_words[0], &v, 4);
    return s;
  }
  static CGxStateValue FromColor(NQuorrel::CImVector v) {
    CGxStateValue s;
    memcpy(&s.m_words[0], &v, 4);
    return s;
  }
  static CGxStateValue FromPtr(const void* v) {
    CGxStateValue s;
    memcpy(&s.m_words[0], &v, sizeof(v));
    return s;
  }
  static CGxStateValue FromFloats(const float v[3]) {
    CGxStateValue s;
    memcpy(s.m_words, v, 12);
    return s;
  }
  bool operator==(const CGxStateValue& o) const { return memcmp(m_words, o.m_words, sizeof(m_words)) == 0; }
  bool operator!=(const CGxStateValue& o) const { return !(*this == o); }
};
static_assert(sizeof(void*) <= 8 && sizeof(CGxStateValue) == 16);

struct CGxAppRenderState {
  CGxStateValue m_value;
  uint32_t m_stackDepth = 0;  // render-state stack depth at which the value was set
  uint32_t m_dirty = 0;       // 1 while listed in m_dirtyStates
};

struct CGxStateBom {
  CGxStateValue m_value;  // last sent to the interface
};

struct CGxPushedRenderState {
  uint32_t m_which = 0;
  CGxStateValue m_value;
  uint32_t m_stackDepth = 0;
};
