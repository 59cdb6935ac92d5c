// libFuzzer harness of the model loader over binary files: every input is a whole
// ".mdx" file, created both synchronously and through the file loader, then animated,
// placed and drawn through the render pass on the recording device, copied, faded and
// flushed from the cache. It must give a model or null, never an abort;
// a model that loads must pass ModelFuzzCheck.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <fstream>

#include "FuzzInterface.h"
#include "Gx/GxuLight.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "ModelFuzzCheck.h"

namespace {

std::string s_path;

}  // namespace

// Once, before the inputs: what lives for the whole run is not one input's leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_path = FuzzStartInterface("ModelImageFuzz") + "/Data/Fuzz.mdx";
  ModelInitialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x800000) return 0;
  {
    std::ofstream out(s_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  SFileInvalidateFileMap();
  // The option bits vary with the input so that every build path is reached.
  MODELCREATEOPTIONS options;
  options.flags = (size & 1) ? MODEL_OPT_SYNC : 0;
  if (size & 2) options.flags |= MODEL_OPT_STATIC;
  if (size & 4) options.flags |= MODEL_OPT_HITTEST | MODEL_OPT_NO_FULL_ALPHA;
  if (size & 8) options.flags |= MODEL_OPT_FALLBACK;
  CStatus status;
  HMODEL model = ModelCreate("Fuzz.mdx", &options, &status);
  if (model) {
    ModelWaitForLoad(model, 0);
    ModelFuzzCheck(model);
    const C3Vector origin(0.0f, 0.0f, 0.0f), up(0.0f, 0.0f, 1.0f), eye(0.0f, -10.0f, 0.0f), ahead(0.0f, 1.0f, 0.0f);
    ModelAnimateBy(model, 250);
    ModelSetPosition(model, origin, 0.5f, up, 1.0f, eye, ahead, 0);
    ModelAddToScene(model, 0);
    ModelSceneFlush(&status);
    HMODEL copy = ModelCopy(model, 1);
    ModelSetAlpha(copy, 100, 2, 1);
    ModelFuzzCheck(copy);
    HandleRelease(copy);
    HandleRelease(model);
  }
  ModelCacheFlush();
  // The models' lights are gone; the light management's pools go too, so one input's
  // lights are not the next one's leak.
  GxuLightShutdown();
  while (AsyncFileReadIsBusy()) AsyncFileReadPoll();
  // The recording device keeps every draw: one input's record is not the next one's.
  static_cast<CGxDeviceRecording*>(g_theGxDevicePtr)->ClearEvents();
  return 0;
}
