// Text forms of the particle emitters of the first kind and of the ribbon emitters.
#include "Model/File/MdlText.h"

#include "SStr.h"

namespace {

// A property written as a track or as "static" and one value: reads it and returns
// whether a "," must follow.
template <class T>
bool ParseTrackOrStatic(CMdlParser& p, bool isStatic, MDLTRACK<T>& track, T& value) {
  // The return value follows the form read: a track ends with its own block and takes no comma, a
  // single value must be followed by one. Only the member for the form read is touched, so the
  // other keeps its earlier content.
  if (!isStatic) {
    MDLTrackParseText(p, track);
    return false;
  }
  MDLParseValue(p, value);
  return true;
}

// Reads the nested Particle block into the same record as the emitter around it. It has its own
// set, so LifeSpan or Path here is tracked apart from the keywords of the outer block.
void ParseParticle(CMdlParser& p, MDLPARTICLEEMITTER& e) {
  TSet set;
  set.Add(MDLTOK_KW_LifeSpan, false, false);
  set.Add(MDLTOK_KW_InitVelocity, false, false);
  set.Add(MDLTOK_KW_Path, true, false);
  MDLReadEntries(p, set, MDLAnyStatic, [&](int32_t token, const char* text, bool isStatic) {
    // Stays true for Path and for unexpected entries; only a property given as a track clears it.
    bool comma = true;
    if (token == MDLTOK_KW_LifeSpan) {
      comma = ParseTrackOrStatic(p, isStatic, e.lifeSpanTrack, e.lifeSpan);
    } else if (token == MDLTOK_KW_InitVelocity) {
      // Passing the track and the value together lets the type of e.initVelocity choose the
      // instance of ParseTrackOrStatic, so the two members must hold the same type.
      comma = ParseTrackOrStatic(p, isStatic, e.initVelocityTrack, e.initVelocity);
    } else if (token == MDLTOK_KW_Path && !isStatic) {
      // A static Path fails this condition and falls to the report below. A null string leaves
      // e.path as it was, and the copy is bounded by the size of the array.
      if (const char* path = p.ReadString()) SStrCopy(e.path, path, sizeof(e.path));
    } else {
      p.ReportUnexpected(text);
    }
    if (comma) p.Expect(',');
  });
  // Runs after the block is closed, because only then is it known which entries were absent.
  set.CheckRequired(p.Status());
}

}  // namespace

// Appends the record, fills it while the node block is read and leaves the closing work to
// MDLEndNode. As e refers into particleEmitters, that array must not grow before the block is
// done.
bool MDLParticleEmitterSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLPARTICLEEMITTER& e = MDLAppend(m->particleEmitters);
  TSet set;
  for (int32_t t : {MDLTOK_KW_EmissionRate, MDLTOK_KW_Gravity, MDLTOK_KW_Longitude, MDLTOK_KW_Latitude,
                    MDLTOK_KW_Visibility, MDLTOK_KW_Particle, MDLTOK_KW_EmitterUsesMDL, MDLTOK_KW_EmitterUsesTGA})
    set.Add(t, false, false);
  bool hadId =
      MDLReadNodeBlock(p, set, e.obj, nullptr, MDLAnyStatic, [&](int32_t token, const char* text, bool isStatic) {
        bool comma = true;
        switch (token) {
          // These two bits go into the flags word of the node, where their meaning depends on the
          // kind of node: for emitters of the second kind 0x8000 is Unshaded and 0x10000 is
          // SortPrimsFarZ. Code that looks at them has to know the kind first.
          case MDLTOK_KW_EmitterUsesMDL: e.obj.flags |= 0x8000; break;
          case MDLTOK_KW_EmitterUsesTGA: e.obj.flags |= 0x10000; break;
          case MDLTOK_KW_EmissionRate:
            comma = ParseTrackOrStatic(p, isStatic, e.emissionRateTrack, e.emissionRate);
            break;
          case MDLTOK_KW_Gravity: comma = ParseTrackOrStatic(p, isStatic, e.gravityTrack, e.gravity); break;
          case MDLTOK_KW_Longitude: comma = ParseTrackOrStatic(p, isStatic, e.longitudeTrack, e.longitude); break;
          case MDLTOK_KW_Latitude: comma = ParseTrackOrStatic(p, isStatic, e.latitudeTrack, e.latitude); break;
          // Neither of the two has a static form. After the report comma is still true, so the
          // entry is expected to end like a plain value; the regular forms are blocks and clear
          // it.
          case MDLTOK_KW_Visibility:
          case MDLTOK_KW_Particle:
            if (isStatic) {
              p.ReportUnexpected(text);
              break;
            }
            if (token == MDLTOK_KW_Visibility)
              MDLTrackParseText(p, e.visibilityTrack);
            else
              ParseParticle(p, e);
            comma = false;
            break;
          default: p.ReportUnexpected(text); break;
        }
        if (comma) p.Expect(',');
      });
  return MDLEndNode(p, m, m->particleEmitters, MDLOBJKIND_EMITTER, hadId, set);
}

bool MDLParticleEmitterSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLPrintNodes(m, m->particleEmitters, MDLTOK_KW_ParticleEmitter, out, [&](const MDLPARTICLEEMITTER& e, uint32_t) {
    // Exactly one of the two keywords is written. With both bits set TGA wins, and with neither
    // set MDL is written, so such a record comes back from the text with 0x8000 set.
    MDLPrintf(out, "\t%s,\n",
              MDLTokenText((e.obj.flags & 0x10000) ? MDLTOK_KW_EmitterUsesTGA : MDLTOK_KW_EmitterUsesMDL));
    MDLStaticOrTrackPrint(MDLTOK_KW_EmissionRate, "\t", e.emissionRateTrack, e.emissionRate, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_Gravity, "\t", e.gravityTrack, e.gravity, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_Longitude, "\t", e.longitudeTrack, e.longitude, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_Latitude, "\t", e.latitudeTrack, e.latitude, out);
    MDLTrackPrintText(MDLTOK_KW_Visibility, "\t", e.visibilityTrack, out);
    // The nested block closes without a comma, which is what the parser expects after Particle.
    MDLPrintf(out, "\t%s {\n", MDLTokenText(MDLTOK_KW_Particle));
    MDLStaticOrTrackPrint(MDLTOK_KW_LifeSpan, "\t\t", e.lifeSpanTrack, e.lifeSpan, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_InitVelocity, "\t\t", e.initVelocityTrack, e.initVelocity, out);
    if (e.path[0]) MDLPrintf(out, "\t\t%s \"%s\",\n", MDLTokenText(MDLTOK_KW_Path), e.path);
    MDLPrintf(out, "\t}\n");
  });
  return true;
}

// Works like the emitter parser above, but mixes three sorts of entry: properties with a track or
// static form, the texture slot with its integer track, and plain numbers that may not be marked
// static.
bool MDLRibbonEmitterSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLRIBBONEMITTER& e = MDLAppend(m->ribbonEmitters);
  TSet set;
  set.Add(MDLTOK_KW_Rows, true, false);
  for (int32_t t : {MDLTOK_KW_HeightAbove, MDLTOK_KW_HeightBelow, MDLTOK_KW_Alpha, MDLTOK_KW_Visibility,
                    MDLTOK_KW_Color, MDLTOK_KW_TextureSlot, MDLTOK_KW_EmissionRate, MDLTOK_KW_Columns,
                    MDLTOK_KW_MaterialID, MDLTOK_KW_LifeSpan, MDLTOK_KW_Gravity})
    set.Add(t, false, false);
  bool hadId =
      MDLReadNodeBlock(p, set, e.obj, nullptr, MDLAnyStatic, [&](int32_t token, const char* text, bool isStatic) {
        bool comma = true;
        bool plain = false;  // a value that has no "static" form
        switch (token) {
          case MDLTOK_KW_HeightAbove: comma = ParseTrackOrStatic(p, isStatic, e.heightAboveTrack, e.heightAbove); break;
          case MDLTOK_KW_HeightBelow: comma = ParseTrackOrStatic(p, isStatic, e.heightBelowTrack, e.heightBelow); break;
          case MDLTOK_KW_Alpha: comma = ParseTrackOrStatic(p, isStatic, e.alphaTrack, e.alpha); break;
          case MDLTOK_KW_Color: comma = ParseTrackOrStatic(p, isStatic, e.colorTrack, e.color); break;
          // The slot is an integer with its own track reader, so it can't go through
          // ParseTrackOrStatic and repeats that function's rule for the comma.
          case MDLTOK_KW_TextureSlot:
            if (isStatic) {
              e.textureSlot = uint32_t(p.ReadInt());
            } else {
              MDLIntTrackParseText(p, e.textureSlotTrack);
              comma = false;
            }
            break;
          case MDLTOK_KW_Visibility:
            if (!isStatic) {
              MDLTrackParseText(p, e.visibilityTrack);
              comma = false;
            }
            // Also set after a track was read, which does no harm: the test below the switch needs
            // isStatic as well. For a static Visibility it is what triggers the report.
            plain = true;
            break;
          // Here the rate is a whole number without a track, unlike the float property of the same
          // keyword in the particle emitters. The same goes for LifeSpan and Gravity below, which
          // are single floats for ribbons.
          case MDLTOK_KW_EmissionRate: e.emissionRate = uint32_t(p.ReadInt()), plain = true; break;
          case MDLTOK_KW_Rows: e.rows = uint32_t(p.ReadInt()), plain = true; break;
          case MDLTOK_KW_Columns: e.columns = uint32_t(p.ReadInt()), plain = true; break;
          case MDLTOK_KW_MaterialID: e.materialId = uint32_t(p.ReadInt()), plain = true; break;
          case MDLTOK_KW_LifeSpan: e.lifeSpan = p.ReadFloat(), plain = true; break;
          case MDLTOK_KW_Gravity: e.gravity = p.ReadFloat(), plain = true; break;
          default: p.ReportUnexpected(text); break;
        }
        // Checked after the value has been read, so for the numeric entries the number is already
        // consumed and the comma test below still meets the right token.
        if (plain && isStatic) p.ReportUnexpected(text);
        if (comma) p.Expect(',');
      });
  return MDLEndNode(p, m, m->ribbonEmitters, MDLOBJKIND_RIBBON, hadId, set);
}

bool MDLRibbonEmitterSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLPrintNodes(m, m->ribbonEmitters, MDLTOK_KW_RibbonEmitter, out, [&](const MDLRIBBONEMITTER& e, uint32_t) {
    MDLStaticOrTrackPrint(MDLTOK_KW_HeightAbove, "\t", e.heightAboveTrack, e.heightAbove, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_HeightBelow, "\t", e.heightBelowTrack, e.heightBelow, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_Alpha, "\t", e.alphaTrack, e.alpha, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_Color, "\t", e.colorTrack, e.color, out);
    // The presence of keys chooses the form. With keys the static slot is not written at all;
    // without them the line has the static keyword in front, the form the parser reads back into
    // textureSlot.
    if (e.textureSlotTrack.keys.Count())
      MDLIntTrackPrintText(MDLTOK_KW_TextureSlot, "\t", e.textureSlotTrack, out);
    else
      MDLPrintf(out, "\t%s %s %u,\n", MDLTokenText(MDLTOK_KW_static), MDLTokenText(MDLTOK_KW_TextureSlot),
                e.textureSlot);
    MDLTrackPrintText(MDLTOK_KW_Visibility, "\t", e.visibilityTrack, out);
    MDLPrintf(out, "\t%s %u,\n", MDLTokenText(MDLTOK_KW_EmissionRate), e.emissionRate);
    MDLPrintf(out, "\t%s %g,\n", MDLTokenText(MDLTOK_KW_LifeSpan), double(e.lifeSpan));
    MDLPrintFloat(MDLTOK_KW_Gravity, "\t", e.gravity, out);
    MDLPrintf(out, "\t%s %u,\n", MDLTokenText(MDLTOK_KW_Rows), e.rows);
    MDLPrintf(out, "\t%s %u,\n", MDLTokenText(MDLTOK_KW_Columns), e.columns);
    MDLPrintf(out, "\t%s %u,\n", MDLTokenText(MDLTOK_KW_MaterialID), e.materialId);
  });
  return true;
}
