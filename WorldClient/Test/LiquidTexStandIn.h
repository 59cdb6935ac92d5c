// What the drawing tests' stand-in for the liquid textures answers.
#pragma once

#include "MapLiquidTex.h"

extern HTEXTURE g_standInLiquidTexture;
