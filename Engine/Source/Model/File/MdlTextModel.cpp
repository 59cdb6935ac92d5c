// Text forms of the version, model information, sequences, global sequences,
// textures, texture animations and pivot points.
#include "Model/File/MdlText.h"

#include "SStr.h"

namespace {

// "{ x, y, z }" into a vector.
void ParseVector(CMdlParser& p, C3Vector& v) { MDLParseValue(p, v); }

// Any token other than the two extents is read as the radius, so callers must first make sure that
// it is a bounds word, by IsBoundsKey or by their own case labels.
void ParseBoundsKey(CMdlParser& p, int32_t token, CMdlBounds& b) {
  if (token == MDLTOK_KW_MinimumExtent)
    ParseVector(p, b.min);
  else if (token == MDLTOK_KW_MaximumExtent)
    ParseVector(p, b.max);
  else
    b.radius = p.ReadFloat();
}

bool IsBoundsKey(int32_t token) {
  return token == MDLTOK_KW_MinimumExtent || token == MDLTOK_KW_MaximumExtent || token == MDLTOK_KW_BoundsRadius;
}

}  // namespace

// Stores the version that the light, layer and sequence parsers look at, so this block has to be
// read before theirs. The callback takes no comma itself, unlike the ones given to MDLReadBlock.
bool MDLVersionSectionParse(CMdlParser& p, MDLDATA* m, CStatus* s) {
  TSet set;
  set.Add(MDLTOK_KW_FormatVersion, true, false);
  MDLReadSeparatedBlock(p, set, [&](int32_t token, const char* text) {
    if (token == MDLTOK_KW_FormatVersion)
      m->version = uint32_t(p.ReadInt());
    else
      p.ReportUnexpected(text);
  });
  set.CheckRequired(s);
  // Version 1500 passes and 1501 is refused. The value is unsigned, so a negative number such as
  // -1 becomes 4294967295 and is refused too. The test is skipped when the entry is absent, which
  // CheckRequired deals with.
  if (set.Found(MDLTOK_KW_FormatVersion) && m->version > 1500) {
    s->Add(3, "Error: File version (%u) is newer than newest version (%u) supported by app\n", m->version, 1500u);
    return false;
  }
  return !p.Failed();
}

// Writes 1500 whatever version the model was read from, which is why the parameter has no name.
// The other printers have to write entries in the form that the parsers expect at that version.
bool MDLVersionSectionPrint(const MDLDATA*, MDLTEXT& out, CStatus*) {
  MDLPrintf(out, "%s {\n", MDLTokenText(MDLTOK_KW_Version));
  MDLPrintf(out, "\t%s %d,\n", MDLTokenText(MDLTOK_KW_FormatVersion), 1500);
  MDLPrintf(out, "}\n");
  return true;
}

// Fills modelSection from the model block, whose name stands before the opening brace and is
// therefore read first. Sequences of files up to version 899 may take their blend time from here,
// so this block must come before them.
bool MDLModelSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLMODELSECTION& info = m->modelSection;
  TSet set;
  const int32_t checked[] = {MDLTOK_KW_NumHelpers,           MDLTOK_KW_NumLights,         MDLTOK_KW_NumBones,
                             MDLTOK_KW_MinimumExtent,        MDLTOK_KW_MaximumExtent,     MDLTOK_KW_BoundsRadius,
                             MDLTOK_KW_NumAttachments,       MDLTOK_KW_NumEvents,         MDLTOK_KW_NumParticleEmitters,
                             MDLTOK_KW_NumParticleEmitters2, MDLTOK_KW_NumRibbonEmitters, MDLTOK_KW_GroundTrack};
  for (int32_t t : checked) set.Add(t, false, false);
  // The copy is bounded by the size of the field, and the field is left as it was when no string
  // could be read.
  if (const char* name = p.ReadString()) SStrCopy(info.name, name, sizeof(info.name));
  MDLReadBlock(p, set, [&](int32_t token, const char* text) {
    switch (token) {
      case MDLTOK_KW_NumGeosets: info.numGeosets = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_NumGeosetAnims: info.numGeosetAnims = uint32_t(p.ReadInt()); break;
      // NumBones and NumMeshes fill the same field, so the later one wins if a file has both.
      case MDLTOK_KW_NumBones:
      case MDLTOK_KW_NumMeshes: info.numBones = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_NumLights: info.numLights = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_NumHelpers: info.numHelpers = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_NumAttachments: info.numAttachments = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_NumParticleEmitters: info.numParticleEmitters = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_NumParticleEmitters2: info.numParticleEmitters2 = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_NumRibbonEmitters: info.numRibbonEmitters = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_NumEvents: info.numEvents = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_MinimumExtent:
      case MDLTOK_KW_MaximumExtent:
      case MDLTOK_KW_BoundsRadius: ParseBoundsKey(p, token, info.bounds); break;
      case MDLTOK_KW_BlendTime: info.blendTime = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_AnimationFile:
        if (const char* file = p.ReadString()) SStrCopy(info.animationFile, file, sizeof(info.animationFile));
        break;
      // Flags bit 0x4 stands for AlwaysAnimate; the two bits below it hold the ground track.
      case MDLTOK_KW_AlwaysAnimate: info.flags |= 0x4; break;
      // The axis list is reduced to a number from 0 to 2, and the order of the axes does not
      // matter. Roll gives 2 with or without Pitch, Pitch without Roll gives 1, and Yaw alone
      // gives 0.
      case MDLTOK_KW_GroundTrack: {
        TSet axes;
        axes.Add(MDLTOK_KW_Yaw, false, false);
        axes.Add(MDLTOK_KW_Pitch, false, false);
        axes.Add(MDLTOK_KW_Roll, false, false);
        p.Expect('{');
        bool pitch = false, roll = false;
        const char* axisText = nullptr;
        int32_t axis = p.NextToken(&axisText);
        for (;;) {
          if (!axes.Mark(axis)) p.ReportDuplicate(axisText);
          if (axis == MDLTOK_KW_Pitch)
            pitch = true;
          else if (axis == MDLTOK_KW_Roll)
            roll = true;
          else if (axis != MDLTOK_KW_Yaw)
            p.ReportUnexpected(axisText);
          // The loop relies on Accept to load the next token either way: after a comma it is the
          // next axis, otherwise it is the token that ended the list. That is why the brace is
          // tested with Check on the token in hand and not read with Expect.
          if (!p.Accept(',', &axis, &axisText)) break;
        }
        p.Check('}', axis, axisText);
        // Clearing just the low two bits keeps AlwaysAnimate, whichever of the two entries came
        // first. With flags at 0x5, "{ Pitch, Yaw, Roll }" gives 0x4 | 2 = 0x6.
        info.flags = (info.flags & ~0x3u) | (roll ? 2u : pitch ? 1u : 0u);
        break;
      }
      default: p.ReportUnexpected(text); break;
    }
    p.Expect(',');
  });
  // The announced counts are capacity hints only: nothing is reserved on trust.
  return !p.Failed();
}

bool MDLModelSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  const MDLMODELSECTION& info = m->modelSection;
  const CMdlBounds& b = info.bounds;
  // A model with no name, none of the listed contents, zero bounds and no flags in the low byte
  // writes no block, and that still counts as success.
  bool empty = !info.name[0] && !m->geosets.Count() && !m->bones.Count() && !m->lights.Count() && !m->helpers.Count() &&
               !m->attachments.Count() && !m->particleEmitters.Count() && !m->particleEmitters2.Count() &&
               !m->ribbonEmitters.Count() && !m->events.Count() && b.radius == 0 && b.min.x == 0 && b.min.y == 0 &&
               b.min.z == 0 && b.max.x == 0 && b.max.y == 0 && b.max.z == 0 && !m->sequences.Count() &&
               !(info.flags & 0xFF);
  if (empty) return true;
  MDLPrintf(out, "%s \"%s\" {\n", MDLTokenText(MDLTOK_KW_Model), info.name);
  // The counts are taken from the arrays and not from the num fields read from a file, so they
  // stay right after the model has been edited. A count of zero is left out.
  const struct {
    int32_t token;
    uint32_t count;
  } counts[] = {{MDLTOK_KW_NumGeosets, m->geosets.Count()},
                {MDLTOK_KW_NumGeosetAnims, m->geosetAnims.Count()},
                {MDLTOK_KW_NumHelpers, m->helpers.Count()},
                {MDLTOK_KW_NumLights, m->lights.Count()},
                {MDLTOK_KW_NumBones, m->bones.Count()},
                {MDLTOK_KW_NumAttachments, m->attachments.Count()},
                {MDLTOK_KW_NumParticleEmitters, m->particleEmitters.Count()},
                {MDLTOK_KW_NumParticleEmitters2, m->particleEmitters2.Count()},
                {MDLTOK_KW_NumRibbonEmitters, m->ribbonEmitters.Count()},
                {MDLTOK_KW_NumEvents, m->events.Count()}};
  for (const auto& c : counts)
    if (c.count) MDLPrintf(out, "\t%s %d,\n", MDLTokenText(c.token), int32_t(c.count));
  MDLPrintBounds("\t", b, out);
  if (info.animationFile[0])
    MDLPrintf(out, "\t%s \"%s\",\n", MDLTokenText(MDLTOK_KW_AnimationFile), info.animationFile);
  // Ground track and AlwaysAnimate are written just for models that have sequences.
  if (m->sequences.Count()) {
    const char* gt = MDLTokenText(MDLTOK_KW_GroundTrack);
    const char* yaw = MDLTokenText(MDLTOK_KW_Yaw);
    const char* pitch = MDLTokenText(MDLTOK_KW_Pitch);
    // The parser produces 0, 1 or 2 here. A value of 3 has no text form and writes nothing.
    switch (info.flags & 0x3) {
      case 0: MDLPrintf(out, "\t%s { %s },\n", gt, yaw); break;
      case 1: MDLPrintf(out, "\t%s { %s, %s },\n", gt, pitch, yaw); break;
      case 2: MDLPrintf(out, "\t%s { %s, %s, %s },\n", gt, pitch, yaw, MDLTokenText(MDLTOK_KW_Roll)); break;
      default: break;
    }
    if (info.flags & 0x4) MDLPrintf(out, "\t%s,\n", MDLTokenText(MDLTOK_KW_AlwaysAnimate));
  }
  MDLPrintf(out, "}\n");
  return true;
}

namespace {

// "{ a, b }" of two integers.
void ParsePair(CMdlParser& p, uint32_t& a, uint32_t& b) {
  // The comma after the closing brace is left to the caller.
  p.Expect('{');
  a = uint32_t(p.ReadInt());
  p.Expect(',');
  b = uint32_t(p.ReadInt());
  p.Expect('}');
}

// Reads the body of one sequence, whose name the caller has already taken. Interval is the one
// required entry. The version and the model block must have been read before, as the blend time
// may depend on both.
void ParseAnim(CMdlParser& p, MDLDATA* m, MDLSEQUENCESSECTION& q) {
  TSet set;
  set.Add(MDLTOK_KW_Interval, true, false);
  const int32_t optional[] = {MDLTOK_KW_NonLooping,    MDLTOK_KW_MoveSpeed,   MDLTOK_KW_Frequency,
                              MDLTOK_KW_Replay,        MDLTOK_KW_BlendTime,   MDLTOK_KW_MinimumExtent,
                              MDLTOK_KW_MaximumExtent, MDLTOK_KW_BoundsRadius};
  for (int32_t t : optional) set.Add(t, false, false);
  MDLReadBlock(p, set, [&](int32_t token, const char* text) {
    switch (token) {
      case MDLTOK_KW_Interval: ParsePair(p, q.intervalStart, q.intervalEnd); break;
      case MDLTOK_KW_NonLooping: q.flags |= 0x1; break;
      case MDLTOK_KW_MoveSpeed: q.moveSpeed = p.ReadFloat(); break;
      case MDLTOK_KW_Frequency: q.frequency = p.ReadFloat(); break;
      case MDLTOK_KW_Replay: ParsePair(p, q.replayMin, q.replayMax); break;
      case MDLTOK_KW_BlendTime: q.blendTime = uint32_t(p.ReadInt()); break;
      case MDLTOK_KW_Geoset: {
        // Per-geoset extents of old files: read and dropped.
        TSet extents;
        // The nested block gets a set of its own, so its extents are not taken for repeats of the
        // sequence's own bounds.
        for (int32_t t : {MDLTOK_KW_MinimumExtent, MDLTOK_KW_MaximumExtent, MDLTOK_KW_BoundsRadius})
          extents.Add(t, false, false);
        CMdlBounds dropped;
        MDLReadBlock(p, extents, [&](int32_t key, const char* inner) {
          if (IsBoundsKey(key))
            ParseBoundsKey(p, key, dropped);
          else
            p.ReportUnexpected(inner);
          p.Expect(',');
        });
        // The nested block ends with its brace, so the comma below must not be expected.
        return;
      }
      default:
        // Testing first matters, because ParseBoundsKey would read any unknown word as a radius.
        if (IsBoundsKey(token))
          ParseBoundsKey(p, token, q.bounds);
        else
          p.ReportUnexpected(text);
        break;
    }
    p.Expect(',');
  });
  // Up to version 899 a sequence without its own BlendTime takes the model's: with 150 in the
  // model block it gets 150. An explicit "BlendTime 0" counts as found and stays 0. From version
  // 900 on nothing is inherited.
  if (!set.Found(MDLTOK_KW_BlendTime) && m->version <= 899) q.blendTime = m->modelSection.blendTime;
  set.CheckRequired(p.Status());
}

}  // namespace

bool MDLSequencesSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLReadCountedList(p, "sequences", MDLTOK_KW_Anim, [&](int32_t, const char*) {
    // The name comes before the brace, so it has to be read before ParseAnim opens the block. The
    // sequence is appended even when the name could not be read.
    const char* name = p.ReadString();
    MDLSEQUENCESSECTION& q = MDLAppend(m->sequences);
    if (name) SStrCopy(q.name, name, sizeof(q.name));
    ParseAnim(p, m, q);
  });
  return !p.Failed();
}

bool MDLSequencesSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  // As with the other animated sections, nothing is written here when the model has an animation
  // file.
  if (MDLHasAnimationFile(m)) return true;
  MDLPrintCounted(MDLTOK_KW_Sequences, m->sequences, out, [&](const MDLSEQUENCESSECTION& q) {
    MDLPrintf(out, "\t%s \"%s\" {\n", MDLTokenText(MDLTOK_KW_Anim), q.name);
    MDLPrintf(out, "\t\t%s { %u, %u },\n", MDLTokenText(MDLTOK_KW_Interval), q.intervalStart, q.intervalEnd);
    if (q.flags & 0x1) MDLPrintf(out, "\t\t%s,\n", MDLTokenText(MDLTOK_KW_NonLooping));
    MDLPrintFloat(MDLTOK_KW_MoveSpeed, "\t\t", q.moveSpeed, out);
    MDLPrintFloat(MDLTOK_KW_Frequency, "\t\t", q.frequency, out);
    if (q.replayMin && q.replayMax)
      MDLPrintf(out, "\t\t%s { %u, %u },\n", MDLTokenText(MDLTOK_KW_Replay), q.replayMin, q.replayMax);
    // A zero blend time is left out. An inherited one was copied into the sequence, so it is
    // written here, and the model printer writes no BlendTime of its own.
    if (q.blendTime) MDLPrintf(out, "\t\t%s %u,\n", MDLTokenText(MDLTOK_KW_BlendTime), q.blendTime);
    MDLPrintBounds("\t\t", q.bounds, out);
    MDLPrintf(out, "\t}\n");
  });
  return true;
}

bool MDLGlobalSeqsSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  const char* text = nullptr;
  int32_t token = 0;
  // Opening the list also fetches the first entry's token and text, which are then handed on to
  // MDLReadListItems so that the entry is not lost.
  int32_t count = MDLOpenCountedList(p, token, text);
  // The entries are all intervals or all durations: the first one says which.
  if (token == MDLTOK_KW_Interval) {
    MDLReadListItems(p, count, "global sequences", MDLTOK_KW_Interval, token, text, [&](int32_t, const char*) {
      uint32_t start = 0, end = 0;
      ParsePair(p, start, end);
      p.Expect(',');
      // Just the length of the interval is kept: "Interval { 100, 1100 }" becomes a duration of
      // 1000.
      MDLAppend(m->globalSequences).duration = end - start;
    });
  } else {
    // A first word other than Interval also ends up here, with Duration as the expected one.
    MDLReadListItems(p, count, "global sequences", MDLTOK_KW_Duration, token, text, [&](int32_t, const char*) {
      MDLAppend(m->globalSequences).duration = uint32_t(p.ReadInt());
      p.Expect(',');
    });
  }
  return !p.Failed();
}

bool MDLGlobalSeqsSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLPrintCounted(MDLTOK_KW_GlobalSequences, m->globalSequences, out, [&](const MDLGLOBALSEQSECTION& g) {
    // The Duration form is used for lists that were read as intervals too.
    MDLPrintf(out, "\t%s %u,\n", MDLTokenText(MDLTOK_KW_Duration), g.duration);
  });
  return true;
}

bool MDLPivotsSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLReadVectorList(p, "pivot points", m->pivotPoints);
  return !p.Failed();
}

bool MDLPivotsSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  // There is no test for an animation file, so pivots are written for such models as well. %g
  // keeps six significant digits: 1234.5678 is written as 1234.57.
  MDLPrintCounted(MDLTOK_KW_PivotPoints, m->pivotPoints, out, [&](const C3Vector& v) {
    MDLPrintf(out, "\t{ %g, %g, %g },\n", double(v.x), double(v.y), double(v.z));
  });
  return true;
}

namespace {

// Reads one texture, for which Image is the one required entry. As in the version block, the
// callback leaves the separating commas to MDLReadSeparatedBlock.
void ParseBitmap(CMdlParser& p, MDLTEXTURESECTION& t) {
  TSet set;
  set.Add(MDLTOK_KW_Image, true, false);
  set.Add(MDLTOK_KW_WrapWidth, false, false);
  set.Add(MDLTOK_KW_WrapHeight, false, false);
  set.Add(MDLTOK_KW_ReplaceableId, false, false);
  MDLReadSeparatedBlock(p, set, [&](int32_t token, const char* text) {
    switch (token) {
      case MDLTOK_KW_Image:
        if (const char* image = p.ReadString()) SStrCopy(t.image, image, sizeof(t.image));
        break;
      case MDLTOK_KW_ReplaceableId: t.replaceableId = uint32_t(p.ReadInt()); break;
      // Textures have their own wrap bits, 0x1 for width and 0x2 for height. They differ from the
      // 0x4 and 0x8 used in the flags of a material layer, so the two fields cannot be copied into
      // each other.
      case MDLTOK_KW_WrapHeight: t.flags |= 0x2; break;
      case MDLTOK_KW_WrapWidth: t.flags |= 0x1; break;
      default: p.ReportUnexpected(text); break;
    }
  });
  set.CheckRequired(p.Status());
}

}  // namespace

bool MDLTextureSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLReadCountedList(p, "textures", MDLTOK_KW_Bitmap,
                     [&](int32_t, const char*) { ParseBitmap(p, MDLAppend(m->textures)); });
  return !p.Failed();
}

bool MDLTextureSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  MDLPrintCounted(MDLTOK_KW_Textures, m->textures, out, [&](const MDLTEXTURESECTION& t) {
    MDLPrintf(out, "\t%s {\n", MDLTokenText(MDLTOK_KW_Bitmap));
    MDLPrintf(out, "\t\t%s \"%s\",\n", MDLTokenText(MDLTOK_KW_Image), t.image);
    // An id of 0 is taken as not set and writes no line.
    if (t.replaceableId)
      MDLPrintf(out, "\t\t%s %d,\n", MDLTokenText(MDLTOK_KW_ReplaceableId), int32_t(t.replaceableId));
    if (t.flags & 0x1) MDLPrintf(out, "\t\t%s,\n", MDLTokenText(MDLTOK_KW_WrapWidth));
    if (t.flags & 0x2) MDLPrintf(out, "\t\t%s,\n", MDLTokenText(MDLTOK_KW_WrapHeight));
    MDLPrintf(out, "\t}\n");
  });
  return true;
}

// Reads texture animations made of up to three optional tracks. None of them has a constant form,
// so "static" is not accepted here, and no comma is expected after a track.
bool MDLTexAnimSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLReadCountedList(p, "texture animations", MDLTOK_KW_TVertexAnim, [&](int32_t, const char*) {
    MDLTEXANIMSECTION& a = MDLAppend(m->textureAnims);
    TSet set;
    set.Add(MDLTOK_KW_Translation, false, false);
    set.Add(MDLTOK_KW_Rotation, false, false);
    set.Add(MDLTOK_KW_Scaling, false, false);
    MDLReadBlock(p, set, [&](int32_t key, const char* inner) {
      if (key == MDLTOK_KW_Translation)
        MDLTrackParseText(p, a.translation);
      else if (key == MDLTOK_KW_Rotation)
        MDLTrackParseText(p, a.rotation);
      else if (key == MDLTOK_KW_Scaling)
        MDLTrackParseText(p, a.scaling);
      else
        p.ReportUnexpected(inner);
    });
    set.CheckRequired(p.Status());
  });
  return !p.Failed();
}

bool MDLTexAnimSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  // The braces are written for each animation whatever its tracks hold, so the blocks keep the
  // number and order of the array.
  MDLPrintCounted(MDLTOK_KW_TextureAnims, m->textureAnims, out, [&](const MDLTEXANIMSECTION& a) {
    MDLPrintf(out, "\t%s {\n", MDLTokenText(MDLTOK_KW_TVertexAnim));
    MDLTrackPrintText(MDLTOK_KW_Translation, "\t\t", a.translation, out);
    MDLTrackPrintText(MDLTOK_KW_Rotation, "\t\t", a.rotation, out);
    MDLTrackPrintText(MDLTOK_KW_Scaling, "\t\t", a.scaling, out);
    MDLPrintf(out, "\t}\n");
  });
  return true;
}
