// The per-frame side of model placement: the frame matrix pool that holds every
// instance's bone and texture matrices for one rendered frame, and the matrix
// builders used to place a model (on the ground too).
//
// A pool handle carries the whole 32-bit frame number it was reserved in, so a
// handle kept from any earlier frame resolves to null instead of to the matrices
// another instance owns now.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

struct MODELMATRIXHANDLE {
  uint32_t frame = 0;
  uint32_t first = 0;
};

// The pool's matrices, 16-byte aligned; the handle format allows any count, the
// pool keeps 65,536.
enum { MODEL_POOL_MATRICES = 0x10000 };

void ModelAnimInitialize();
void ModelAnimShutdown();

// A run of count matrices of the current frame (the graphics device's frame
// number); false, with a handle that never resolves, when count is 0 or the
// frame's pool has no such run left.
bool ModelReserveMatrices(uint32_t count, MODELMATRIXHANDLE* handle);
// The first matrix of the run; null for a handle of another frame.
C44Matrix* ModelGetPoolMatrices(const MODELMATRIXHANDLE& handle);

// matrix · translate(position) · rotate(angle about the unit axis, none below
// 2.3841858e-7) · scale.
void ModelBuildMatrix(const C3Vector& position, float angle, const C3Vector& axis, float scale, C44Matrix* matrix);
void ModelBuildMatrixScaled(const C3Vector& position, float angle, const C3Vector& axis, const C3Vector& scale,
                            C44Matrix* matrix);

// Ground tracks: how a model standing on ground of a normal turns with it.
enum EModelGround : uint32_t {
  MODELGROUND_YAW = 0,       // upright
  MODELGROUND_PITCH = 1,     // pitched along the slope, no roll
  MODELGROUND_ROLL = 2,      // up axis along the normal
  MODELGROUND_UNTOUCHED = 3  // the caller's axes stay
};
// The axis rows of a ground track for a normal and a facing (radians).
void ModelOrientationAxes(uint32_t kind, const C3Vector& normal, float facing, C3Vector axes[3]);
// Rows 0-2 (first three columns) the axes, row 3 the position, then the uniform
// scale; the fourth column stays as the caller set it.
void ModelBuildOrientedMatrix(uint32_t kind, const C3Vector& position, const C3Vector& normal, float facing,
                              float scale, C44Matrix* matrix);
// The axes blended by t from one ground track toward another (not renormalised).
void ModelBuildBlendedOrientedMatrix(uint32_t kind, uint32_t otherKind, float t, const C3Vector& position,
                                     const C3Vector& normal, float facing, float scale, C44Matrix* matrix);

// ---- per-frame operations on models

class CModelUnique;
class CModelShared;

// Advances the animation clock (by the time since the previous rendered frame, or
// by elapsedMs), then the clocks of the shown attached models. 0 when the model is
// not loaded or a sequence callback answered 0 (the children then stay).
int32_t ModelAnimate(HMODEL model);
int32_t ModelAnimateBy(HMODEL model, uint32_t elapsedMs);

// Stores the world matrix (relative to the eye position, the render pass's origin)
// and evaluates the bone and texture matrices, geoset colours, layer alphas and
// textures, then the attached models. poseKey -1 for normal use, else an animation
// id whose sequence start every object takes. Nothing unless loaded.
void ModelSetWorldTransform(HMODEL model, const C44Matrix& matrix, float scale, const C3Vector& eyePosition,
                            const C3Vector& eyeDirection, int32_t poseKey);
// Facing in radians about the unit axis.
void ModelSetPosition(HMODEL model, const C3Vector& position, float facing, const C3Vector& axis, float scale,
                      const C3Vector& eyePosition, const C3Vector& eyeDirection, int32_t poseKey);
void ModelSetPositionScaled(HMODEL model, const C3Vector& position, float facing, const C3Vector& axis,
                            const C3Vector& scale, const C3Vector& eyePosition, const C3Vector& eyeDirection,
                            int32_t poseKey);

// This frame's bone / texture matrices of an instance; null when it was not
// evaluated in this frame.
C44Matrix* ModelGetBoneMatrices(const CModelUnique* unique);
C44Matrix* ModelGetTextureMatrices(const CModelUnique* unique);

// Event keys passed since the last run (the instance's and its shown children's)
// go to the event callbacks, with positions under matrix.
void ModelUpdateEvents(HMODEL model, const C44Matrix& matrix);
void ModelUpdateEventsTRS(HMODEL model, const C3Vector& translation, float facing, const C3Vector& axis, float scale);
// The camera tracks of an animated complex instance into its cameras.
void ModelUpdateCameras(HMODEL model, const C44Matrix& matrix);
void ModelUpdateBonesTRS(HMODEL model, const C3Vector& position, float facing, const C3Vector& axis, float scale);

// The model's own ground track; 0 (matrix unchanged) while it loads.
int32_t ModelGetGroundMatrix(HMODEL model, const C3Vector& position, const C3Vector& normal, float facing, float scale,
                             C44Matrix* matrix);
void ModelGetGroundMatrixBlended(HMODEL model, const C3Vector& position, const C3Vector& normal, float facing,
                                 float scale, uint32_t otherKind, float blend, C44Matrix* matrix);
