// The calls the effects below the renderer make on models: model particles are
// placed, tinted, faded and drawn, the emitters whose model is gone join the render
// pass as scene callbacks, and the first-kind emitter reads the matrix stack.
#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "Services/Effects/EffectsModelCalls.h"

namespace {

void StackTop(C44Matrix* matrix) { *matrix = MatrixStackTop(); }

}  // namespace

void ModelEffectsCallsInstall() {
  EFFECTSMODELCALLS calls = {};
  calls.modelCopy = ModelCopy;
  calls.modelAnimate = ModelAnimate;
  calls.modelSetSequence = ModelSetSequence;
  calls.modelSetWorldTransform = ModelSetWorldTransform;
  calls.modelSetPosition = ModelSetPosition;
  calls.modelSetGeosetTint = ModelSetGeosetTint;
  calls.modelSetAlpha = ModelSetAlpha;
  calls.modelAddToScene = ModelAddToScene;
  calls.modelRenderNow = ModelRenderNow;
  calls.modelGetCurrentBounds = ModelGetCurrentBounds;
  calls.modelSceneAddCallback = ModelSceneAddCallback;
  calls.matrixStackTop = StackTop;
  EffectsSetModelCalls(&calls);
}
