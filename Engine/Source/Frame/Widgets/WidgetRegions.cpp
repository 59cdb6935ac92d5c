// Until the region classes exist no texture is made, so the operations on one are
// never reached.
#include "WidgetRegions.h"

CSimpleTexture* WidgetRegion_CreateTexture(const XMLNode*, CSimpleFrame*, CStatus*) { return nullptr; }
CSimpleTexture* WidgetRegion_CreateTextureFile(const char*) { return nullptr; }
bool WidgetRegion_SetTextureFile(CSimpleTexture*, const char*) { return false; }
void WidgetRegion_DeleteTexture(CSimpleTexture*) {}
void WidgetRegion_Attach(CSimpleTexture*, CSimpleFrame*, int32_t, bool) {}
void WidgetRegion_Show(CSimpleTexture*, bool) {}
void WidgetRegion_ClearAllPoints(CSimpleTexture*) {}
void WidgetRegion_SetAllPoints(CSimpleTexture*, CLayoutFrame*) {}
void WidgetRegion_SetPoint(CSimpleTexture*, uint32_t, CLayoutFrame*, uint32_t, float, float) {}
void WidgetRegion_GetSize(CSimpleTexture*, float* width, float* height) { *width = *height = 0.0f; }
void WidgetRegion_SetCropToTexCoords(CSimpleTexture*) {}
void WidgetRegion_SetTexCoord(CSimpleTexture*, float, float, float, float) {}
void WidgetRegion_SetVertexColor(CSimpleTexture*, uint32_t) {}

CSimpleFontString* WidgetRegion_CreateFontString(const XMLNode*, CSimpleFrame*, CStatus*) { return nullptr; }
void WidgetRegion_DeleteFontString(CSimpleFontString*) {}
void WidgetRegion_AttachFontString(CSimpleFontString*, CSimpleFrame*, int32_t, bool) {}
void WidgetRegion_ShowFontString(CSimpleFontString*, bool) {}
bool WidgetRegion_IsFontStringShown(CSimpleFontString*) { return false; }
void WidgetRegion_SetFontStringText(CSimpleFontString*, const char*) {}
const char* WidgetRegion_GetFontStringText(CSimpleFontString*) { return nullptr; }
void WidgetRegion_SetFontStringOffset(CSimpleFontString*, float, float) {}
void WidgetRegion_SetFontStringColor(CSimpleFontString*, uint32_t) {}
float WidgetRegion_GetFontStringWidth(CSimpleFontString*) { return 0.0f; }
float WidgetRegion_GetFontStringHeight(CSimpleFontString*) { return 0.0f; }
void WidgetRegion_SetHighlightLayer(CSimpleFrame*, bool) {}
bool WidgetRegion_SetHighlightTexture(CSimpleFrame*, CSimpleTexture*, int32_t) { return false; }
bool WidgetRegion_SetHighlightTextureFile(CSimpleFrame*, const char*, int32_t) { return false; }
int32_t WidgetRegion_GetBlendMode(CSimpleTexture*) { return 0; }
void WidgetRegion_SetBlendModeAdd(CSimpleTexture*) {}
