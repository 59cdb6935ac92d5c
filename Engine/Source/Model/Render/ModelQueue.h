// Deferred operations: an operation called on a model that has not loaded yet is
// kept with its arguments in the model's list and replayed, in call order, when the
// model loads (or discarded, its handle arguments released, when it dies first).
//
// Each code keeps its arguments in a record of its own shape, so handles and
// pointers keep their full width; handle arguments hold a reference until the
// replay or the discard.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "Quorrel/C3Vector.h"

using NQuorrel::C3Vector;

// Operation codes.
enum : uint32_t {
  MODELOP_ATTACH = 0,
  MODELOP_SET_OBJECT_LOOK_DIRECTION = 1,
  MODELOP_SET_OBJECT_LOOK_AT = 2,
  MODELOP_DETACH_ALL = 3,
  MODELOP_DETACH_ALL_AT = 4,
  MODELOP_SET_MOTION_BLENDING = 5,
  MODELOP_SET_FULL_ALPHA = 6,
  MODELOP_COPY = 7,
  MODELOP_SET_CURRENT_SEQUENCE_STATE = 8,
  MODELOP_SET_SEQUENCE_STATE = 9,
  MODELOP_HIDE_BOUNDS = 10,
  MODELOP_SET_GEOSET_GROUP_HIDDEN = 11,
  MODELOP_SET_GEOSET_GROUP_RANGE_HIDDEN = 12,
  MODELOP_SET_OBJECT_FLAG = 13,
  MODELOP_SET_ANIMATION_SYNCED = 14,
  MODELOP_SET_SEQUENCE_FROM_OBJECT = 15,
  MODELOP_COPY_OBJECT_ANIMATION = 16,
  MODELOP_RESET_OBJECT_ANIMATION = 17,
  MODELOP_MERGE_GEOSETS = 18,
  MODELOP_DETACH_CHILD = 19,
  MODELOP_CLEAR_OBJECT_LOOK_DIRECTION = 20,
  MODELOP_CLEAR_OBJECT_LOOK_AT = 21,
  MODELOP_SET_REPLACEABLE_TEXTURE = 22,
  MODELOP_SET_INSTANCE_COLOR = 23,
  MODELOP_SET_EVENT_CALLBACK = 24,
  MODELOP_SET_CALLBACK = 25,
  MODELOP_SET_OBJECT_ANIMATION_SPEED = 26,
  MODELOP_SET_SEQUENCE = 27,
  MODELOP_SET_OBJECT_SEQUENCE = 28,
  MODELOP_SET_SEQUENCE_DONE_CALLBACK = 29,
  MODELOP_SET_SEQUENCE_CALLBACK = 30,
  MODELOP_SET_ANIMATION = 31,
  MODELOP_SET_OBJECT_ANIMATION = 32,
  MODELOP_SET_SEQUENCE_VARIATION = 33,
  MODELOP_SET_OBJECT_SEQUENCE_VARIATION = 34,
  MODELOP_SET_ANIMATION_SPEED = 35,
  MODELOP_SET_ALPHA = 36,
  MODELOP_SET_LAYER_BLEND_MODE = 37,
  MODELOP_RESET_LAYER_BLEND_MODES = 38,
  MODELOP_SET_GEOSET_TINT = 39,
  MODELOP_SHOW_BOUNDS = 40,
  MODELOP_SHOW_COLLISION = 41,
  MODELOP_SHOW_COLLISION_GEOSET = 42,
  MODELOP_SET_GEOSETS_VISIBLE = 43,
  MODELOP_SET_ANIMATION_PAUSED = 44,
  MODELOP_CLEAR_ANIMATION_CALLBACKS = 45,
  MODELOP_SET_EMITTER_FLAGS = 46,
  MODELOP_COUNT = 47,
};

// The argument records. Which one a code uses is fixed by ModelOpShape.
struct MODELOPINTS {  // up to four ints, then up to four bytes (no handle)
  int32_t i[4];
  uint8_t b[4];
};
struct MODELOPVECTOR {  // an object id and a vector
  int32_t objectId;
  C3Vector v;
};
struct MODELOPFLOAT {  // ints, a float, a byte
  int32_t i;
  float f;
  uint8_t b;
};
struct MODELOPHANDLE {  // an int, a handle (one reference), a float, a byte
  int32_t i;
  HOBJECT handle;
  float f;
  uint8_t b;
};
struct MODELOPPOINTERS {  // an int, two pointers (a function and its user value), a byte
  int32_t i;
  void (*function)();
  void* user;
  uint8_t b;
};

enum : uint8_t {
  MODELOPSHAPE_NONE,
  MODELOPSHAPE_INTS,
  MODELOPSHAPE_VECTOR,
  MODELOPSHAPE_FLOAT,
  MODELOPSHAPE_HANDLE,
  MODELOPSHAPE_POINTERS,
};
// The record shape of a code (MODELOPSHAPE_NONE for codes that store nothing).
uint8_t ModelOpShape(uint32_t code);

union MODELOPARGS {
  MODELOPINTS ints;
  MODELOPVECTOR vector;
  MODELOPFLOAT single;
  MODELOPHANDLE handle;
  MODELOPPOINTERS pointers;
};

class CModel;
struct CModelModItem;
// Replays one item: calls the operation that queued it on the loaded model.
typedef void (*MODELOPREPLAY)(HMODEL model, const MODELOPARGS& args);

struct CModelModItem {
  TSLink<CModelModItem> link;  // first: the model's list links at offset 0
  uint32_t code = 0;
  MODELOPREPLAY replay = nullptr;
  MODELOPARGS args{};
  CModelModItem* nextFree = nullptr;  // while recycled
};

// Appends an operation with a copy of its arguments; a handle argument gains a
// reference, held until the replay or the discard.
void ModelQueueOperation(HMODEL model, uint32_t code, MODELOPREPLAY replay, const MODELOPARGS& args);
// Replays and empties the model's list (the model is loaded).
void ModelReplayOperations(HMODEL model);
// Empties the list, releasing handle arguments.
void ModelDiscardOperations(CModel* model);
// Frees the recycled items (at shutdown).
void ModelOpFreePool();
