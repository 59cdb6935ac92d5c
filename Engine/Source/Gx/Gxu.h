// Graphics utilities beside the device: projection, orthographic and look-at matrices
// (row vectors, view space looking down +z, OpenGL clip space), frustum corners,
// bounds and planes, sphere culling, ray picking, a scaled pixel copy and a fill
// callback for small solid-colour textures. Checks are fatal assertions.
#pragma once

#include <cstdint>

#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Plane.h"

struct CGxuOrtho {
  float minX, maxX, minY, maxY, minZ, maxZ;
};

// fovy is the diagonal field of view; z = minZ maps to -w and z = maxZ to +w.
void GxuXformCreateProjection(float fovyInRadians, float aspect, float minZ, float maxZ, NQuorrel::C44Matrix* out);
void GxuXformCreateOrtho(float minX, float maxX, float minY, float maxY, float minZ, float maxZ,
                         NQuorrel::C44Matrix* out);
void GxuXformCreateOrtho(const CGxuOrtho& box, NQuorrel::C44Matrix* out);
void GxuXformCreateLookAt(const NQuorrel::C3Vector& eye, const NQuorrel::C3Vector& target, const NQuorrel::C3Vector& up,
                          NQuorrel::C44Matrix* out);
// Near corners (-1,-1) (-1,+1) (+1,+1) (+1,-1), then the far ones, in world space.
void GxuXformFrustumCorners(const NQuorrel::C44Matrix& view, const NQuorrel::C44Matrix& projection,
                            NQuorrel::C3Vector corners[8]);
void GxuXformFrustumBounds(const NQuorrel::C44Matrix& view, const NQuorrel::C44Matrix& projection,
                           NQuorrel::C3Vector* minimum, NQuorrel::C3Vector* maximum);
// Six normalised planes; a point is inside when every plane gives a value <= 0.
void GxuXformFrustumPlanes(const NQuorrel::C44Matrix& matrix, NQuorrel::C4Plane planes[6]);
// 0 when the sphere lies wholly outside one plane.
int32_t GxuSphereInPlanes(const NQuorrel::C3Vector& center, float radius, const NQuorrel::C4Plane planes[6]);
// x and y of each point through the current view-projection, viewport and window; z = 1.
void GxuXformProjectToWindow(uint32_t count, const NQuorrel::C3Vector* points, NQuorrel::C3Vector* out);
int32_t GxuIntersectRaySphere(const NQuorrel::C3Vector& origin, const NQuorrel::C3Vector& direction,
                              const NQuorrel::C3Vector& center, float radius, float* distance);
int32_t GxuIntersectRayTriangle(const NQuorrel::C3Vector& origin, const NQuorrel::C3Vector& direction,
                                const NQuorrel::C3Vector& a, const NQuorrel::C3Vector& b, const NQuorrel::C3Vector& c,
                                float* distance);
int32_t GxuIntersectRayPrim(const NQuorrel::C3Vector& origin, const NQuorrel::C3Vector& direction, uint32_t posCount,
                            const NQuorrel::C3Vector* pos, uint32_t primType, uint32_t indexCount,
                            const uint16_t* indices, float* distance, uint32_t* triangle);
int32_t GxuIntersectRaySkinnedPrim(const NQuorrel::C3Vector& origin, const NQuorrel::C3Vector& direction,
                                   const uint8_t* boneIndices, uint32_t boneIndexStride, const uint8_t* boneWeights,
                                   uint32_t boneWeightStride, const NQuorrel::C44Matrix* bones, uint32_t posCount,
                                   const NQuorrel::C3Vector* pos, uint32_t posStride, uint32_t primType,
                                   uint32_t indexCount, const uint16_t* indices, float* distance, uint32_t* triangle);
// Nearest-texel scaling; returns the destination pitch.
uint32_t GxuScalePixels(const void* srcPixels, uint32_t srcFormat, uint32_t srcWidth, uint32_t srcHeight,
                        uint32_t srcPitch, void* dstPixels, uint32_t dstFormat, uint32_t dstWidth, uint32_t dstHeight,
                        uint32_t dstPitch);
// Fill callback of solid-colour textures of at most 8 x 8 texels; the argument is the
// colour as a 32-bit value.
void GxuSolidColorFill(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                       void* userArg, uint32_t& pitch, const void*& pixels);
