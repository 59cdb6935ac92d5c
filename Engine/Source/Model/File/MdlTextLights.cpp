// Text forms of geoset animations and lights.
#include "Model/File/MdlText.h"

// An alpha or colour entry of a geoset animation, with an optional "static" first.
bool MDLGeosetAnimReadItem(CMdlParser& p, int32_t token, const char* text, TSet& set, MDLGEOSETANIMSECTION& a) {
  // Returns true when the entry was taken, even if it was reported as wrong, and false when the
  // token is some other word that the caller still has to handle.
  bool isStatic = false;
  if (token == MDLTOK_KW_static) {
    isStatic = true;
    token = p.NextToken(&text);
    // Once "static" has been read, the token cannot be handed back to the caller, so a wrong word
    // after it is reported here and counts as handled. NextToken has also moved text on, so the
    // report names that word and not "static".
    if (token != MDLTOK_KW_Alpha && token != MDLTOK_KW_Opacity && token != MDLTOK_KW_Color) {
      p.ReportUnexpected(text);
      return true;
    }
  }
  if (token != MDLTOK_KW_Alpha && token != MDLTOK_KW_Opacity && token != MDLTOK_KW_Color) return false;
  // A repeated entry is reported but still parsed, because its value has to be consumed before the
  // next entry. A second constant replaces the first.
  if (!set.Mark(token)) p.ReportDuplicate(text);
  if (token == MDLTOK_KW_Color) {
    // Bit 0x1 records that a colour was given, as a constant or as a track. Without it
    // MDLGeosetAnimSectionPrint writes no colour.
    a.flags |= 0x1;
    if (isStatic) {
      MDLParseValue(p, a.color);
      p.Expect(',');
    } else {
      MDLTrackParseText(p, a.colorKeys);
    }
  } else if (isStatic) {
    // Alpha and Opacity share one field and one track, so an Opacity entry is printed back as
    // Alpha. The comma after a constant is taken here, while none is expected after a track.
    a.alpha = p.ReadFloat();
    p.Expect(',');
  } else {
    MDLTrackParseText(p, a.alphaKeys);
  }
  return true;
}

bool MDLGeosetAnimSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLGEOSETANIMSECTION& a = MDLAppend(m->geosetAnims);
  // Without a GeosetId entry the block keeps its own position as the id: the third block gets 3 -
  // 1 = 2.
  a.geosetId = m->geosetAnims.Count() - 1;
  TSet set;
  set.Add(MDLTOK_KW_Alpha, false, false);
  set.Add(MDLTOK_KW_Color, false, false);
  set.Add(MDLTOK_KW_GeosetId, false, false);
  MDLReadGeosetAnimBlock(p, set, &a, [&](int32_t token, const char* text) {
    if (token == MDLTOK_KW_GeosetId)
      a.geosetId = uint32_t(p.ReadInt());
    else
      p.ReportUnexpected(text);
    p.Expect(',');
  });
  return !p.Failed();
}

bool MDLGeosetAnimSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  // The section is left out, and this still counts as success, when the model has an animation
  // file.
  if (MDLHasAnimationFile(m)) return true;
  for (uint32_t i = 0; i < m->geosetAnims.Count(); ++i) {
    const MDLGEOSETANIMSECTION& a = m->geosetAnims[i];
    MDLPrintf(out, "%s {\n", MDLTokenText(MDLTOK_KW_GeosetAnim));
    // A constant alpha of 1 with no keys writes no line; 0.5, or a track with at least one key,
    // does.
    if (a.alphaKeys.keys.Count() || a.alpha < 1.0f)
      MDLStaticOrTrackPrint(MDLTOK_KW_Alpha, "\t", a.alphaKeys, a.alpha, out);
    if (a.flags & 0x1) MDLStaticOrTrackPrint(MDLTOK_KW_Color, "\t", a.colorKeys, a.color, out);
    // The cast back to int32_t lets an id read as -1 and stored as 4294967295 print as -1 again.
    MDLPrintf(out, "\t%s %d,\n", MDLTokenText(MDLTOK_KW_GeosetId), int32_t(a.geosetId));
    MDLPrintf(out, "}\n");
  }
  return true;
}

namespace {

// Lists the light entries that have a constant field beside their track. Visibility is not among
// them because it is kept as a track alone.
bool MayBeStatic(int32_t token) {
  return token == MDLTOK_KW_AttenuationStart || token == MDLTOK_KW_AttenuationEnd || token == MDLTOK_KW_Color ||
         token == MDLTOK_KW_Intensity || token == MDLTOK_KW_AmbColor || token == MDLTOK_KW_AmbIntensity;
}

}  // namespace

bool MDLLightSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLLIGHTSECTION& l = MDLAppend(m->lights);
  C3Vector* pivot = MDLNodePivot(m);
  TSet set;
  // These four entries are required and the ones in the next loop are optional; MDLEndNode
  // receives the set once the block has been read.
  for (int32_t t : {MDLTOK_KW_AttenuationStart, MDLTOK_KW_AttenuationEnd, MDLTOK_KW_Intensity, MDLTOK_KW_Color})
    set.Add(t, true, false);
  for (int32_t t : {MDLTOK_KW_AmbIntensity, MDLTOK_KW_AmbColor, MDLTOK_KW_Visibility, MDLTOK_KW_Ambient,
                    MDLTOK_KW_Directional, MDLTOK_KW_Omnidirectional})
    set.Add(t, false, false);
  bool hadId = MDLReadNodeBlock(p, set, l.obj, pivot, MayBeStatic, [&](int32_t token, const char* text, bool isStatic) {
    // Old files keep the ambient light's colour and intensity in the plain entries.
    bool ambientOld = m->version < 700 && l.type == 2;
    // The switch picks the target and the code below it does the reading. Type words leave all
    // four pointers null and so fall through to the closing comma.
    MDLTRACK<float>* floatTrack = nullptr;
    float* floatValue = nullptr;
    MDLTRACK<C3Color>* colorTrack = nullptr;
    C3Color* colorValue = nullptr;
    switch (token) {
      // The type takes effect for the entries after it. At version 600, "Ambient" followed by
      // "Intensity" fills ambIntensity, while an Intensity placed before the type word goes to
      // intensity.
      case MDLTOK_KW_Ambient: l.type = 2; break;
      case MDLTOK_KW_Directional: l.type = 1; break;
      case MDLTOK_KW_Omnidirectional: l.type = 0; break;
      case MDLTOK_KW_AttenuationStart:
        floatTrack = &l.attenuationStartKeys;
        floatValue = &l.attenuationStart;
        break;
      case MDLTOK_KW_AttenuationEnd:
        floatTrack = &l.attenuationEndKeys;
        floatValue = &l.attenuationEnd;
        break;
      case MDLTOK_KW_Intensity:
        floatTrack = ambientOld ? &l.ambIntensityKeys : &l.intensityKeys;
        floatValue = ambientOld ? &l.ambIntensity : &l.intensity;
        break;
      case MDLTOK_KW_AmbIntensity:
        floatTrack = &l.ambIntensityKeys;
        floatValue = &l.ambIntensity;
        break;
      case MDLTOK_KW_Visibility: floatTrack = &l.visibilityKeys; break;
      case MDLTOK_KW_Color:
        colorTrack = ambientOld ? &l.ambColorKeys : &l.colorKeys;
        colorValue = ambientOld ? &l.ambColor : &l.color;
        break;
      case MDLTOK_KW_AmbColor:
        colorTrack = &l.ambColorKeys;
        colorValue = &l.ambColor;
        break;
      default:
        p.ReportUnexpected(text);
        if (isStatic) p.Expect(',');
        return;
    }
    // "static Intensity 2," reads the number and then the comma at the end. Without "static" the
    // track branch is taken, which returns before that comma.
    if (isStatic && floatValue) {
      *floatValue = p.ReadFloat();
    } else if (isStatic && colorValue) {
      MDLParseValue(p, *colorValue);
    } else if (floatTrack) {
      MDLTrackParseText(p, *floatTrack);
      return;
    } else if (colorTrack) {
      MDLTrackParseText(p, *colorTrack);
      return;
    }
    p.Expect(',');
  });
  return MDLEndNode(p, m, m->lights, MDLOBJKIND_LIGHT, hadId, set);
}

bool MDLLightSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLPrintNodes(m, m->lights, MDLTOK_KW_Light, out, [&](const MDLLIGHTSECTION& l, uint32_t) {
    // Types other than 1 and 2 are written as Omnidirectional.
    int32_t type = l.type == 1 ? MDLTOK_KW_Directional : l.type == 2 ? MDLTOK_KW_Ambient : MDLTOK_KW_Omnidirectional;
    MDLPrintf(out, "\t%s,\n", MDLTokenText(type));
    MDLStaticOrTrackPrint(MDLTOK_KW_AttenuationStart, "\t", l.attenuationStartKeys, l.attenuationStart, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_AttenuationEnd, "\t", l.attenuationEndKeys, l.attenuationEnd, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_Intensity, "\t", l.intensityKeys, l.intensity, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_Color, "\t", l.colorKeys, l.color, out);
    // Ambient values get entries of their own, even if they were read from the plain ones of a
    // file below version 700. This fits the version 1500 that MDLVersionSectionPrint writes.
    MDLStaticOrTrackPrint(MDLTOK_KW_AmbIntensity, "\t", l.ambIntensityKeys, l.ambIntensity, out);
    MDLStaticOrTrackPrint(MDLTOK_KW_AmbColor, "\t", l.ambColorKeys, l.ambColor, out);
    MDLTrackPrintText(MDLTOK_KW_Visibility, "\t", l.visibilityKeys, out);
  });
  return true;
}
