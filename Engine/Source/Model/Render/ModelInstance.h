// The instance services on model handles: attachments, materials and textures,
// geoset colours and visibility, custom geosets, and the small queries and switches
// of an instance. A setter called while the model loads is queued and replayed in
// call order once it has loaded; queries answer a neutral value meanwhile.
//
// A recurse flag applies an operation to the model first and then, on a loaded
// complex model, to each attached child (attachment points in index order, children
// in attach order), depth first.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

// Attachments. A link point is an attachment id of the model's file. The parent
// holds one reference per attached node; a child may be attached more than once.
// A child that already carries the parent (at any depth) is refused, so the
// attachments stay a tree. 1 when attached or queued.
int32_t ModelAttach(HMODEL parent, uint32_t linkPoint, HMODEL child, float scale);
// The first node holding child at the point goes; 1 also when none did.
int32_t ModelDetachChild(HMODEL parent, uint32_t linkPoint, HMODEL child);
int32_t ModelDetachAllAt(HMODEL parent, uint32_t linkPoint);
void ModelDetachAll(HMODEL parent);
// Up to *entriesInOut children in attach order, each with a reference the caller
// releases; *entriesInOut becomes the number written (0 with a 0 result).
int32_t ModelGetAttachedModels(HMODEL model, uint32_t linkPoint, HMODEL* modelList, uint32_t* entriesInOut);
int32_t ModelGetAttachedModelsAtSlot(HMODEL model, uint32_t slot, HMODEL* modelList, uint32_t* entriesInOut);
int32_t ModelGetNumAttached(HMODEL model, uint32_t linkPoint, uint32_t* numLinked);
int32_t ModelGetNumAttachedAtSlot(HMODEL model, uint32_t slot, uint32_t* numLinked);
int32_t ModelHasLinkPoint(HMODEL model, uint32_t linkPoint);
uint32_t ModelGetNumAttachSlots(HMODEL model);

// Materials and textures. The copy-on-write setters give the instance its own
// materials first; full alpha, emitter flags and the layer switch change the
// materials every instance of the file shares.
void ModelSetInstanceColor(HMODEL model, const uint32_t* color, int32_t recurse);
void ModelSetLayerBlendMode(HMODEL model, uint32_t blendMode, int32_t recurse);
void ModelResetLayerBlendModes(HMODEL model, int32_t recurse);
void ModelSetFullAlpha(HMODEL model, uint8_t on);
// Masks in the file's shading-flag bits (0x1 unshaded, 0x10 two-sided, 0x20
// unfogged, 0x40 no depth test, 0x80 no depth write); clear wins over set.
// alsoEmitters: the emitters and the attached children too.
void ModelSetEmitterFlags(HMODEL model, uint32_t setMask, uint32_t clearMask, uint8_t alsoEmitters);
int32_t ModelSetLayerShown(HMODEL model, uint32_t materialIndex, uint32_t layerIndex, uint8_t shown);
uint32_t ModelGetNumTextures(HMODEL model);
uint32_t ModelGetTextureReplaceableId(HMODEL model, uint32_t textureIndex);

// Geoset colours (the alpha setter is with the model's front end).
uint8_t ModelGetAlpha(HMODEL model);
void ModelSetGeosetTint(HMODEL model, uint8_t red, uint8_t green, uint8_t blue, int32_t recurse);
void ModelGetGeosetTint(HMODEL model, uint8_t* red, uint8_t* green, uint8_t* blue);
// The tint of the geosets the file marks tintable, on this instance and its
// children; nothing while loading.
void ModelTintGeosets(HMODEL model, uint8_t red, uint8_t green, uint8_t blue);
void ModelClearGeosetTint(HMODEL model);
int32_t ModelIsGeosetTinted(HMODEL model);
void ModelSetGeosetGroupHidden(HMODEL model, uint32_t group, uint8_t hidden);
void ModelSetGeosetGroupRangeHidden(HMODEL model, uint32_t firstGroup, uint32_t lastGroup, uint8_t hidden);
int32_t ModelHasGeosetGroup(HMODEL model, uint32_t group);
// The shown geosets of each material become one added geoset (sources of several
// batches, of strips, or past the 16-bit index range stay as they are). 0 for a
// simple model.
int32_t ModelMergeGeosets(HMODEL model);

// Custom geosets: a caller's draw at a point of the model, sorted with its
// transparent geosets. Ids stay valid until removed; a removed id's slot is reused.
// Nothing happens while the model loads (the id is left as it was).
typedef void (*MODELCUSTOMGEOSETCALLBACK)(HMODEL model, const C44Matrix* world, void* user);
void ModelAddCustomGeoset(HMODEL model, const C3Vector* position, MODELCUSTOMGEOSETCALLBACK callback, void* user,
                          uint32_t* custGeosetId);
void ModelSetCustomGeosetPosition(HMODEL model, uint32_t custGeosetId, const C3Vector* position);
void ModelRemoveCustomGeoset(HMODEL model, uint32_t custGeosetId);

// Queries and switches. Queries answer 0 while the model loads.
uint32_t ModelGetNumCameras(HMODEL model);
// Through the camera-name order when the model was made with one; 0 for a number
// naming no camera.
int32_t ModelIsCameraVisible(HMODEL model, uint32_t index);
// The model lights of a loaded complex instance on or off (nothing otherwise).
void ModelEnableLights(HMODEL model, int32_t on);
typedef int32_t (*MODELENUMCALLBACK)(uint32_t index, const char* name, void* user);
void ModelEnumObjects(HMODEL model, MODELENUMCALLBACK callback, void* user);
// Milliseconds played of the sequence an animation index names; 0 for none.
int32_t ModelGetSequenceTime(HMODEL model, uint32_t sequence);
// 255 when no sequence runs; 0 for a model without sequences.
uint32_t ModelGetCurrentSequence(HMODEL model);
void ModelSetMotionBlending(HMODEL model, uint8_t on);
int32_t ModelGetMotionBlending(HMODEL model);
int32_t ModelHasObjectId(HMODEL model, uint32_t objectId);
uint32_t ModelGetNumBoneMatrices(HMODEL model);
// Emitter switches of a complex instance (a simple one has none: nothing happens).
// directChildren: also the emitters of the children one level down.
int32_t ModelSetParticlesEnabled(HMODEL model, uint8_t on, uint8_t directChildren);
void ModelSetRibbonsEmitting(HMODEL model, uint8_t on);
// The debug displays: the sphere of ModelShowBounds, the box of the other kind,
// the hit-test shapes.
int32_t ModelIsShowingBounds(HMODEL model);
int32_t ModelIsShowingOtherBounds(HMODEL model);
int32_t ModelIsShowingHitTest(HMODEL model);
