// The selection circle's resources, from entering the world to leaving it: the
// settings ObjectSelectionCircle and DebugTargetPath, the 64 x 8 ramp texture
// (white, its alpha rising over the first sixth and falling over the last), the
// circle texture, and the scale handler every object's scale transition starts
// from. The textures are the world's (ObjectWorld.h): before its pools exist there
// are none and no circle is drawn. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

#define OBJECT_SELECTION_TEXTURE "Textures\\UnitSelectTexture.qep"

void ObjectSelectionInitialize();
void ObjectSelectionShutdown();

// The ramp texture's pixels as the device asks for them: command 0 prepares
// width x height colours, 1 hands out level 0's pixels and row pitch (other
// levels get nothing), 2 frees them.
void ObjectSelectionRampFill(uint32_t command, uint32_t width, uint32_t height, uint32_t level, uint32_t* pitch,
                             const void** pixels);
// The render states of a selection circle; nothing while a texture is missing.
void ObjectSelectionSetRenderStates();

// The identity turned about z so that a flat quad drawn with it at point faces
// the world view's camera.
void ObjectBuildFacingCameraMatrix(NQuorrel::C44Matrix* out, const NQuorrel::C3Vector& point);
