// The liquid textures' entries as the drawing tests set them: every type answers the one
// texture a test installs (null: the sets are still loading), and the ramps it creates.
#include "LiquidTexStandIn.h"

HTEXTURE g_standInLiquidTexture = nullptr;
CGxTex* g_waterColorRamp = nullptr;
CGxTex* g_oceanColorRamp = nullptr;

HTEXTURE GetLiquidTexture(uint32_t) { return g_standInLiquidTexture; }
