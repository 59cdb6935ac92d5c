// The engine's handle types: distinct names for handles to CHandleObject-derived
// objects, used with the generic handle functions of Handle.h.
#pragma once

#include "Base/Handle.h"

#define DECLARE_ENGINE_HANDLE(name) typedef struct name##__* name

DECLARE_ENGINE_HANDLE(HTEXTURE);
DECLARE_ENGINE_HANDLE(HMODEL);
DECLARE_ENGINE_HANDLE(HANIM);
DECLARE_ENGINE_HANDLE(HCAMERA);
DECLARE_ENGINE_HANDLE(HTEXTBLOCK);
DECLARE_ENGINE_HANDLE(HLAYER);
