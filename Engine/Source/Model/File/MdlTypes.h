// The model data tree that both model file forms load into and save from, with its
// records and key-frame tracks. Records are plain values (tracks own their keys);
// the binary layouts are written field by field, never by sizeof.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Quorrel/C3Color.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Quaternion.h"

using NQuorrel::C3Vector;
using NQuorrel::C4Quaternion;

// The numbers carry meaning: they index the keyword table in MDLInterpText, and a track above
// MDLINTERP_LINEAR has an in and an out tangent with every key in the text form. A new kind has to
// respect both.
enum {
  MDLINTERP_NONE = 0,
  MDLINTERP_LINEAR = 1,
  MDLINTERP_HERMITE = 2,
  MDLINTERP_BEZIER = 3,
};

// Initial value of a new key's value and tangents: zero, the identity for rotations.
template <class T>
struct MDLKeyDefault {
  static T Value() { return T(); }
};
template <>
struct MDLKeyDefault<C4Quaternion> {
  // The text reader fills tangents only for Hermite and Bezier, so in other rotation tracks they
  // stay at this identity.
  static C4Quaternion Value() { return C4Quaternion(0.0f, 0.0f, 0.0f, 1.0f); }
};

// Tangents take up room in every key, whatever the track's interpolation, but the text form reads
// and prints them only above MDLINTERP_LINEAR.
template <class T>
struct MDLKEYFRAME {
  int32_t time = 0;
  T value = MDLKeyDefault<T>::Value();
  T inTan = MDLKeyDefault<T>::Value();
  T outTan = MDLKeyDefault<T>::Value();
};

struct MDLINTKEY {
  int32_t time = 0;
  uint32_t value = 0;
};

// A track without keys means the property is not animated; MDLStaticOrTrackPrint then prints the
// plain value given with it. The interpolation applies to the whole track, never to a single key.
template <class T>
struct MDLTRACK {
  TSGrowableArray<MDLKEYFRAME<T>> keys;
  // A text track that names no interpolation keeps this, so the parser then expects InTan and
  // OutTan after each key's value.
  uint32_t interpolation = MDLINTERP_HERMITE;
  // -1 stands for no global sequence. 0 is a real index and is printed, as in the golden model's
  // "Root" rotation.
  int32_t globalSeqId = -1;
};

// Integer tracks have no tangents and no kind.
struct MDLINTTRACK {
  TSGrowableArray<MDLINTKEY> keys;
  uint32_t interpolation = MDLINTERP_NONE;
  int32_t globalSeqId = -1;
};

// The radius is a value of its own, not derived from the corners: the golden model pairs the
// corner (1, 2, 3), about 3.74 from the origin, with a radius of 4.5.
struct CMdlBounds {
  C3Vector min;
  C3Vector max;
  float radius = 0.0f;
};

// Node kind bits of MDLGENOBJECT::flags.
enum : uint32_t {
  // The bits up to 0x40 modify how a node behaves and those from 0x80 up give its kind, and both
  // share one word. The golden bone "Arm" has 0x88, bone plus billboarded. A helper has no kind
  // bit: the golden one has 0x5, which is just translation and rotation not inherited.
  MDLGENOBJECT_DONTINHERIT_TRANSLATION = 0x1,
  MDLGENOBJECT_DONTINHERIT_SCALING = 0x2,
  MDLGENOBJECT_DONTINHERIT_ROTATION = 0x4,
  MDLGENOBJECT_BILLBOARDED = 0x8,
  MDLGENOBJECT_BILLBOARDED_LOCKX = 0x10,
  MDLGENOBJECT_BILLBOARDED_LOCKY = 0x20,
  MDLGENOBJECT_BILLBOARDED_LOCKZ = 0x40,
  MDLGENOBJECT_BONE = 0x80,
  MDLGENOBJECT_LIGHT = 0x100,
  MDLGENOBJECT_EVENT = 0x200,
  MDLGENOBJECT_ATTACHMENT = 0x400,
  // Both emitter structs set this bit, so flags alone cannot tell them apart; the object-table
  // kinds below can.
  MDLGENOBJECT_EMITTER = 0x800,
  MDLGENOBJECT_HITTEST = 0x1000,
  MDLGENOBJECT_RIBBON = 0x2000,
  MDLGENOBJECT_PROJECT = 0x4000,
};

// Object-table entries while a file is read: kind code | index in the kind's array.
enum : uint32_t {
  // The kind sits in the top four bits and leaves 28 for the index, so the third light (index 2)
  // is 0x20000002. No kind is 0, so an encoded entry is never zero.
  MDLOBJKIND_HELPER = 0x10000000,
  MDLOBJKIND_LIGHT = 0x20000000,
  MDLOBJKIND_BONE = 0x30000000,
  MDLOBJKIND_ATTACHMENT = 0x40000000,
  MDLOBJKIND_EMITTER = 0x50000000,
  MDLOBJKIND_EVENT = 0x60000000,
  MDLOBJKIND_EMITTER2 = 0x70000000,
  // From here on the values exceed the range of int32_t. Held in a signed 32-bit variable they
  // would turn negative and sign-extend when widened to a 64-bit uintptr_t.
  MDLOBJKIND_HITTEST = 0x80000000,
  MDLOBJKIND_RIBBON = 0x90000000,
};

// The part shared by every node kind. Its objectId is the node's place in MDLDATA::objects, and
// parentId names the parent by that same id.
struct MDLGENOBJECT {
  // Zero-filled, with room for 79 characters and the terminator.
  char name[80] = {};
  uint32_t objectId = 0;
  // -1 marks a node without a parent. MDLDATA::Object takes a 64-bit id, so -1 stays negative
  // there and gives null as an id outside the table.
  int32_t parentId = -1;
  uint32_t flags = 0;
  MDLTRACK<C3Vector> transKeys;
  MDLTRACK<C4Quaternion> rotKeys;
  MDLTRACK<C3Vector> scaleKeys;
};

// The generic object that heads a node (a helper is one itself).
inline MDLGENOBJECT& MDLNodeObject(MDLGENOBJECT& node) { return node; }
inline const MDLGENOBJECT& MDLNodeObject(const MDLGENOBJECT& node) { return node; }
// Works for any struct with an obj member. An MDLGENOBJECT has none, but the plain overloads above
// match it equally well and a non-template wins, so this body is never instantiated for a helper.
template <class T>
MDLGENOBJECT& MDLNodeObject(T& node) {
  return node.obj;
}
template <class T>
const MDLGENOBJECT& MDLNodeObject(const T& node) {
  return node.obj;
}

struct MDLMODELSECTION {
  char name[80] = {};
  // When this is set, the writer leaves out the sequences, global sequences, texture and geoset
  // animations and most node sections; materials, textures, geosets, pivots, cameras, hit-test
  // shapes and collision remain.
  char animationFile[260] = {};
  // The text form lists such counts in its Model block; the golden binary MODL section holds none
  // of them.
  uint32_t numGeosets = 0, numGeosetAnims = 0, numBones = 0, numLights = 0, numHelpers = 0, numAttachments = 0,
           numParticleEmitters = 0, numParticleEmitters2 = 0, numRibbonEmitters = 0, numEvents = 0;
  CMdlBounds bounds;
  uint32_t blendTime = 150;
  uint32_t flags = 0;
};

struct MDLSEQUENCESSECTION {
  char name[80] = {};
  uint32_t intervalStart = 0;
  uint32_t intervalEnd = 0;
  float moveSpeed = 0.0f;
  uint32_t flags = 0;
  CMdlBounds bounds;
  float frequency = 0.0f;
  uint32_t replayMin = 0;
  uint32_t replayMax = 0;
  uint32_t blendTime = 150;
};

// Tracks refer to these by index through globalSeqId: the golden rotation with GlobalSeqId 0 uses
// the entry of duration 1000.
struct MDLGLOBALSEQSECTION {
  uint32_t duration = 0;
};

struct MDLTEXLAYER {
  uint32_t filterMode = 0;
  uint32_t flags = 0;
  uint32_t textureId = 0;
  MDLINTTRACK textureIdKeys;
  int32_t textureAnimId = -1;
  int32_t coordId = 0;
  MDLTRACK<float> alphaKeys;
  float alpha = 1.0f;
};

struct MDLMATERIALSECTION {
  TSGrowableArray<MDLTEXLAYER> layers;
  int32_t priorityPlane = 0;
};

// In the binary form a texture takes 4 + 260 + 4 = 268 bytes, in this order of fields.
struct MDLTEXTURESECTION {
  uint32_t replaceableId = 0;
  char image[260] = {};
  uint32_t flags = 0;
};

struct MDLTEXANIMSECTION {
  MDLTRACK<C3Vector> translation;
  MDLTRACK<C4Quaternion> rotation;
  MDLTRACK<C3Vector> scaling;
};

struct C2Vec {
  float x = 0.0f;
  float y = 0.0f;
};

// The count is 16 bits wide, so one batch covers at most 65535 indices, while firstIndex can start
// beyond that.
struct MDLBATCH {
  uint32_t type = 3;
  uint32_t firstIndex = 0;
  uint16_t indexCount = 0;
  uint16_t minVertex = 0;
  uint16_t maxVertex = 0;
};

struct MDLGEOSETSECTION {
  TSGrowableArray<C3Vector> vertices;
  TSGrowableArray<C3Vector> normals;
  TSGrowableArray<TSGrowableArray<C2Vec>> texCoordSets;
  TSGrowableArray<uint32_t> boneIndices;
  TSGrowableArray<uint32_t> boneWeights;
  // 16-bit entries can address only the first 65536 vertices.
  TSGrowableArray<uint16_t> primitiveIndices;
  TSGrowableArray<MDLBATCH> primitives;
  TSGrowableArray<uint8_t> vertexGroups;
  TSGrowableArray<uint32_t> matrixGroupSizes;
  TSGrowableArray<uint32_t> matrixIndices;
  uint32_t materialId = 0;
  CMdlBounds extent;
  TSGrowableArray<CMdlBounds> sequenceExtents;
  uint32_t selectionGroup = 0;
  uint32_t flags = 0;
};

struct MDLGEOSETANIMSECTION {
  MDLTRACK<float> alphaKeys;
  float alpha = 1.0f;
  uint32_t flags = 0;
  // MDLTextValue reverses the channels for text: C3Color(1, 0.5, 0) is written { 0, 0.5, 1 }.
  C3Color color = C3Color(1.0f, 1.0f, 1.0f);
  MDLTRACK<C3Color> colorKeys;
  uint32_t geosetId = 0;
};

struct MDLBONESECTION {
  MDLGENOBJECT obj;
  // Signed because -1 is a legal value: the golden text spells it Multiple for geosetId and None
  // for geosetAnimId.
  int32_t geosetId = 0;
  int32_t geosetAnimId = 0;
  // obj is complete before this body runs, so the assignment replaces its zero flags. The other
  // node structs set their kind bit the same way.
  MDLBONESECTION() { obj.flags = MDLGENOBJECT_BONE; }
};

struct MDLLIGHTSECTION {
  MDLGENOBJECT obj;
  uint32_t type = 0;
  MDLTRACK<float> attenuationStartKeys;
  float attenuationStart = 0.0f;
  MDLTRACK<float> attenuationEndKeys;
  float attenuationEnd = 0.0f;
  MDLTRACK<C3Color> colorKeys;
  C3Color color = C3Color(1.0f, 1.0f, 1.0f);
  MDLTRACK<float> intensityKeys;
  float intensity = 0.0f;
  MDLTRACK<C3Color> ambColorKeys;
  C3Color ambColor = C3Color(1.0f, 1.0f, 1.0f);
  MDLTRACK<float> ambIntensityKeys;
  float ambIntensity = 0.0f;
  // Visibility has no plain value beside it, unlike the other tracks here.
  MDLTRACK<float> visibilityKeys;
  MDLLIGHTSECTION() { obj.flags = MDLGENOBJECT_LIGHT; }
};

struct MDLATTACHMENTSECTION {
  MDLGENOBJECT obj;
  char path[260] = {};
  MDLTRACK<float> visKeys;
  uint32_t attachmentId = 0;
  MDLATTACHMENTSECTION() { obj.flags = MDLGENOBJECT_ATTACHMENT; }
};

struct MDLEVENTKEY {
  uint32_t time = 0;
};

// Event keys are bare times without values, so they do not use MDLTRACK, and the global sequence
// index is stored here instead.
struct MDLEVENTSECTION {
  MDLGENOBJECT obj;
  TSGrowableArray<MDLEVENTKEY> eventKeys;
  int32_t globalSeqId = -1;
  MDLEVENTSECTION() { obj.flags = MDLGENOBJECT_EVENT; }
};

struct MDLPARTICLEEMITTER {
  MDLGENOBJECT obj;
  MDLTRACK<float> emissionRateTrack;
  float emissionRate = 0.0f;
  MDLTRACK<float> gravityTrack;
  float gravity = 0.0f;
  MDLTRACK<float> longitudeTrack;
  float longitude = 0.0f;
  MDLTRACK<float> latitudeTrack;
  float latitude = 0.0f;
  char path[260] = {};
  MDLTRACK<float> lifeSpanTrack;
  float lifeSpan = 0.0f;
  MDLTRACK<float> initVelocityTrack;
  float initVelocity = 0.0f;
  MDLTRACK<float> visibilityTrack;
  MDLPARTICLEEMITTER() { obj.flags = MDLGENOBJECT_EMITTER; }
};

struct MDLPARTICLEEMITTER2 {
  MDLGENOBJECT obj;
  uint32_t type = 0;
  float speed = 0.0f, variation = 0.0f, latitude = 0.0f, longitude = 0.0f, gravity = 0.0f, zSource = 0.0f,
        lifeSpan = 0.0f, emissionRate = 0.0f, length = 0.0f, width = 0.0f;
  // Same order as the plain values above, with visibilityTrack added last and having no plain
  // counterpart.
  MDLTRACK<float> speedTrack, variationTrack, latitudeTrack, longitudeTrack, gravityTrack, zSourceTrack, lifeSpanTrack,
      emissionRateTrack, lengthTrack, widthTrack, visibilityTrack;
  uint32_t filterMode = 0;
  uint32_t rows = 1;
  uint32_t columns = 1;
  uint32_t headOrTail = 0;
  float tailLength = 0.0f;
  float time = 0.5f;
  // 1.0, the unit of every colour: the set-up scales colours by 255 itself.
  C3Color segmentColor[3] = {C3Color(1.0f, 1.0f, 1.0f), C3Color(1.0f, 1.0f, 1.0f), C3Color(1.0f, 1.0f, 1.0f)};
  // Bytes from 0 to 255, unlike segmentColor, whose unit is 1.0.
  uint8_t alpha[3] = {0, 0, 0};
  float particleScaling[3] = {1.0f, 1.0f, 1.0f};
  uint32_t lifeSpanUVAnim[3] = {}, decayUVAnim[3] = {}, tailUVAnim[3] = {}, tailDecayUVAnim[3] = {};
  uint32_t textureId = 0;
  int32_t priorityPlane = 0;
  uint32_t replaceableId = 0;
  char geometryModel[260] = {};
  char recursionModel[260] = {};
  // fps, twinkleOnOff, twinkleScale[2], iVelScale, tumble[6], drag, rotation, wind[3],
  // windTime, followParams[4]: kept as the 21 floats of the file.
  float fps = 10.0f, twinkleOnOff = 1.0f, twinkleScale[2] = {1.0f, 1.0f}, iVelScale = 1.0f, tumble[6] = {}, drag = 0.0f,
        rotation = 0.0f, wind[3] = {}, windTime = 0.0f, followParams[4] = {};
  TSGrowableArray<C3Vector> splinePoints;
  uint32_t squirt = 0;
  MDLPARTICLEEMITTER2() { obj.flags = MDLGENOBJECT_EMITTER; }
};

struct MDLRIBBONEMITTER {
  MDLGENOBJECT obj;
  float heightAbove = 0.0f;
  MDLTRACK<float> heightAboveTrack;
  float heightBelow = 0.0f;
  MDLTRACK<float> heightBelowTrack;
  float alpha = 1.0f;
  MDLTRACK<float> alphaTrack;
  C3Color color = C3Color(1.0f, 1.0f, 1.0f);
  MDLTRACK<C3Color> colorTrack;
  float lifeSpan = 0.0f;
  uint32_t textureSlot = 0;
  MDLINTTRACK textureSlotTrack;
  // A whole number here, where both particle emitters use a float, and it has no track.
  uint32_t emissionRate = 0;
  uint32_t rows = 0;
  uint32_t columns = 0;
  uint32_t materialId = 0;
  float gravity = 0.0f;
  MDLTRACK<float> visibilityTrack;
  MDLRIBBONEMITTER() { obj.flags = MDLGENOBJECT_RIBBON; }
};

struct MDLHITTESTSHAPE {
  MDLGENOBJECT obj;
  // Decides how shape is read: a box fills all six floats, a cylinder five, a sphere four and a
  // plane two.
  uint32_t shapeType = 0;
  // box: min, max; cylinder: base, length, radius; sphere: centre, radius; plane:
  // length, width. Six floats cover every form.
  float shape[6] = {};
  MDLHITTESTSHAPE() { obj.flags = MDLGENOBJECT_HITTEST; }
};

// A camera is no node: it has no MDLGENOBJECT, hence no object id, parent or place in the object
// table.
struct MDLCAMERASECTION {
  char name[80] = {};
  C3Vector position;
  float fieldOfView = 0.0f;
  float farClip = 1000.0f;
  float nearClip = 8.0f;
  MDLTRACK<C3Vector> translationKeys;
  MDLTRACK<float> rollKeys;
  C3Vector targetPosition;
  MDLTRACK<C3Vector> targetTranslationKeys;
  MDLTRACK<float> visibilityKeys;
};

struct MDLDATA {
  char exportedBy[257] = {};
  char fileName[260] = {};
  MDLMODELSECTION modelSection;
  uint32_t version = 0;
  TSGrowableArray<MDLSEQUENCESSECTION> sequences;
  TSGrowableArray<MDLGLOBALSEQSECTION> globalSequences;
  TSGrowableArray<MDLMATERIALSECTION> materials;
  TSGrowableArray<MDLTEXTURESECTION> textures;
  TSGrowableArray<MDLTEXANIMSECTION> textureAnims;
  TSGrowableArray<MDLGEOSETSECTION> geosets;
  TSGrowableArray<MDLGEOSETANIMSECTION> geosetAnims;
  // By object id: encoded kind | index while a file is read, node addresses after the
  // fix-up (uintptr_t holds both).
  TSGrowableArray<uintptr_t> objects;
  // After the fix-up, objects holds addresses inside the node arrays. Adding to one of them then
  // could move its elements and leave the table pointing at the old storage, so nodes have to be
  // complete before it runs.
  TSGrowableArray<MDLBONESECTION> bones;
  TSGrowableArray<MDLLIGHTSECTION> lights;
  TSGrowableArray<MDLGENOBJECT> helpers;
  TSGrowableArray<MDLATTACHMENTSECTION> attachments;
  // The golden model has one pivot for each node, five for the ids 0 to 4.
  TSGrowableArray<C3Vector> pivotPoints;
  TSGrowableArray<MDLPARTICLEEMITTER> particleEmitters;
  TSGrowableArray<MDLCAMERASECTION> cameras;
  TSGrowableArray<MDLEVENTSECTION> events;
  TSGrowableArray<MDLPARTICLEEMITTER2> particleEmitters2;
  TSGrowableArray<MDLHITTESTSHAPE> hitTestShapes;
  TSGrowableArray<MDLRIBBONEMITTER> ribbonEmitters;
  TSGrowableArray<C3Vector> collisionVertices;
  // A flat list with three entries to a triangle.
  TSGrowableArray<uint16_t> collisionIndices;
  TSGrowableArray<C3Vector> collisionNormals;

  // The node at an object id of a fixed-up table, or null outside it.
  MDLGENOBJECT* Object(int64_t id) const;
};
