// Blob shadows: a soft dark patch on the ground below units, corpses and models,
// drawn by collecting the ground triangles inside a box below the object and drawing
// them again with two projected textures: the blob laid over the box from above, and
// an edge fade along the height that hides the patch on ground far above or below.
// The box projection is shared with footprints and water ripples.
//
// The textures live from ShadowInitialize to ShadowShutdown (entering to leaving the
// world); the console command shadowLOD (0 none, 1 blob) keeps its value for the
// program's run. Main thread only, inside world rendering.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CImVector.h"

class CGxTex;

void ShadowInitialize();
void ShadowShutdown();

// The 64 x 8 edge fade: transparent at both ends of u, opaque over its middle
// two thirds. Made here when a user comes before ShadowInitialize.
CGxTex* ShadowGetFadeTexture();
// Destroys the fade texture (also done by ShadowShutdown).
void ShadowReleaseFadeTexture();

// The box projection. texMatrix: stage-0 coordinates from 0 to 1 across the box in x
// and y (turned by -90 degrees about z, then by extra when given). heightMatrix: u =
// height above the box centre / box height + heightOffset, v = 0.5. With centred set the
// points are world coordinates, otherwise camera-relative. A box narrower than 0.001
// in x or y leaves both matrices unwritten.
void ShadowComputeTexMatrices(NQuorrel::C44Matrix* texMatrix, NQuorrel::C44Matrix* heightMatrix,
                              const NQuorrel::CAaBox& box, const NQuorrel::C44Matrix* extra, float heightOffset,
                              int32_t centred);

// Draws the patch on the ground the world's batch query finds in the box (queryFlags),
// with the caller's stage-0 texture. color may be changed: without lighting on a
// device with the other colour order its red and blue bytes are exchanged.
void ShadowRenderBlob(const NQuorrel::CAaBox& box, NQuorrel::CImVector* color, const NQuorrel::C44Matrix* extra,
                      float heightOffset, uint32_t queryFlags);
// The blob under a model placed by matrix (translation relative to the camera),
// coloured by the day/night shadow colour; nothing while shadowLOD is 0.
void ShadowRenderModel(HMODEL model, const NQuorrel::C44Matrix& matrix);

// The colour of a model's blob for the day/night shadow colour.
NQuorrel::CImVector ShadowModelColor(const NQuorrel::CImVector& shadowColor);
// The model's blob box and the extra matrix that turns the blob with it, from the
// model's own bounds; both in world coordinates with the camera at camera.
void ShadowModelPlacement(const NQuorrel::CAaBox& bounds, const NQuorrel::C44Matrix& matrix,
                          const NQuorrel::C3Vector& camera, NQuorrel::CAaBox* box, NQuorrel::C44Matrix* extra);

// The console command: "0" or "1"; anything else is refused.
int32_t ShadowLODCommand(const char* command, const char* arguments);
int32_t ShadowGetLOD();
