/*
 * Reads and writes the values, key-frame options, integer tracks and vector lists of the text
 * model form. Parsing draws tokens from the caller's CMdlParser and printing appends to the
 * caller's character array, so nothing here keeps state between calls. The float helpers do the
 * number work for the track templates, whose rotation keys can afterwards be passed to the
 * normalizer. Printers end a value with a comma and newline; the value parser leaves that comma
 * for its caller to consume.
 */
#include "Model/File/MdlTrackText.h"

#include <cmath>

void MDLParseFloats(CMdlParser& p, float* out, uint32_t elements) {
  if (elements == 1) {
    out[0] = p.ReadFloat();
    return;
  }
  p.Expect('{');
  for (uint32_t i = 0; i < elements; ++i) {
    // Commas are demanded only between numbers: for three elements, before indices 1 and 2. The
    // one after the closing brace is not read here.
    if (i) p.Expect(',');
    out[i] = p.ReadFloat();
  }
  p.Expect('}');
}

void MDLPrintFloats(TSGrowableArray<char>& out, const float* values, uint32_t elements) {
  if (elements == 1) {
    MDLPrintf(out, "%g,\n", double(values[0]));
    return;
  }
  MDLPrintf(out, "{ %g", double(values[0]));
  for (uint32_t i = 1; i < elements; ++i) MDLPrintf(out, ", %g", double(values[i]));
  MDLPrintf(out, " },\n");
}

const char* MDLInterpText(uint32_t interpolation) {
  // Indexed by the MDLINTERP_ values 0 to 3, so the order must match that enum. Any higher value
  // yields null, and MDLTrackPrintText then leaves out the kind line.
  static const int32_t kTokens[] = {MDLTOK_KW_DontInterp, MDLTOK_KW_Linear, MDLTOK_KW_Hermite, MDLTOK_KW_Bezier};
  return interpolation < 4 ? MDLTokenText(kTokens[interpolation]) : nullptr;
}

int32_t MDLTrackParseOptions(CMdlParser& p, uint32_t* interpolation, int32_t* globalSeqId, const char** text) {
  for (;;) {
    int32_t token = p.NextToken(text);
    switch (token) {
      case MDLTOK_KW_DontInterp: *interpolation = MDLINTERP_NONE; break;
      case MDLTOK_KW_Linear: *interpolation = MDLINTERP_LINEAR; break;
      case MDLTOK_KW_Hermite: *interpolation = MDLINTERP_HERMITE; break;
      case MDLTOK_KW_Bezier: *interpolation = MDLINTERP_BEZIER; break;
      case MDLTOK_KW_GlobalSeqId: *globalSeqId = p.ReadInt(); break;
      // The first token that is no option ends the loop with no comma consumed, and its text stays
      // in *text; for a track it is the first key's time. Options may come in any order, and a
      // repeated one replaces the earlier.
      default: return token;
    }
    p.Expect(',');
  }
}

namespace {

C4Quaternion Normalized(const C4Quaternion& q) {
  float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // The negated test also catches NaN, which compares false with everything; isfinite catches
  // squares that overflowed to infinity.
  if (!(length > 0.0f) || !std::isfinite(length)) return C4Quaternion(0, 0, 0, 1);
  float inv = 1.0f / length;
  return C4Quaternion(q.x * inv, q.y * inv, q.z * inv, q.w * inv);
}

}  // namespace

void MDLTrackNormalizeRotations(MDLTRACK<C4Quaternion>& track) {
  for (uint32_t i = 0; i < track.keys.Count(); ++i) {
    MDLKEYFRAME<C4Quaternion>& key = track.keys[i];
    key.value = Normalized(key.value);
    // Tangents are normalized whatever the interpolation; unused ones still at the identity come
    // out unchanged.
    key.inTan = Normalized(key.inTan);
    key.outTan = Normalized(key.outTan);
  }
}

void MDLIntTrackParseText(CMdlParser& p, MDLINTTRACK& track) {
  const char* text = nullptr;
  int32_t token = 0;
  // An interpolation keyword is accepted in the text but dropped, so track.interpolation keeps its
  // value.
  uint32_t ignored = 0;
  int32_t count = MDLOpenKeyList(p, &ignored, &track.globalSeqId, token, text);
  MDLReadListItems(p, count, "key frames", MDLTOK_LONG, token, text, [&](int32_t time, const char* timeText) {
    MDLINTKEY& key = MDLAppend(track.keys);
    key.time = p.IntFromToken(time, timeText);
    p.Expect(':');
    key.value = uint32_t(p.ReadInt());
    p.Expect(',');
  });
}

void MDLIntTrackPrintText(int32_t keyword, const char* indent, const MDLINTTRACK& track, TSGrowableArray<char>& out) {
  uint32_t count = track.keys.Count();
  if (!count) return;
  MDLPrintf(out, "%s%s %u {\n", indent, MDLTokenText(keyword), count);
  if (track.globalSeqId != -1)
    MDLPrintf(out, "%s\t%s %d,\n", indent, MDLTokenText(MDLTOK_KW_GlobalSeqId), track.globalSeqId);
  for (uint32_t i = 0; i < count; ++i) MDLPrintf(out, "%s\t%d: %u,\n", indent, track.keys[i].time, track.keys[i].value);
  MDLPrintf(out, "%s}\n", indent);
}

void MDLPrintVector(int32_t keyword, const char* indent, const C3Vector& v, TSGrowableArray<char>& out) {
  const float tiny = 2.3841858e-7f;
  // A vector is left out only when all three parts are tiny: (0, 0, 5) is printed whole.
  if (std::fabs(v.x) < tiny && std::fabs(v.y) < tiny && std::fabs(v.z) < tiny) return;
  MDLPrintf(out, "%s%s { %g, %g, %g },\n", indent, MDLTokenText(keyword), double(v.x), double(v.y), double(v.z));
}

void MDLPrintFloat(int32_t keyword, const char* indent, float v, TSGrowableArray<char>& out) {
  if (std::fabs(v) < 2.3841858e-7f) return;
  MDLPrintf(out, "%s%s %g,\n", indent, MDLTokenText(keyword), double(v));
}

void MDLPrintBounds(const char* indent, const CMdlBounds& b, TSGrowableArray<char>& out) {
  MDLPrintVector(MDLTOK_KW_MinimumExtent, indent, b.min, out);
  MDLPrintVector(MDLTOK_KW_MaximumExtent, indent, b.max, out);
  MDLPrintFloat(MDLTOK_KW_BoundsRadius, indent, b.radius, out);
}

void MDLReadVectorList(CMdlParser& p, const char* name, TSGrowableArray<C3Vector>& array) {
  // The list reader has already taken the item's '{', so reading starts at x.
  MDLReadCountedList(p, name, '{', [&](int32_t, const char*) {
    C3Vector& v = MDLAppend(array);
    v.x = p.ReadFloat();
    p.Expect(',');
    v.y = p.ReadFloat();
    p.Expect(',');
    v.z = p.ReadFloat();
    p.Expect('}');
    p.Expect(',');
  });
}

void MDLWriteVectorList(int32_t keyword, const TSGrowableArray<C3Vector>& array, TSGrowableArray<char>& out) {
  // Unlike a track without keys, an empty array still prints its header, with count 0.
  MDLPrintf(out, "\t%s %d {\n", MDLTokenText(keyword), int32_t(array.Count()));
  for (uint32_t i = 0; i < array.Count(); ++i)
    MDLPrintf(out, "\t\t{ %g, %g, %g },\n", double(array[i].x), double(array[i].y), double(array[i].z));
  MDLPrintf(out, "\t}\n");
}
