// The interpolation bases, the rotation unpacking shared with the file library, and the
// cross-fade of an object's previous sequence into its current one.
#include "Model/Anim/AnimTrackEval.h"
#include "Model/File/MdlTrack.h"

bool s_evalOverride = false;

const float g_animHermite[4][4] = {{2, -3, 0, 1}, {1, -2, 1, 0}, {1, -1, 0, 0}, {-2, 3, 0, 0}};
const float g_animBezier[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};

// A damaged key (x, y, z longer than 1) unpacks with w = 0 instead of a negative root.
C4Quaternion AnimUnpack(const CAnimPackedQuat& q) { return MDLQuaternionUnpack(q.Bits()); }

void AnimBlendVector(const C3Vector& previous, C3Vector& current, int32_t remaining, uint32_t blendTime) {
  float g = float(int64_t(blendTime) - remaining) / float(blendTime);
  current = previous * (1.0f - g) + current * g;
}

void AnimBlendQuaternion(const C4Quaternion& previous, C4Quaternion& current, int32_t remaining, uint32_t blendTime) {
  float g = float(int64_t(blendTime) - remaining) / float(blendTime);
  current = C4Quaternion::Slerp(g, previous, current);
}
