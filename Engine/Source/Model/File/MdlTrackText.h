// Key-frame tracks and plain values in the text model form: parsing and printing of
// float, vector, colour and quaternion tracks (one template), integer and event tracks.
#pragma once

#include <cmath>
#include <cstdint>

#include "Model/File/MdlParser.h"

// The numbers of a value in text order.
template <class T>
struct MDLTextValue;
template <>
struct MDLTextValue<float> {
  static constexpr uint32_t kCount = 1;
  static void To(const float& v, float* out) { out[0] = v; }
  static void From(const float* in, float& v) { v = in[0]; }
};
template <>
struct MDLTextValue<C3Vector> {
  static constexpr uint32_t kCount = 3;
  static void To(const C3Vector& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
  }
  static void From(const float* in, C3Vector& v) { v = C3Vector(in[0], in[1], in[2]); }
};
template <>
struct MDLTextValue<C3Color> {
  // Colours are written blue, green, red.
  static constexpr uint32_t kCount = 3;
  static void To(const C3Color& v, float* out) {
    out[0] = v.b;
    out[1] = v.g;
    out[2] = v.r;
  }
  static void From(const float* in, C3Color& v) { v = C3Color(in[2], in[1], in[0]); }
};
template <>
struct MDLTextValue<C4Quaternion> {
  static constexpr uint32_t kCount = 4;
  static void To(const C4Quaternion& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = v.w;
  }
  static void From(const float* in, C4Quaternion& v) { v = C4Quaternion(in[0], in[1], in[2], in[3]); }
};

// One number, or "{" numbers separated by "," "}".
void MDLParseFloats(CMdlParser& p, float* out, uint32_t elements);
// "%g,\n" for one, "{ %g, %g },\n" for more.
void MDLPrintFloats(TSGrowableArray<char>& out, const float* values, uint32_t elements);
const char* MDLInterpText(uint32_t interpolation);

template <class T>
void MDLParseValue(CMdlParser& p, T& value) {
  float f[4] = {};
  MDLParseFloats(p, f, MDLTextValue<T>::kCount);
  MDLTextValue<T>::From(f, value);
}

template <class T>
void MDLPrintValue(TSGrowableArray<char>& out, const T& value) {
  float f[4];
  MDLTextValue<T>::To(value, f);
  MDLPrintFloats(out, f, MDLTextValue<T>::kCount);
}

// Options: interpolation keywords and "GlobalSeqId"; returns the first other token.
int32_t MDLTrackParseOptions(CMdlParser& p, uint32_t* interpolation, int32_t* globalSeqId, const char** text);

// Opens a key list: the optional count (returned, -1 when absent), '{' and the
// options; token and text then hold the first key's.
inline int32_t MDLOpenKeyList(CMdlParser& p, uint32_t* interpolation, int32_t* globalSeqId, int32_t& token,
                              const char*& text) {
  int32_t count = p.ReadOptionalCount(&token, &text);
  p.Check('{', token, text);
  token = MDLTrackParseOptions(p, interpolation, globalSeqId, &text);
  return count;
}

template <class T>
void MDLTrackParseText(CMdlParser& p, MDLTRACK<T>& track) {
  const char* text = nullptr;
  int32_t token = 0;
  int32_t count = MDLOpenKeyList(p, &track.interpolation, &track.globalSeqId, token, text);
  MDLReadListItems(p, count, "key frames", MDLTOK_LONG, token, text, [&](int32_t time, const char* timeText) {
    MDLKEYFRAME<T>& key = MDLAppend(track.keys);
    key.time = p.IntFromToken(time, timeText);
    p.Expect(':');
    MDLParseValue(p, key.value);
    p.Expect(',');
    if (track.interpolation > MDLINTERP_LINEAR) {
      p.Expect(MDLTOK_KW_InTan);
      MDLParseValue(p, key.inTan);
      p.Expect(',');
      p.Expect(MDLTOK_KW_OutTan);
      MDLParseValue(p, key.outTan);
      p.Expect(',');
    }
  });
}

template <class T>
void MDLTrackPrintText(int32_t keyword, const char* indent, const MDLTRACK<T>& track, TSGrowableArray<char>& out) {
  uint32_t count = track.keys.Count();
  if (!count) return;
  MDLPrintf(out, "%s%s %d {\n", indent, MDLTokenText(keyword), int32_t(count));
  if (const char* kind = MDLInterpText(track.interpolation)) MDLPrintf(out, "%s\t%s,\n", indent, kind);
  if (track.globalSeqId != -1)
    MDLPrintf(out, "%s\t%s %d,\n", indent, MDLTokenText(MDLTOK_KW_GlobalSeqId), track.globalSeqId);
  for (uint32_t i = 0; i < count; ++i) {
    const MDLKEYFRAME<T>& key = track.keys[i];
    MDLPrintf(out, "%s\t%d: ", indent, key.time);
    MDLPrintValue(out, key.value);
    if (track.interpolation > MDLINTERP_LINEAR) {
      MDLPrintf(out, "%s\t\t%s ", indent, MDLTokenText(MDLTOK_KW_InTan));
      MDLPrintValue(out, key.inTan);
      MDLPrintf(out, "%s\t\t%s ", indent, MDLTokenText(MDLTOK_KW_OutTan));
      MDLPrintValue(out, key.outTan);
    }
  }
  MDLPrintf(out, "%s}\n", indent);
}

// Divides every value and tangent by its length; a zero-length one becomes (0, 0, 0, 1).
void MDLTrackNormalizeRotations(MDLTRACK<C4Quaternion>& track);

void MDLIntTrackParseText(CMdlParser& p, MDLINTTRACK& track);
void MDLIntTrackPrintText(int32_t keyword, const char* indent, const MDLINTTRACK& track, TSGrowableArray<char>& out);

// A value that may be animated: the track when it has keys, else "static" and the value.
template <class T>
void MDLStaticOrTrackPrint(int32_t keyword, const char* indent, const MDLTRACK<T>& track, const T& value,
                           TSGrowableArray<char>& out) {
  if (track.keys.Count()) {
    MDLTrackPrintText(keyword, indent, track, out);
    return;
  }
  MDLPrintf(out, "%s%s %s ", indent, MDLTokenText(MDLTOK_KW_static), MDLTokenText(keyword));
  MDLPrintValue(out, value);
}

// Optional-property printers: nothing for values below 2^-22 in magnitude.
void MDLPrintVector(int32_t keyword, const char* indent, const C3Vector& v, TSGrowableArray<char>& out);
void MDLPrintFloat(int32_t keyword, const char* indent, float v, TSGrowableArray<char>& out);
void MDLPrintBounds(const char* indent, const CMdlBounds& b, TSGrowableArray<char>& out);

// An optional count, then "{" { x, y, z }, ... "}", appending; warns with name.
void MDLReadVectorList(CMdlParser& p, const char* name, TSGrowableArray<C3Vector>& array);
void MDLWriteVectorList(int32_t keyword, const TSGrowableArray<C3Vector>& array, TSGrowableArray<char>& out);
