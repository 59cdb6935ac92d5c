// Start-up and shutdown of the model subsystem, in their fixed orders.
#include "Model/Anim/Anim.h"
#include "Model/File/MdlFile.h"
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "Services/Effects/EffectManager.h"

namespace {

bool s_initialized = false;

}  // namespace

void ModelInitialize() {
  MDLFileInitialize();
  ModelAnimInitialize();
  ModelRenderInitialize();
  ModelLoadInitialize();
  ModelEffectsCallsInstall();
  s_initialized = true;
}

void ModelShutdown() {
  s_initialized = false;
  // The emitters that outlived their models go first: their particle models return
  // to the cache emptied below.
  ParticleManagerDestroy();
  RibbonManagerDestroy();
  AnimCacheFlush();
  MDLFileShutdown();
  ModelCacheFlush();
  // The cached models let go of their emitters into the registries again: those go too.
  ParticleManagerDestroy();
  RibbonManagerDestroy();
  ModelOpFreePool();
  ModelCreateNodeFreePool();
  ModelRenderShutdown();
  ModelAnimShutdown();
}

bool ModelIsInitialized() { return s_initialized; }
