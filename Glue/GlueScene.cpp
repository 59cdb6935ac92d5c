#include "GlueScene.h"

#include "Base/Status.h"
#include "CSimpleModel.h"
#include "FrameScript.h"
#include "Services/SysMsg/SysMsg.h"

namespace {

const char* const kSceneAttachments[2] = {"CharacterAttachment", "PetAttachment"};

}  // namespace

CSimpleModel* GlueSceneModelFrame(CSimpleFrame* frame) {
  if (!frame) return nullptr;
  for (const FrameScript_Class* c = frame->GetScriptClass(); c; c = c->base)
    if (c == &CSimpleModel::s_class) return static_cast<CSimpleModel*>(frame);
  return nullptr;
}

void GlueSceneSetModel(CSimpleModel* frame, const char* file) {
  MODELCREATEOPTIONS options;
  options.flags = MODEL_OPT_BONE_NAMES;
  options.boneNames = kSceneAttachments;
  options.numBoneNames = 2;
  CStatus status;
  frame->SetModel(file, &status, &options);
  SysMsgAddStatus(status, SYSMSG_CAT_UI);
}
