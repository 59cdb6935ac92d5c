// The per-frame model operations: advancing the clocks, placing and evaluating,
// event keys and cameras, ground matrices.
#include <cmath>

#include "Base/Activity.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Render/ModelAnimWalk.h"
#include "Model/Render/ModelTransformEval.h"

namespace {

// Drives a model and its attached models through a frame: clocks first, then the pose, then events
// and cameras. Each entry point resolves the handle through ModelAnimTarget and does nothing when
// that gives null. Evaluation stores a world matrix in each instance it reaches, and the event
// walk reads those of the children, so events belong after ModelSetWorldTransform in the same
// frame. Matrices reach the animation runtime through the matrix stack, which each function pushes
// and pops in pairs.
const float kUnitScale = 9.536743e-7f;

// Runs step on the instance's own animation before its children, and a 0 from it stops the descent
// there. An instance without animation still passes the step on. A child's result is dropped, so
// one stopped child holds back neither its siblings nor its parent.
template <class Step>
int32_t Animate(HMODEL model, Step step) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) return 0;
  if (unique->m_anim && !step(unique->m_anim)) return 0;
  ModelForEachChild(unique, false, [&](HMODEL child, float) { Animate(child, step); });
  return 1;
}

// The caller's matrix on the stack top places only the root's events. Children are placed by the
// world matrix of their last evaluation, so a child not evaluated since it moved reports old
// positions.
void RunEvents(CModelUnique* unique, CModelShared* shared) {
  if (unique->m_anim) AnimFireEvents(unique->m_anim, &shared->pivots);
  if (!unique->IsComplex()) return;
  CModelComplex* complex = static_cast<CModelComplex*>(unique);
  for (uint32_t i = 0; i < complex->attachments.Count(); ++i) {
    if (!ModelAttachmentVisible(complex, i)) continue;
    // One push serves all children of the point: each overwrites the top with its own matrix, and
    // the pop brings the parent's back.
    MatrixStackPush();
    LINKUNIQUELIST& list = complex->attachments[i];
    for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node)) {
      CModel* child = ModelFromHandle(node->child);
      CModelUnique* childUnique = child->Unique();
      if (!childUnique) continue;
      MatrixStackSet(childUnique->worldMatrix);
      RunEvents(childUnique, child->Shared());
    }
    MatrixStackPop();
  }
}

}  // namespace

int32_t ModelAnimate(HMODEL model) {
  // Read once, so the whole tree is advanced with the same frame number.
  uint32_t frame = GxPerfCounterGet(GxPerfCounter_FrameNumber);
  return Animate(model, [frame](HANIM anim) { return AnimUpdate(anim, frame); });
}

int32_t ModelAnimateBy(HMODEL model, uint32_t elapsedMs) {
  return Animate(model, [elapsedMs](HANIM anim) { return AnimAdvanceTime(anim, elapsedMs); });
}

void ModelSetWorldTransform(HMODEL model, const C44Matrix& matrix, float scale, const C3Vector& eyePosition,
                            const C3Vector& eyeDirection, int32_t poseKey) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) return;
  ActivityPush(ACTIVITY_ANIMATE);
  // The scale only decides the flag here; it has to be in the matrix already, because nothing
  // below multiplies it in.
  if (std::fabs(scale - 1.0f) >= kUnitScale) {
    unique->m_flags |= MODELUNIQUE_SCALED;
  } else {
    unique->m_flags &= ~MODELUNIQUE_SCALED;
  }
  unique->worldMatrix = matrix;
  MatrixStackPush();
  MatrixStackSet(matrix);
  ModelEvaluate(unique, ModelFromHandle(model)->Shared(), eyePosition, eyeDirection, poseKey);
  // The displays have no placement of their own and take the world matrix from the stack top, so
  // they run before the pop.
  if (unique->boundsDisplay) ModelEvaluateDisplay(unique->boundsDisplay);
  if (unique->collisionDisplay) ModelEvaluateDisplay(unique->collisionDisplay);
  MatrixStackPop();
  ActivityPop(ACTIVITY_ANIMATE);
}

void ModelSetPosition(HMODEL model, const C3Vector& position, float facing, const C3Vector& axis, float scale,
                      const C3Vector& eyePosition, const C3Vector& eyeDirection, int32_t poseKey) {
  C44Matrix matrix;
  // The eye becomes the origin: position (110, 20, 5) seen from (100, 20, 0) is placed at (10, 0,
  // 5). The evaluation still receives the eye position itself.
  ModelBuildMatrix(position - eyePosition, facing, axis, scale, &matrix);
  ModelSetWorldTransform(model, matrix, scale, eyePosition, eyeDirection, poseKey);
}

void ModelSetPositionScaled(HMODEL model, const C3Vector& position, float facing, const C3Vector& axis,
                            const C3Vector& scale, const C3Vector& eyePosition, const C3Vector& eyeDirection,
                            int32_t poseKey) {
  C44Matrix matrix;
  ModelBuildMatrixScaled(position - eyePosition, facing, axis, scale, &matrix);
  // All three axes have to be near 1; a scale of (1, 1, 2) counts as scaled.
  bool unit = std::fabs(scale.x - 1.0f) < kUnitScale && std::fabs(scale.y - 1.0f) < kUnitScale &&
              std::fabs(scale.z - 1.0f) < kUnitScale;
  // Only the difference from 1 matters to the evaluation.
  ModelSetWorldTransform(model, matrix, unit ? 1.0f : 1.5f, eyePosition, eyeDirection, poseKey);
}

// The bit catches a failed reservation, the handle's frame a pose from an earlier frame. The
// pointer must not be kept past the current frame, since the next one hands out the same pool
// memory again.
C44Matrix* ModelGetBoneMatrices(const CModelUnique* unique) {
  if (!(unique->m_flags & MODELUNIQUE_BONES_VALID)) return nullptr;
  return ModelGetPoolMatrices(unique->boneMatrices);
}

// Null is also the normal answer for a model without texture matrices, so it does not by itself
// mean that the pool ran out.
C44Matrix* ModelGetTextureMatrices(const CModelUnique* unique) {
  if (!(unique->m_flags & MODELUNIQUE_TEXMTX_VALID)) return nullptr;
  return ModelGetPoolMatrices(unique->textureMatrices);
}

void ModelUpdateEvents(HMODEL model, const C44Matrix& matrix) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) return;
  ActivityPush(ACTIVITY_ANIMATE);
  MatrixStackPush();
  MatrixStackSet(matrix);
  RunEvents(unique, ModelFromHandle(model)->Shared());
  MatrixStackPop();
  ActivityPop(ACTIVITY_ANIMATE);
}

void ModelUpdateEventsTRS(HMODEL model, const C3Vector& translation, float facing, const C3Vector& axis, float scale) {
  C44Matrix matrix;
  matrix.Translate(translation);
  // Called for any angle, unlike ModelBuildMatrix, which leaves out turns too small to matter.
  matrix.Rotate(facing, axis, true);
  matrix.Scale(scale);
  ModelUpdateEvents(model, matrix);
}

void ModelUpdateCameras(HMODEL model, const C44Matrix& matrix) {
  CModelUnique* unique = ModelAnimTarget(model);
  // Cameras exist only in the complex layout, so IsComplex has to hold before the cast below.
  if (!unique || !unique->m_anim || !unique->IsComplex()) return;
  ActivityPush(ACTIVITY_ANIMATE);
  MatrixStackPush();
  MatrixStackSet(matrix);
  AnimEvaluateCameras(unique->m_anim, static_cast<CModelComplex*>(unique)->m_cameras);
  MatrixStackPop();
  ActivityPop(ACTIVITY_ANIMATE);
}

// Evaluates no bones: it builds the placement and passes it to ModelUpdateCameras. The position is
// used as given, without taking off the eye position as ModelSetPosition does.
void ModelUpdateBonesTRS(HMODEL model, const C3Vector& position, float facing, const C3Vector& axis, float scale) {
  C44Matrix matrix;
  ModelBuildMatrix(position, facing, axis, scale, &matrix);
  ModelUpdateCameras(model, matrix);
}

// When the model's track is MODELGROUND_UNTOUCHED, the axes already in matrix are kept and scaled,
// so the caller has to fill them in beforehand.
int32_t ModelGetGroundMatrix(HMODEL model, const C3Vector& position, const C3Vector& normal, float facing, float scale,
                             C44Matrix* matrix) {
  if (!ModelAnimTarget(model)) return 0;
  ModelBuildOrientedMatrix(ModelFromHandle(model)->Shared()->groundTrack, position, normal, facing, scale, matrix);
  return 1;
}

// blend runs from 0, the model's own track, to 1, otherKind. Nothing tells the caller that the
// model was not ready, in which case matrix keeps its old content.
void ModelGetGroundMatrixBlended(HMODEL model, const C3Vector& position, const C3Vector& normal, float facing,
                                 float scale, uint32_t otherKind, float blend, C44Matrix* matrix) {
  if (!ModelAnimTarget(model)) return;
  ModelBuildBlendedOrientedMatrix(ModelFromHandle(model)->Shared()->groundTrack, otherKind, blend, position, normal,
                                  facing, scale, matrix);
}
