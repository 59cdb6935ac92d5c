// Matrix builders: placement by position, facing and scale, and standing on ground.
#include <cmath>

#include "Model/Render/ModelTransform.h"

namespace {

// Places models by writing into a matrix the caller supplies. The two position builders multiply
// translation, turn and scale onto what that matrix already holds, so its starting content is part
// of the result. The ground builders compute three axis rows from normal and facing, then
// overwrite the rows and the position before scaling. Blending runs the ground builder twice at
// scale 1 and mixes the rows, so the scale enters once, at the end.
const float kNoTurn = 2.3841858e-7f;
const float kShortAxis = 9.536743e-7f;

C3Vector Normalised(const C3Vector& v) {
  float length = v.Mag();
  return length > 0.0f ? v * (1.0f / length) : v;
}

void SetAxes(const C3Vector axes[3], const C3Vector& position, float scale, C44Matrix* m) {
  m->a0 = axes[0].x, m->a1 = axes[0].y, m->a2 = axes[0].z;
  m->b0 = axes[1].x, m->b1 = axes[1].y, m->b2 = axes[1].z;
  m->c0 = axes[2].x, m->c1 = axes[2].y, m->c2 = axes[2].z;
  m->d0 = position.x, m->d1 = position.y, m->d2 = position.z;
  m->Scale(scale);
}

}  // namespace

// Points are scaled first, then turned, then moved: from an identity matrix with no turn, scale 2
// and position (10, 0, 0), the point (1, 0, 0) lands at (12, 0, 0).
void ModelBuildMatrix(const C3Vector& position, float angle, const C3Vector& axis, float scale, C44Matrix* matrix) {
  matrix->Translate(position);
  if (std::fabs(angle) >= kNoTurn) matrix->Rotate(angle, axis, true);
  matrix->Scale(scale);
}

void ModelBuildMatrixScaled(const C3Vector& position, float angle, const C3Vector& axis, const C3Vector& scale,
                            C44Matrix* matrix) {
  matrix->Translate(position);
  if (std::fabs(angle) >= kNoTurn) matrix->Rotate(angle, axis, true);
  matrix->Scale(scale);
}

void ModelOrientationAxes(uint32_t kind, const C3Vector& n, float facing, C3Vector axes[3]) {
  float s = std::sin(facing), c = std::cos(facing);
  switch (kind) {
    case MODELGROUND_YAW:
      axes[0] = C3Vector(c, s, 0.0f);
      axes[1] = C3Vector(-s, c, 0.0f);
      axes[2] = C3Vector(0.0f, 0.0f, 1.0f);
      break;
    case MODELGROUND_PITCH: {
      axes[1] = C3Vector(-s, c, 0.0f);
      // The side axis cross the normal, so x follows the slope while the side axis stays level:
      // facing 0 and normal (0.6, 0, 0.8) give x (0.8, 0, -0.6). It vanishes when the normal lies
      // along the side axis.
      C3Vector x(c * n.z, s * n.z, -s * n.y - c * n.x);
      if (x.Mag() < kShortAxis) {
        axes[0] = C3Vector(0.0f, 0.0f, 1.0f);
        axes[2] = C3Vector(c, s, 0.0f);
      } else {
        axes[0] = Normalised(x);
        axes[2] = NQuorrel::Cross(axes[0], axes[1]);
      }
      break;
    }
    case MODELGROUND_ROLL: {
      // Used as passed, so the normal has to be unit length or it stretches the model.
      axes[2] = n;
      C3Vector y(-s * n.z, c * n.z, s * n.x - c * n.y);
      axes[1] = y.Mag() < kShortAxis ? C3Vector(0.0f, 0.0f, 1.0f) : Normalised(y);
      axes[0] = NQuorrel::Cross(axes[1], axes[2]);
      break;
    }
    default: break;
  }
}

void ModelBuildOrientedMatrix(uint32_t kind, const C3Vector& position, const C3Vector& normal, float facing,
                              float scale, C44Matrix* matrix) {
  // Read before anything is written, because MODELGROUND_UNTOUCHED leaves these rows as the
  // result.
  C3Vector axes[3] = {C3Vector(matrix->a0, matrix->a1, matrix->a2), C3Vector(matrix->b0, matrix->b1, matrix->b2),
                      C3Vector(matrix->c0, matrix->c1, matrix->c2)};
  ModelOrientationAxes(kind, normal, facing, axes);
  SetAxes(axes, position, scale, matrix);
}

void ModelBuildBlendedOrientedMatrix(uint32_t kind, uint32_t otherKind, float t, const C3Vector& position,
                                     const C3Vector& normal, float facing, float scale, C44Matrix* matrix) {
  if (kind == otherKind || std::fabs(t) < kShortAxis) {
    ModelBuildOrientedMatrix(kind, position, normal, facing, scale, matrix);
    return;
  }
  if (std::fabs(t - 1.0f) < kShortAxis) {
    ModelBuildOrientedMatrix(otherKind, position, normal, facing, scale, matrix);
    return;
  }
  C44Matrix own;
  C44Matrix other;
  ModelBuildOrientedMatrix(kind, position, normal, facing, 1.0f, &own);
  ModelBuildOrientedMatrix(otherKind, position, normal, facing, 1.0f, &other);
  C3Vector axes[3];
  for (uint32_t row = 0; row < 3; ++row) {
    for (uint32_t col = 0; col < 3; ++col) {
      // Halfway from yaw to roll at facing 0 and normal (0, 0.6, 0.8), the side row becomes (0,
      // 0.9, -0.3), about 0.95 long.
      axes[row][col] = (1.0f - t) * own.Get(row, col) + t * other.Get(row, col);
    }
  }
  *matrix = C44Matrix();
  SetAxes(axes, position, scale, matrix);
}
