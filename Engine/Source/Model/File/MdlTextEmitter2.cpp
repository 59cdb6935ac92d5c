// Text form of the particle emitters of the second kind.
#include "Model/File/MdlText.h"

#include "SStr.h"

namespace {

// Parser and printer share this table: a keyword in the text sets its bit in obj.flags, and a set
// bit prints its keyword. Rows are printed in table order, which is not bit order (0x10000 comes
// before 0x8000), so moving a row changes the written text. The bits share a word with the generic
// node flags and must not collide with them.
const struct {
  uint32_t bit;
  int32_t token;
} kFlags[] = {{0x10000, MDLTOK_KW_SortPrimsFarZ},
              {0x8000, MDLTOK_KW_Unshaded},
              {0x20000, MDLTOK_KW_LineEmitter},
              {0x40000, MDLTOK_KW_Unfogged},
              {0x80000, MDLTOK_KW_ModelSpace},
              {0x200000, MDLTOK_KW_ParticleIVelLin},
              {0x100000, MDLTOK_KW_ParticleInheritScale},
              {0x400000, MDLTOK_KW_Particle0XKill},
              {0x800000, MDLTOK_KW_ParticleZVelOnly},
              {0x1000000, MDLTOK_KW_ParticleTumbleR},
              {0x2000000, MDLTOK_KW_TailGrows},
              {0x4000000, MDLTOK_KW_ParticleExtrude},
              {0x8000000, MDLTOK_KW_ParticleXYQuads},
              {0x10000000, MDLTOK_KW_ParticleProject},
              {0x20000000, MDLTOK_KW_ParticleFollow}};

// The position in the array is the value stored in filterMode, so Modulate is 2, and reordering
// the entries changes what stored numbers mean. The parser's loop has the length 5 written out and
// must grow with the array.
const int32_t kFilters[] = {MDLTOK_KW_Blend, MDLTOK_KW_Additive, MDLTOK_KW_Modulate, MDLTOK_KW_Modulate2x,
                            MDLTOK_KW_AlphaKey};
// Indexed by headOrTail: 0 is Head, 1 is Tail, 2 is Both. The printer spells out the same mapping
// in its own conditional, so both places have to change together.
const int32_t kHeadTail[] = {MDLTOK_KW_Head, MDLTOK_KW_Tail, MDLTOK_KW_Both};

// Pairs a keyword with pointers to two members, so that one row describes a property for reading
// and writing alike. The form found in the text, a track or one static value, decides which of the
// two members is filled.
struct FloatProperty {
  int32_t token;
  MDLTRACK<float> MDLPARTICLEEMITTER2::*track;
  float MDLPARTICLEEMITTER2::*value;
};

// The printer walks this table by position: rows 0 to 4 go before Visibility and Squirt, rows 5 to
// 9 after them. A row inserted or moved shifts that split, and an added row also needs new loop
// bounds there.
const FloatProperty kProperties[] = {
    {MDLTOK_KW_Speed, &MDLPARTICLEEMITTER2::speedTrack, &MDLPARTICLEEMITTER2::speed},
    {MDLTOK_KW_Variation, &MDLPARTICLEEMITTER2::variationTrack, &MDLPARTICLEEMITTER2::variation},
    {MDLTOK_KW_Latitude, &MDLPARTICLEEMITTER2::latitudeTrack, &MDLPARTICLEEMITTER2::latitude},
    {MDLTOK_KW_Longitude, &MDLPARTICLEEMITTER2::longitudeTrack, &MDLPARTICLEEMITTER2::longitude},
    {MDLTOK_KW_Gravity, &MDLPARTICLEEMITTER2::gravityTrack, &MDLPARTICLEEMITTER2::gravity},
    {MDLTOK_KW_LifeSpan, &MDLPARTICLEEMITTER2::lifeSpanTrack, &MDLPARTICLEEMITTER2::lifeSpan},
    {MDLTOK_KW_EmissionRate, &MDLPARTICLEEMITTER2::emissionRateTrack, &MDLPARTICLEEMITTER2::emissionRate},
    {MDLTOK_KW_Width, &MDLPARTICLEEMITTER2::widthTrack, &MDLPARTICLEEMITTER2::width},
    {MDLTOK_KW_Length, &MDLPARTICLEEMITTER2::lengthTrack, &MDLPARTICLEEMITTER2::length},
    {MDLTOK_KW_ParticleZSource, &MDLPARTICLEEMITTER2::zSourceTrack, &MDLPARTICLEEMITTER2::zSource},
};

void ParseFloatList(CMdlParser& p, float* out, uint32_t n) { MDLParseFloats(p, out, n); }

// Wants exactly n values, with commas between them and none after the last, as in {0, 31, 1} for n
// = 3. A negative number converts modulo 2^32, so -1 is stored as 4294967295.
void ParseUIntList(CMdlParser& p, uint32_t* out, uint32_t n) {
  p.Expect('{');
  for (uint32_t i = 0; i < n; ++i) {
    if (i) p.Expect(',');
    out[i] = uint32_t(p.ReadInt());
  }
  p.Expect('}');
}

// Returns whether a "," must follow.
bool ParseTableEntry(CMdlParser& p, int32_t token, const char* text, bool isStatic, MDLPARTICLEEMITTER2& e) {
  // The ten float properties are looked up first because they alone accept "static" here; the form
  // decides whether the value or the track is read.
  for (const FloatProperty& f : kProperties) {
    if (f.token != token) continue;
    if (isStatic) {
      // Member selection binds tighter than the pointer-to-member operator, so this is
      // e.*(f.value): the row names the member and e supplies the object.
      e.*f.value = p.ReadFloat();
      return true;
    }
    MDLTrackParseText(p, e.*f.track);
    return false;
  }
  // No keyword below has a static form. The test has to stay behind the table loop, or a static
  // Speed would be turned away too.
  if (isStatic) {
    p.ReportUnexpected(text);
    return true;
  }
  switch (token) {
    case MDLTOK_KW_Visibility: MDLTrackParseText(p, e.visibilityTrack); return false;
    case MDLTOK_KW_Rows: e.rows = uint32_t(p.ReadInt()); break;
    case MDLTOK_KW_Columns: e.columns = uint32_t(p.ReadInt()); break;
    case MDLTOK_KW_TextureID: e.textureId = uint32_t(p.ReadInt()); break;
    case MDLTOK_KW_PriorityPlane: e.priorityPlane = p.ReadInt(); break;
    case MDLTOK_KW_ReplaceableId: e.replaceableId = uint32_t(p.ReadInt()); break;
    case MDLTOK_KW_TailLength: e.tailLength = p.ReadFloat(); break;
    case MDLTOK_KW_Time: e.time = p.ReadFloat(); break;
    case MDLTOK_KW_FPS: e.fps = p.ReadFloat(); break;
    case MDLTOK_KW_ParticleTwinkleOnOff: e.twinkleOnOff = p.ReadFloat(); break;
    case MDLTOK_KW_ParticleIVelScale: e.iVelScale = p.ReadFloat(); break;
    case MDLTOK_KW_Drag: e.drag = p.ReadFloat(); break;
    case MDLTOK_KW_ParticleRotation: e.rotation = p.ReadFloat(); break;
    // ParseUIntList writes 32-bit values, so they pass through a temporary before being narrowed
    // to bytes. Narrowing keeps the low eight bits: 255 stays 255, 256 becomes 0.
    case MDLTOK_KW_Alpha: {
      uint32_t alpha[3] = {};
      ParseUIntList(p, alpha, 3);
      for (int i = 0; i < 3; ++i) e.alpha[i] = uint8_t(alpha[i]);
      break;
    }
    case MDLTOK_KW_LifeSpanUVAnim: ParseUIntList(p, e.lifeSpanUVAnim, 3); break;
    case MDLTOK_KW_DecayUVAnim: ParseUIntList(p, e.decayUVAnim, 3); break;
    case MDLTOK_KW_TailUVAnim: ParseUIntList(p, e.tailUVAnim, 3); break;
    case MDLTOK_KW_TailDecayUVAnim: ParseUIntList(p, e.tailDecayUVAnim, 3); break;
    case MDLTOK_KW_ParticleScaling: ParseFloatList(p, e.particleScaling, 3); break;
    case MDLTOK_KW_ParticleTwinkleScale: ParseFloatList(p, e.twinkleScale, 2); break;
    case MDLTOK_KW_ParticleTumble: ParseFloatList(p, e.tumble, 6); break;
    case MDLTOK_KW_ParticleFollowParams: ParseFloatList(p, e.followParams, 4); break;
    // The vector is a list nested in an outer pair of braces that also holds the time: { { x, y, z
    // }, time }.
    case MDLTOK_KW_Wind:
      p.Expect('{');
      ParseFloatList(p, e.wind, 3);
      p.Expect(',');
      e.windTime = p.ReadFloat();
      p.Expect('}');
      break;
    // Asks for as many Color entries as segmentColor has elements, each followed by a comma, the
    // last one included.
    case MDLTOK_KW_SegmentColor:
      p.Expect('{');
      for (C3Color& c : e.segmentColor) {
        p.Expect(MDLTOK_KW_Color);
        MDLParseValue(p, c);
        p.Expect(',');
      }
      p.Expect('}');
      break;
    // Both paths share one branch and one bound of 260, so neither array may be smaller than that.
    // When ReadString gives null the field keeps what it had.
    case MDLTOK_KW_ParticleGeometryMdl:
    case MDLTOK_KW_ParticleRecursionMdl:
      if (const char* path = p.ReadString())
        SStrCopy(token == MDLTOK_KW_ParticleGeometryMdl ? e.geometryModel : e.recursionModel, path, 260);
      break;
    // Returns false because the block ends at its brace, as the printer writes it. The entry is
    // read whatever the emitter's type is, while the printer writes it for type 3 alone.
    case MDLTOK_KW_Spline:
      p.Expect('{');
      p.Expect(MDLTOK_KW_Bezier);
      p.Expect(MDLTOK_KW_Vertices);
      MDLReadVectorList(p, "vertices", e.splinePoints);
      p.Expect('}');
      return false;
    default: p.ReportUnexpected(text); break;
  }
  return true;
}

}  // namespace

// The record is appended first and then filled through e, a reference into the array. Nothing
// called from the callback may append to particleEmitters2, since growth could move the record
// away from under e.
bool MDLParticleEmitter2SectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLPARTICLEEMITTER2& e = MDLAppend(m->particleEmitters2);
  TSet set;
  bool hadId =
      MDLReadNodeBlock(p, set, e.obj, nullptr, MDLAnyStatic, [&](int32_t token, const char* text, bool isStatic) {
        // Set when one of the tables or tests below has recognised the keyword. These run before
        // ParseTableEntry because that function reports whatever it does not know; an Additive,
        // for example, sets filterMode to 1 here and never reaches it.
        bool taken = false;
        for (const auto& f : kFlags)
          if (f.token == token) e.obj.flags |= f.bit, taken = true;
        for (uint32_t i = 0; i < 5; ++i)
          if (kFilters[i] == token) e.filterMode = i, taken = true;
        for (uint32_t i = 0; i < 3; ++i)
          if (kHeadTail[i] == token) e.headOrTail = i, taken = true;
        if (token == MDLTOK_KW_Squirt) e.squirt = 1, taken = true;
        if (token == MDLTOK_KW_Type) e.type = uint32_t(p.ReadInt()), taken = true;
        bool comma = taken ? true : ParseTableEntry(p, token, text, isStatic, e);
        if (comma) p.Expect(',');
      });
  return MDLEndNode(p, m, m->particleEmitters2, MDLOBJKIND_EMITTER2, hadId, set);
}

bool MDLParticleEmitter2SectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  // With an animation file nothing is written for these nodes, and that counts as success.
  if (MDLHasAnimationFile(m)) return true;
  auto kw = [](int32_t token) { return MDLTokenText(token); };
  MDLPrintNodes(m, m->particleEmitters2, MDLTOK_KW_ParticleEmitter2, out, [&](const MDLPARTICLEEMITTER2& e, uint32_t) {
    for (const auto& f : kFlags)
      if (e.obj.flags & f.bit) MDLPrintf(out, "\t%s,\n", kw(f.token));
    MDLPrintf(out, "\t%s %d,\n", kw(MDLTOK_KW_Type), int32_t(e.type));
    // First half of kProperties; the second half follows Visibility and Squirt to keep the written
    // order.
    for (int k = 0; k < 5; ++k)
      MDLStaticOrTrackPrint(kProperties[k].token, "\t", e.*kProperties[k].track, e.*kProperties[k].value, out);
    MDLTrackPrintText(MDLTOK_KW_Visibility, "\t", e.visibilityTrack, out);
    if (e.squirt) MDLPrintf(out, "\t%s,\n", kw(MDLTOK_KW_Squirt));
    for (int k = 5; k < 10; ++k)
      MDLStaticOrTrackPrint(kProperties[k].token, "\t", e.*kProperties[k].track, e.*kProperties[k].value, out);
    // Mode 0 and values out of range both print Blend, so the array is not read past its end: 3
    // gives Modulate2x, 7 gives Blend, which reads back as 0.
    MDLPrintf(out, "\t%s,\n", kw(e.filterMode >= 1 && e.filterMode <= 4 ? kFilters[e.filterMode] : MDLTOK_KW_Blend));
    MDLPrintf(out, "\t%s %u,\n", kw(MDLTOK_KW_Rows), e.rows);
    MDLPrintf(out, "\t%s %u,\n", kw(MDLTOK_KW_Columns), e.columns);
    MDLPrintf(out, "\t%s,\n",
              kw(e.headOrTail == 1   ? MDLTOK_KW_Tail
                 : e.headOrTail == 2 ? MDLTOK_KW_Both
                                     : MDLTOK_KW_Head));
    MDLPrintf(out, "\t%s %g,\n", kw(MDLTOK_KW_TailLength), double(e.tailLength));
    MDLPrintf(out, "\t%s %g,\n", kw(MDLTOK_KW_Time), double(e.time));
    MDLPrintf(out, "\t%s {\n", kw(MDLTOK_KW_SegmentColor));
    for (const C3Color& c : e.segmentColor) {
      MDLPrintf(out, "\t\t%s ", kw(MDLTOK_KW_Color));
      MDLPrintValue(out, c);
    }
    MDLPrintf(out, "\t},\n");
    MDLPrintf(out, "\t%s {%u, %u, %u},\n", kw(MDLTOK_KW_Alpha), e.alpha[0], e.alpha[1], e.alpha[2]);
    MDLPrintf(out, "\t%s {%g, %g, %g},\n", kw(MDLTOK_KW_ParticleScaling), double(e.particleScaling[0]),
              double(e.particleScaling[1]), double(e.particleScaling[2]));
    // The four lists differ only in keyword and source, so a local table of pointers into e drives
    // one loop. Each pointer must lead to at least three values.
    const struct {
      int32_t token;
      const uint32_t* v;
    } uv[] = {{MDLTOK_KW_LifeSpanUVAnim, e.lifeSpanUVAnim},
              {MDLTOK_KW_DecayUVAnim, e.decayUVAnim},
              {MDLTOK_KW_TailUVAnim, e.tailUVAnim},
              {MDLTOK_KW_TailDecayUVAnim, e.tailDecayUVAnim}};
    for (const auto& u : uv) MDLPrintf(out, "\t%s {%u, %u, %u},\n", kw(u.token), u.v[0], u.v[1], u.v[2]);
    MDLPrintf(out, "\t%s %u,\n", kw(MDLTOK_KW_TextureID), e.textureId);
    // Zero is left out here and for ReplaceableId, as are empty model paths below. A reader has to
    // take a missing entry as zero or empty.
    if (e.priorityPlane) MDLPrintf(out, "\t%s %d,\n", kw(MDLTOK_KW_PriorityPlane), e.priorityPlane);
    if (e.replaceableId) MDLPrintf(out, "\t%s %d,\n", kw(MDLTOK_KW_ReplaceableId), int32_t(e.replaceableId));
    if (e.geometryModel[0]) MDLPrintf(out, "\t%s \"%s\",\n", kw(MDLTOK_KW_ParticleGeometryMdl), e.geometryModel);
    if (e.recursionModel[0]) MDLPrintf(out, "\t%s \"%s\",\n", kw(MDLTOK_KW_ParticleRecursionMdl), e.recursionModel);
    // From here floats are printed with %f, six digits after the point, where the entries above
    // use %g with six significant digits. A value of 0.0000004 therefore prints as 0.000000.
    MDLPrintf(out, "\t%s %f,\n", kw(MDLTOK_KW_FPS), double(e.fps));
    MDLPrintf(out, "\t%s %f,\n", kw(MDLTOK_KW_ParticleTwinkleOnOff), double(e.twinkleOnOff));
    MDLPrintf(out, "\t%s {%f, %f},\n", kw(MDLTOK_KW_ParticleTwinkleScale), double(e.twinkleScale[0]),
              double(e.twinkleScale[1]));
    MDLPrintf(out, "\t%s %f,\n", kw(MDLTOK_KW_ParticleIVelScale), double(e.iVelScale));
    const float* t = e.tumble;
    MDLPrintf(out, "\t%s {%f, %f, %f, %f, %f, %f},\n", kw(MDLTOK_KW_ParticleTumble), double(t[0]), double(t[1]),
              double(t[2]), double(t[3]), double(t[4]), double(t[5]));
    MDLPrintf(out, "\t%s %f,\n", kw(MDLTOK_KW_Drag), double(e.drag));
    MDLPrintf(out, "\t%s %f,\n", kw(MDLTOK_KW_ParticleRotation), double(e.rotation));
    MDLPrintf(out, "\t%s { { %f, %f, %f }, %f },\n", kw(MDLTOK_KW_Wind), double(e.wind[0]), double(e.wind[1]),
              double(e.wind[2]), double(e.windTime));
    const float* f = e.followParams;
    MDLPrintf(out, "\t%s { %f, %f, %f, %f },\n", kw(MDLTOK_KW_ParticleFollowParams), double(f[0]), double(f[1]),
              double(f[2]), double(f[3]));
    if (e.type == 3) {
      MDLPrintf(out, "%s {\n", kw(MDLTOK_KW_Spline));
      MDLPrintf(out, "\t%s\n", kw(MDLTOK_KW_Bezier));
      MDLWriteVectorList(MDLTOK_KW_Vertices, e.splinePoints, out);
      MDLPrintf(out, "}\n");
    }
  });
  return true;
}
