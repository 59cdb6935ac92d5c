// Until the tile reader, chunk creation and the liquid textures are in the
// library, the map tests link these; none of the tests here reaches them.
#include <gtest/gtest.h>

#include "MapArea.h"
#include "MapChunk.h"
#include "MapLiquidTex.h"

void PrepareMapArea(int32_t, int32_t) { ADD_FAILURE() << "PrepareMapArea"; }
void PrepareMapChunk(CMapArea*, int32_t, int32_t) { ADD_FAILURE() << "PrepareMapChunk"; }
HTEXTURE GetLiquidTexture(uint32_t) { return nullptr; }
CGxTex* g_waterColorRamp = nullptr;
CGxTex* g_oceanColorRamp = nullptr;
