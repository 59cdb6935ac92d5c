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
