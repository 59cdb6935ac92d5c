// The frame methods of draw layers and backdrops.
#include "CBackdropGenerator.h"
#include "CSimpleFrame.h"
#include "CSimpleRegionScript.h"

namespace {

CSimpleFrame* This(lua_State* L) { return FrameScript_GetThis<CSimpleFrame>(L); }

uint32_t LayerArgument(lua_State* L) {
  // A missing argument and an unknown layer name both mean the artwork layer, so neither raises an
  // error. The result is therefore meant to be a valid index for the frame's own layer check.
  int32_t layer = DRAWLAYER_ARTWORK;
  if (FrameScriptApi_IsString(L, 2) && !FrameXML_StringToDrawLayer(FrameScriptApi_ToString(L, 2), &layer))
    layer = DRAWLAYER_ARTWORK;
  return uint32_t(layer);
}

int EnableDrawLayer(lua_State* L) {
  CSimpleFrame* f = This(L);
  f->EnableDrawLayer(LayerArgument(L));
  return 0;
}

int DisableDrawLayer(lua_State* L) {
  CSimpleFrame* f = This(L);
  f->DisableDrawLayer(LayerArgument(L));
  return 0;
}

int SetBackdropColor(lua_State* L) {
  CSimpleFrame* f = This(L);
  // The colour is read before the backdrop is tested, so arguments are treated alike with or
  // without one. A frame that has no backdrop drops the colour; it isn't kept for a backdrop set
  // later.
  CImVector c = regionscript::ReadColor(L, 2);
  if (f->m_backdrop) f->m_backdrop->SetBackgroundColor(c);
  return 0;
}

int SetBackdropBorderColor(lua_State* L) {
  CSimpleFrame* f = This(L);
  CImVector c = regionscript::ReadColor(L, 2);
  if (f->m_backdrop) f->m_backdrop->SetBorderColor(c);
  return 0;
}

const FrameScript_Method kMethods[] = {
    {"EnableDrawLayer", EnableDrawLayer},
    {"DisableDrawLayer", DisableDrawLayer},
    {"SetBackdropColor", SetBackdropColor},
    {"SetBackdropBorderColor", SetBackdropBorderColor},
};

}  // namespace

void CSimpleFrame::RegisterDrawScriptMethods() {
  // Adds to the s_methods table that RegisterScriptMethods also fills, and is called from there.
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_methods);
}
