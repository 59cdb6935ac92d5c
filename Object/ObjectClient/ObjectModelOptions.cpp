// What the objects' models are created with.
#include "Model/Render/ModelRender.h"
#include "ObjectAnimationNames.h"
#include "ObjectModel.h"
#include "World.h"

// Fills the options a model is created with from an object's type mask and flags: the flags word
// first, then the name lists for sequences, bones and cameras with their counts.
void ObjectModelCreateOptions(uint32_t typeMask, uint32_t typeFlags, MODELCREATEOPTIONS* options) {
  *options = MODELCREATEOPTIONS();
  options->flags = typeFlags | 0x202Au;
  // Anisotropic filtering wins when both bits are set, and its shift goes in from bit 17: a shift
  // of 2 adds 0x40000.
  if (CWorld::s_enables & CWorld::Enable_Anisotropic) {
    options->flags |= MODEL_OPT_ANISOTROPIC | (uint32_t(CWorld::s_anisotropyShift) << 17);
  } else if (CWorld::s_enables & CWorld::Enable_Trilinear) {
    options->flags |= MODEL_OPT_FILTER_4;
  }
  OBJECTNAMELIST animations = ObjectAnimationNames(typeMask);
  OBJECTNAMELIST bones = ObjectKeyBoneNames(typeMask);
  OBJECTNAMELIST cameras = ObjectCameraNames(typeMask);
  if (bones.count) options->flags |= MODEL_OPT_BONE_NAMES | MODEL_OPT_CAMERA_NAMES;
  options->sequenceNames = animations.names;
  options->numSequenceNames = animations.count;
  options->boneNames = bones.names;
  options->numBoneNames = bones.count;
  options->cameraNames = cameras.names;
  options->numCameraNames = cameras.count;
}
