// libFuzzer harness of the animation builder: every input is a whole ".mdx" image. It
// must give null (with a message) or an animation that advances and evaluates.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimMatrixStack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 0xFFFFFF) return 0;
  CStatus status;
  // The option bits vary with the input so that every build path is reached.
  uint32_t options = (size & 1) ? ANIMBUILD_HITTEST | ANIMBUILD_BLENDING : ANIMBUILD_NO_LIGHTS;
  HANIM anim = AnimCreateFromModelData(data + 4, uint32_t(size - 4), options, &status);
  if (!anim) {
    if (status.IsOk()) abort();
    return 0;
  }
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  // Per-object starts and look-at targets on whatever objects the model has.
  AnimSetObjectAnimationBase(anim, 0, 1, 0);
  AnimSetObjectLookAt(anim, 0, C3Vector(1, 2, 3));
  C3Vector direction(0, 1, 0);
  AnimSetObjectLookDirection(anim, 2, direction);
  AnimAdvanceTime(anim, 333);
  AnimGetKeyCount(anim);
  AnimGetSequenceProgress(anim);
  if (!(AnimGetSharedFlags(anim) & ANIMDATA_STATIC)) {
    static C44Matrix bones[256], tex[256], attach[256];
    static CGeosetColor colors[256];
    static uint8_t alphas[256];
    static int32_t ids[256];
    CAnimData* shared = AnimFromHandle(anim)->Shared();
    ANIMEVALDATA eval;
    eval.boneMtx = bones, eval.numBones = 256, eval.textureMtx = tex, eval.numTexBones = 256;
    eval.attachMtx = attach, eval.numAttached = 256;
    // The caller's arrays are as large as the model's own counts.
    bool fits = shared->geosetAnimIndex.Count() <= 256 && shared->layerAnims.Count() <= 256 &&
                AnimFromHandle(anim)->layerStatus.Count() <= 256;
    if (fits) {
      eval.geosetColors = colors, eval.layerAlphas = alphas, eval.layerTextureIds = ids;
      AnimEvaluateInstance(anim, eval);
    }
    if (MatrixStackCount() != 1) abort();
  }
  HandleRelease(anim);
  return 0;
}
