// Text form of the materials and their layers.
#include "Model/File/MdlText.h"

namespace {

// The position in this table is the value kept in filterMode, so Additive is 3. Reordering it
// would change the meaning of stored layers, and the parser and the printer both use a literal 7
// as its length.
const int32_t kFilterModes[] = {MDLTOK_KW_None,     MDLTOK_KW_Transparent, MDLTOK_KW_Blend,     MDLTOK_KW_Additive,
                                MDLTOK_KW_AddAlpha, MDLTOK_KW_Modulate,    MDLTOK_KW_Modulate2x};

// Pairs each bit of a layer's flags with its word. Parser and printer share the table, so a new
// flag added here is both read and written.
const struct {
  uint32_t bit;
  int32_t token;
} kLayerFlags[] = {{0x1, MDLTOK_KW_Unshaded},     {0x2, MDLTOK_KW_SphereEnvMap}, {0x4, MDLTOK_KW_WrapWidth},
                   {0x8, MDLTOK_KW_WrapHeight},   {0x10, MDLTOK_KW_TwoSided},    {0x20, MDLTOK_KW_Unfogged},
                   {0x40, MDLTOK_KW_NoDepthTest}, {0x80, MDLTOK_KW_NoDepthSet},  {0x100, MDLTOK_KW_NoFallback}};

// Reads one layer block. Words found in kLayerFlags are handled first, since they carry no value,
// and the rest go through the switch. m->version must already be set, because it decides how
// TextureID is read.
void ParseLayer(CMdlParser& p, MDLDATA* m, MDLTEXLAYER& l) {
  TSet set;
  set.Add(MDLTOK_KW_TextureID, true, false);
  for (int32_t t :
       {MDLTOK_KW_FilterMode, MDLTOK_KW_Unshaded, MDLTOK_KW_TVertexAnimId, MDLTOK_KW_CoordId, MDLTOK_KW_SphereEnvMap,
        MDLTOK_KW_TwoSided, MDLTOK_KW_Unfogged, MDLTOK_KW_NoDepthTest, MDLTOK_KW_NoDepthSet, MDLTOK_KW_NoFallback})
    set.Add(t, false, false);
  auto mayBeStatic = [](int32_t token) { return token == MDLTOK_KW_Alpha || token == MDLTOK_KW_TextureID; };
  MDLReadEntries(p, set, mayBeStatic, [&](int32_t token, const char* text, bool isStatic) {
    bool flag = false;
    for (const auto& f : kLayerFlags) {
      if (f.token != token) continue;
      l.flags |= f.bit;
      // A sphere-mapped layer has no coordinate set, which is stored as -1. A CoordId entry that
      // follows in the same block would replace it, but the printer leaves CoordId out for layers
      // with this bit.
      if (f.bit == 0x2) l.coordId = -1;
      flag = true;
    }
    if (flag) {
      p.Expect(',');
      return;
    }
    switch (token) {
      case MDLTOK_KW_FilterMode: {
        const char* modeText = nullptr;
        int32_t mode = p.NextToken(&modeText);
        // An unknown mode word is reported and leaves the layer at mode 0, None.
        l.filterMode = 0;
        bool known = false;
        for (uint32_t i = 0; i < 7; ++i)
          if (kFilterModes[i] == mode) {
            l.filterMode = i;
            known = true;
          }
        if (!known) p.ReportUnexpected(modeText);
        break;
      }
      case MDLTOK_KW_TVertexAnimId: l.textureAnimId = p.ReadInt(); break;
      case MDLTOK_KW_CoordId: l.coordId = p.ReadInt(); break;
      case MDLTOK_KW_Alpha:
        // A track returns at once, since the comma below belongs to plain values.
        if (!isStatic) {
          MDLTrackParseText(p, l.alphaKeys);
          return;
        }
        l.alpha = p.ReadFloat();
        break;
      case MDLTOK_KW_TextureID:
        // From version 800 on, a TextureID without "static" is a track of integer keys. Below that
        // it is a plain number, so "TextureID 3," in a version 700 file gives textureId 3.
        if (!isStatic && m->version >= 800) {
          MDLIntTrackParseText(p, l.textureIdKeys);
          return;
        }
        l.textureId = uint32_t(p.ReadInt());
        break;
      default: p.ReportUnexpected(text); return;
    }
    p.Expect(',');
  });
  set.CheckRequired(p.Status());
}

void ParseMaterial(CMdlParser& p, MDLDATA* m, MDLMATERIALSECTION& mat) {
  TSet set;
  // A material needs at least one layer and may have several; each Layer entry appends another
  // one, in file order.
  set.Add(MDLTOK_KW_Layer, true, true);
  for (int32_t t :
       {MDLTOK_KW_ConstantColor, MDLTOK_KW_SortPrimsNearZ, MDLTOK_KW_SortPrimsFarZ, MDLTOK_KW_PriorityPlane})
    set.Add(t, false, false);
  MDLReadBlock(p, set, [&](int32_t token, const char* text) {
    switch (token) {
      // A layer ends with its closing brace, so no comma is expected after it.
      case MDLTOK_KW_Layer: ParseLayer(p, m, MDLAppend(mat.layers)); return;
      case MDLTOK_KW_PriorityPlane: mat.priorityPlane = p.ReadInt(); break;
      // These words are accepted with their comma but stored nowhere, so they do not come back
      // when the material is printed.
      case MDLTOK_KW_ConstantColor:
      case MDLTOK_KW_SortPrimsNearZ:
      case MDLTOK_KW_SortPrimsFarZ:
      case MDLTOK_KW_FullResolution:
      case MDLTOK_KW_TwoSided:
      case MDLTOK_KW_Unfogged: break;
      default: p.ReportUnexpected(text); break;
    }
    p.Expect(',');
  });
  set.CheckRequired(p.Status());
}

}  // namespace

bool MDLMaterialSectionParse(CMdlParser& p, MDLDATA* m, CStatus*) {
  MDLReadCountedList(p, "materials", MDLTOK_KW_Material,
                     [&](int32_t, const char*) { ParseMaterial(p, m, MDLAppend(m->materials)); });
  return !p.Failed();
}

bool MDLMaterialSectionPrint(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  MDLPrintCounted(MDLTOK_KW_Materials, m->materials, out, [&](const MDLMATERIALSECTION& mat) {
    MDLPrintf(out, "\t%s {\n", MDLTokenText(MDLTOK_KW_Material));
    if (mat.priorityPlane) MDLPrintf(out, "\t\t%s %d,\n", MDLTokenText(MDLTOK_KW_PriorityPlane), mat.priorityPlane);
    // CoordId is decided for the whole material. If one layer without sphere mapping uses a set
    // other than 0, all such layers write theirs: sets 0 and 1 give "CoordId 0" and "CoordId 1",
    // while 0 and 0 give no line at all.
    bool coords = false;
    for (uint32_t k = 0; k < mat.layers.Count(); ++k)
      if (!(mat.layers[k].flags & 0x2) && mat.layers[k].coordId != 0) coords = true;
    for (uint32_t k = 0; k < mat.layers.Count(); ++k) {
      const MDLTEXLAYER& l = mat.layers[k];
      MDLPrintf(out, "\t\t%s {\n", MDLTokenText(MDLTOK_KW_Layer));
      // The range test keeps a stored mode of 7 or more from indexing past the table; the unknown
      // token's text is written instead.
      MDLPrintf(out, "\t\t\t%s %s,\n", MDLTokenText(MDLTOK_KW_FilterMode),
                l.filterMode < 7 ? MDLTokenText(kFilterModes[l.filterMode]) : MDLTokenText(MDLTOK_UNKNOWN));
      // The wrap bits 0x4 and 0x8 are read from layers but not written back here.
      for (const auto& f : kLayerFlags)
        if ((l.flags & f.bit) && f.bit != 0x4 && f.bit != 0x8) MDLPrintf(out, "\t\t\t%s,\n", MDLTokenText(f.token));
      // The constant form needs the word "static", because from version 800 on the parser takes a
      // bare TextureID for a track.
      if (l.textureIdKeys.keys.Count())
        MDLIntTrackPrintText(MDLTOK_KW_TextureID, "\t\t\t", l.textureIdKeys, out);
      else
        MDLPrintf(out, "\t\t\t%s %s %u,\n", MDLTokenText(MDLTOK_KW_static), MDLTokenText(MDLTOK_KW_TextureID),
                  l.textureId);
      // An id of -1 means that the layer has no texture animation.
      if (l.textureAnimId != -1)
        MDLPrintf(out, "\t\t\t%s %u,\n", MDLTokenText(MDLTOK_KW_TVertexAnimId), uint32_t(l.textureAnimId));
      if (!(l.flags & 0x2) && coords)
        MDLPrintf(out, "\t\t\t%s %u,\n", MDLTokenText(MDLTOK_KW_CoordId), uint32_t(l.coordId));
      if (l.alphaKeys.keys.Count() || l.alpha < 1.0f)
        MDLStaticOrTrackPrint(MDLTOK_KW_Alpha, "\t\t\t", l.alphaKeys, l.alpha, out);
      MDLPrintf(out, "\t\t}\n");
    }
    MDLPrintf(out, "\t}\n");
  });
  return true;
}
