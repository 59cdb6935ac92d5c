// What the footprints ask of the unit shadows, in one place: the projection of a
// ground box onto a decal texture and the edge-fade texture that bounds it in height.
// Until the unit shadows are part of the build these are their least forms here.
#pragma once

#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"

class CGxTex;

// With centred set: texMatrix moves the box centre to the origin, divides x and y by
// the box's extents, turns by -pi/2 about z, applies extra and centres the result at
// (0.5, 0.5); heightMatrix maps z within the box (relative to its centre, over its
// height, plus scale) into both coordinates. A box narrower than 0.001 in x or y
// leaves both matrices as they are.
void ShadowComputeTexMatrices(NQuorrel::C44Matrix* texMatrix, NQuorrel::C44Matrix* heightMatrix,
                              const NQuorrel::CAaBox& box, const NQuorrel::C44Matrix& extra, float scale,
                              int32_t centred);
// The 64 x 8 edge fade: opaque white in the middle of u, clear at both ends. Made on
// first use; released by ShadowReleaseFadeTexture.
CGxTex* ShadowGetFadeTexture();
void ShadowReleaseFadeTexture();
