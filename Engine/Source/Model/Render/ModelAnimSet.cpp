// The animation setters: queued while the model loads, forwarded to the runtime
// once it has, and passed on to the attached models where asked.
#include "Model/Anim/Anim.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelAnimWalk.h"
#include "Model/Render/ModelBounds.h"
#include "SErr.h"

namespace {

// Packs up to four integers for a queued call. The record starts zeroed, so slots that an
// operation doesn't use are 0 on replay.
MODELOPARGS Ints(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
  MODELOPARGS args{};
  args.ints.i[0] = a, args.ints.i[1] = b, args.ints.i[2] = c, args.ints.i[3] = d;
  return args;
}

// The flag is stored beside the integers, not over them, so an operation can carry both. The
// second flag stays 0 unless the caller sets it, as ModelSetAnimationPaused does.
MODELOPARGS IntsFlag(int32_t a, int32_t b, bool flag) {
  MODELOPARGS args = Ints(a, b);
  args.ints.b[0] = flag;
  return args;
}

// Packs a speed with its children flag; the integer is the object id, or 0 for an operation on the
// whole model.
MODELOPARGS Single(int32_t i, float f, bool flag) {
  MODELOPARGS args{};
  args.single.i = i, args.single.f = f, args.single.b = flag;
  return args;
}

// Copies the vector into the record, since the caller's own may be gone by the time the operation
// is replayed.
MODELOPARGS Vector(uint32_t objectId, const C3Vector& v) {
  MODELOPARGS args{};
  args.vector.objectId = int32_t(objectId), args.vector.v = v;
  return args;
}

// Stores any callback as a plain function pointer so that one record serves every callback type.
// The language allows this round trip as long as Function casts back to the exact type before the
// call.
template <class Fn>
MODELOPARGS Pointers(int32_t i, Fn function, void* user, bool flag) {
  MODELOPARGS args{};
  args.pointers.i = i;
  args.pointers.function = reinterpret_cast<void (*)()>(function);
  args.pointers.user = user;
  args.pointers.b = flag;
  return args;
}

// The type named here must be the one that was given to Pointers; nothing in the record remembers
// it.
template <class Fn>
Fn Function(const MODELOPARGS& args) {
  return reinterpret_cast<Fn>(args.pointers.function);
}

// The runtime's answer, 0 with last error 3 for a model without animation.
HANIM Animated(CModelUnique* unique) {
  // Only setters that go through this helper set the last error; those that test m_anim themselves
  // answer 0 and leave it alone.
  if (!unique->m_anim) SErrSetLastError(3);
  return unique->m_anim;
}

// Ids and flags travel through the queue as signed integers. The conversion back restores the same
// bits: 0xFFFFFFFF is stored as -1 and comes out as 0xFFFFFFFF.
uint32_t U(int32_t v) { return uint32_t(v); }

// A started sequence has bounds of its own: a bounds display follows them.
int32_t Started(HMODEL model, int32_t started) {
  // A failed start leaves the old sequence's bounds on display, and the runtime's answer is handed
  // back unchanged in both cases.
  if (started) ModelRefreshBoundsDisplay(model);
  return started;
}

}  // namespace

// Shows the pattern that the setters below follow. With no instance to act on yet, the call is
// packed into a record along with a function that makes the same call again; once the model has
// loaded, that second call takes the direct path. The function captures nothing, so every argument
// must go through the record, read back from the slots in which it was stored.
int32_t ModelSetAnimation(HMODEL model, uint32_t animationId, uint32_t flags) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_ANIMATION,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetAnimation(m, U(a.ints.i[0]), U(a.ints.i[1])); },
        Ints(int32_t(animationId), int32_t(flags)));
    // This 1 means queued, not started. The result of the replayed call is dropped, so an id that
    // maps to no sequence goes unreported here.
    return 1;
  }
  HANIM anim = Animated(unique);
  return anim ? Started(model, AnimSetAnimationBase(anim, animationId, flags)) : 0;
}

// Differs from ModelSetAnimation in the runtime call, which picks among the id's variations
// instead of taking its main sequence. The queued operation must therefore replay this function
// and not the other.
int32_t ModelSetSequence(HMODEL model, uint32_t animationId, uint32_t flags) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_SEQUENCE,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetSequence(m, U(a.ints.i[0]), U(a.ints.i[1])); },
        Ints(int32_t(animationId), int32_t(flags)));
    return 1;
  }
  HANIM anim = Animated(unique);
  return anim ? Started(model, AnimSetAnimation(anim, animationId, flags)) : 0;
}

// Slots hold id, variation and flags in that order, matching the parameters; changing one side
// without the other would swap values silently, since all three are plain integers.
int32_t ModelSetSequenceVariation(HMODEL model, uint32_t animationId, uint32_t variation, uint32_t flags) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_SEQUENCE_VARIATION,
        [](HMODEL m, const MODELOPARGS& a) {
          ModelSetSequenceVariation(m, U(a.ints.i[0]), U(a.ints.i[1]), U(a.ints.i[2]));
        },
        Ints(int32_t(animationId), int32_t(variation), int32_t(flags)));
    return 1;
  }
  HANIM anim = Animated(unique);
  return anim ? Started(model, AnimSetAnimationVariant(anim, animationId, variation, flags)) : 0;
}

// Animates one object of the model, so unlike the whole-model starts above it doesn't refresh the
// bounds display.
int32_t ModelSetObjectAnimation(HMODEL model, uint32_t animationId, uint32_t objectId, uint32_t flags) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_OBJECT_ANIMATION,
        [](HMODEL m, const MODELOPARGS& a) {
          ModelSetObjectAnimation(m, U(a.ints.i[0]), U(a.ints.i[1]), U(a.ints.i[2]));
        },
        Ints(int32_t(animationId), int32_t(objectId), int32_t(flags)));
    return 1;
  }
  HANIM anim = Animated(unique);
  return anim ? AnimSetObjectAnimationBase(anim, animationId, objectId, flags) : 0;
}

int32_t ModelSetObjectSequence(HMODEL model, uint32_t animationId, uint32_t objectId, uint32_t flags) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_OBJECT_SEQUENCE,
        [](HMODEL m, const MODELOPARGS& a) {
          ModelSetObjectSequence(m, U(a.ints.i[0]), U(a.ints.i[1]), U(a.ints.i[2]));
        },
        Ints(int32_t(animationId), int32_t(objectId), int32_t(flags)));
    return 1;
  }
  HANIM anim = Animated(unique);
  return anim ? AnimSetObjectAnimation(anim, animationId, objectId, flags) : 0;
}

// Uses all four integer slots of the record; a further argument would need a larger record.
int32_t ModelSetObjectSequenceVariation(HMODEL model, uint32_t animationId, uint32_t variation, uint32_t objectId,
                                        uint32_t flags) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_OBJECT_SEQUENCE_VARIATION,
        [](HMODEL m, const MODELOPARGS& a) {
          ModelSetObjectSequenceVariation(m, U(a.ints.i[0]), U(a.ints.i[1]), U(a.ints.i[2]), U(a.ints.i[3]));
        },
        Ints(int32_t(animationId), int32_t(variation), int32_t(objectId), int32_t(flags)));
    return 1;
  }
  HANIM anim = Animated(unique);
  return anim ? AnimSetObjectAnimationVariant(anim, animationId, variation, objectId, flags) : 0;
}

// The object is the source here and the whole model the target. The bounds display is not
// refreshed, though the sequence changes.
int32_t ModelSetSequenceFromObject(HMODEL model, uint32_t objectId, uint32_t flags) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_SEQUENCE_FROM_OBJECT,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetSequenceFromObject(m, U(a.ints.i[0]), U(a.ints.i[1])); },
        Ints(int32_t(objectId), int32_t(flags)));
    return 1;
  }
  HANIM anim = Animated(unique);
  return anim ? AnimSetSequenceSameAs(anim, objectId, flags) : 0;
}

// The target object comes first and the object copied from second, in the parameters and the slots
// alike.
int32_t ModelCopyObjectAnimation(HMODEL model, uint32_t objectId, uint32_t sameAsObjectId, uint32_t flags) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_COPY_OBJECT_ANIMATION,
        [](HMODEL m, const MODELOPARGS& a) {
          ModelCopyObjectAnimation(m, U(a.ints.i[0]), U(a.ints.i[1]), U(a.ints.i[2]));
        },
        Ints(int32_t(objectId), int32_t(sameAsObjectId), int32_t(flags)));
    return 1;
  }
  HANIM anim = Animated(unique);
  return anim ? AnimCopyObjectAnimation(anim, objectId, sameAsObjectId, flags) : 0;
}

int32_t ModelResetObjectAnimation(HMODEL model, uint32_t objectId, uint32_t flags) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_RESET_OBJECT_ANIMATION,
        [](HMODEL m, const MODELOPARGS& a) { ModelResetObjectAnimation(m, U(a.ints.i[0]), U(a.ints.i[1])); },
        Ints(int32_t(objectId), int32_t(flags)));
    return 1;
  }
  HANIM anim = Animated(unique);
  return anim ? AnimResetObjectAnimation(anim, objectId, flags) : 0;
}

// The id goes in the first integer slot and the new state in the first flag slot. A model without
// animation gives 0 with the last error untouched.
int32_t ModelSetObjectFlag(HMODEL model, uint32_t objectId, bool set) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_OBJECT_FLAG,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetObjectFlag(m, U(a.ints.i[0]), a.ints.b[0] != 0); },
        IntsFlag(int32_t(objectId), 0, set));
    return 1;
  }
  return unique->m_anim ? AnimSetObjectFlag(unique->m_anim, objectId, set) : 0;
}

int32_t ModelSetAnimationSynced(HMODEL model, uint32_t animationId) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_ANIMATION_SYNCED,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetAnimationSynced(m, U(a.ints.i[0])); }, Ints(int32_t(animationId)));
    return 1;
  }
  return unique->m_anim ? AnimSetSequencePhaseMatched(unique->m_anim, animationId) : 0;
}

// The queue keeps only the raw user pointer, so what it points to must outlive the loading as well
// as the time the callback stays installed.
void ModelSetSequenceDoneCallback(HMODEL model, ANIMDONECALLBACK callback, void* user) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_SEQUENCE_DONE_CALLBACK,
        [](HMODEL m, const MODELOPARGS& a) {
          ModelSetSequenceDoneCallback(m, Function<ANIMDONECALLBACK>(a), a.pointers.user);
        },
        Pointers(0, callback, user, false));
    return;
  }
  if (unique->m_anim) AnimSetSequenceDoneCallback(unique->m_anim, callback, user);
}

// The animation id travels in the integer slot beside the pointers, so the callback is tied to the
// same sequence on replay.
void ModelSetSequenceCallback(HMODEL model, uint32_t animationId, ANIMDONECALLBACK callback, void* user) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_SEQUENCE_CALLBACK,
        [](HMODEL m, const MODELOPARGS& a) {
          ModelSetSequenceCallback(m, U(a.pointers.i), Function<ANIMDONECALLBACK>(a), a.pointers.user);
        },
        Pointers(int32_t(animationId), callback, user, false));
    return;
  }
  if (unique->m_anim) AnimSetSequenceCallback(unique->m_anim, animationId, callback, user);
}

// The children flag is queued with the callback, so the walk happens at replay and reaches the
// children attached by then, not those present at the time of the call.
void ModelSetEventCallback(HMODEL model, ANIMEVENTCALLBACK callback, void* user, bool children) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_EVENT_CALLBACK,
        [](HMODEL m, const MODELOPARGS& a) {
          ModelSetEventCallback(m, Function<ANIMEVENTCALLBACK>(a), a.pointers.user, a.pointers.b != 0);
        },
        Pointers(0, callback, user, children));
    return;
  }
  if (unique->m_anim) AnimSetEventCallback(unique->m_anim, callback, user);
  if (children) {
    // Passing true to the walk includes attachment points that the animation hides, and passing
    // false to the child stops it from going a level further.
    ModelForEachChild(unique, true, [&](HMODEL child, float) { ModelSetEventCallback(child, callback, user, false); });
  }
}

// The walk skips hidden attachment points, and each child is told to pass the call on, so all
// shown levels are reached. A callback set on a child at a hidden point stays in place.
void ModelClearAnimationCallbacks(HMODEL model, bool children) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_CLEAR_ANIMATION_CALLBACKS,
        [](HMODEL m, const MODELOPARGS& a) { ModelClearAnimationCallbacks(m, a.ints.b[0] != 0); },
        IntsFlag(0, 0, children));
    return;
  }
  if (unique->m_anim) AnimResetInstance(unique->m_anim, 1);
  if (children)
    ModelForEachChild(unique, false, [](HMODEL child, float) { ModelClearAnimationCallbacks(child, true); });
}

void ModelSetAnimationSpeed(HMODEL model, float speed, bool children) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_ANIMATION_SPEED,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetAnimationSpeed(m, a.single.f, a.single.b != 0); },
        Single(0, speed, children));
    return;
  }
  // A model without animation is skipped but its children are still visited, so an animated model
  // attached to a still one gets the speed. A child that is still loading queues the call for
  // itself.
  if (unique->m_anim) AnimSetSpeed(unique->m_anim, speed);
  if (children)
    ModelForEachChild(unique, false, [&](HMODEL child, float) { ModelSetAnimationSpeed(child, speed, true); });
}

// Walks the attachments by hand because it must be able to stop early. The model's own failure
// doesn't stop the walk, but it is the final answer if no child fails.
int32_t ModelSetObjectAnimationSpeed(HMODEL model, uint32_t objectId, float speed, bool children) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_OBJECT_ANIMATION_SPEED,
        [](HMODEL m, const MODELOPARGS& a) {
          ModelSetObjectAnimationSpeed(m, U(a.single.i), a.single.f, a.single.b != 0);
        },
        Single(int32_t(objectId), speed, children));
    return 1;
  }
  int32_t result = unique->m_anim ? AnimSetObjectSpeed(unique->m_anim, objectId, speed) : 0;
  // Only a complex model has attachment lists, so the type must be checked before the cast.
  if (children && unique->IsComplex()) {
    CModelComplex* complex = static_cast<CModelComplex*>(unique);
    for (uint32_t i = 0; i < complex->attachments.Count(); ++i) {
      // Children at a point that the animation hides are neither changed nor able to make the call
      // fail.
      if (!ModelAttachmentVisible(complex, i)) continue;
      LINKUNIQUELIST& list = complex->attachments[i];
      for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node)) {
        // Children already visited keep the new speed. If the second of three answers 0, the first
        // has changed, the third is never asked, and the caller gets 0 even though the model
        // itself succeeded. A child without animation also answers 0, while one still loading
        // answers 1.
        if (!ModelSetObjectAnimationSpeed(node->child, objectId, speed, true)) return 0;
      }
    }
  }
  return result;
}

int32_t ModelSetCurrentSequenceState(HMODEL model, int32_t time, bool children) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_CURRENT_SEQUENCE_STATE,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetCurrentSequenceState(m, a.ints.i[0], a.ints.b[0] != 0); },
        IntsFlag(time, 0, children));
    return 1;
  }
  // Returns before the walk, so the children of a model without animation keep their time, unlike
  // with ModelSetAnimationSpeed.
  if (!unique->m_anim) return 0;
  int32_t result = AnimSetTime(unique->m_anim, time);
  if (children)
    ModelForEachChild(unique, false, [&](HMODEL child, float) { ModelSetCurrentSequenceState(child, time, true); });
  // The answer is the model's own; what the children answered is ignored.
  return result;
}

// As with the current sequence, a model without animation ends the call before its children are
// reached.
int32_t ModelSetSequenceState(HMODEL model, uint32_t animationId, int32_t time, bool children) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_SEQUENCE_STATE,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetSequenceState(m, U(a.ints.i[0]), a.ints.i[1], a.ints.b[0] != 0); },
        IntsFlag(int32_t(animationId), time, children));
    return 1;
  }
  if (!unique->m_anim) return 0;
  int32_t result = AnimSetAnimationTime(unique->m_anim, animationId, time);
  // The id belongs to this model's file and needn't mean the same in an attached one, so the
  // children use id 0. A call with id 5 and time 300 sets 300 on sequence 5 here and on id 0 at
  // each shown level below.
  if (children)
    ModelForEachChild(unique, false, [&](HMODEL child, float) { ModelSetSequenceState(child, 0, time, true); });
  return result;
}

void ModelSetAnimationPaused(HMODEL model, bool paused, bool children) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_ANIMATION_PAUSED,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetAnimationPaused(m, a.ints.b[0] != 0, a.ints.b[1] != 0); },
        [&] {
          // Two flags are needed: the first slot holds the paused state and the second the
          // children flag. The replay reads them in the same order, and mixing them up would
          // unpause the model when children is false.
          MODELOPARGS args = IntsFlag(0, 0, paused);
          args.ints.b[1] = children;
          return args;
        }());
    return;
  }
  if (unique->m_anim) AnimSetPaused(unique->m_anim, paused);
  // The child gets false for its own children, so the pause goes one level down and only through
  // shown attachment points.
  if (children)
    ModelForEachChild(unique, false, [&](HMODEL child, float) { ModelSetAnimationPaused(child, paused, false); });
}

// Has no queued form: while the model is loading the call does nothing and is not replayed later.
// With children set, it reaches the direct children at shown points.
void ModelResetGlobalSequences(HMODEL model, bool children) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) return;
  if (unique->m_anim) AnimResetGlobalSequences(unique->m_anim);
  if (children) ModelForEachChild(unique, false, [](HMODEL child, float) { ModelResetGlobalSequences(child, false); });
}

// The point is copied into the record with the object id, so the caller may pass a temporary even
// while the model loads.
int32_t ModelSetObjectLookAt(HMODEL model, uint32_t objectId, const C3Vector& point) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_OBJECT_LOOK_AT,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetObjectLookAt(m, U(a.vector.objectId), a.vector.v); },
        Vector(objectId, point));
    return 1;
  }
  return unique->m_anim ? AnimSetObjectLookAt(unique->m_anim, objectId, point) : 0;
}

// Queued like the call that sets the point, so a set followed by a clear during loading ends
// cleared once both are replayed in order.
int32_t ModelClearObjectLookAt(HMODEL model, uint32_t objectId) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_CLEAR_OBJECT_LOOK_AT,
        [](HMODEL m, const MODELOPARGS& a) { ModelClearObjectLookAt(m, U(a.ints.i[0])); }, Ints(int32_t(objectId)));
    return 1;
  }
  return unique->m_anim ? AnimClearObjectLookAt(unique->m_anim, objectId) : 0;
}

// A queued direction is stored as given and normalised only when replayed. The caller's vector is
// left unchanged on both paths.
int32_t ModelSetObjectLookDirection(HMODEL model, uint32_t objectId, const C3Vector& direction) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_SET_OBJECT_LOOK_DIRECTION,
        [](HMODEL m, const MODELOPARGS& a) { ModelSetObjectLookDirection(m, U(a.vector.objectId), a.vector.v); },
        Vector(objectId, direction));
    return 1;
  }
  C3Vector copy = direction;  // the runtime normalises it in place
  return unique->m_anim ? AnimSetObjectLookDirection(unique->m_anim, objectId, copy) : 0;
}

// Clears only the look direction; a point set with ModelSetObjectLookAt has its own clearing call.
int32_t ModelClearObjectLookDirection(HMODEL model, uint32_t objectId) {
  CModelUnique* unique = ModelAnimTarget(model);
  if (!unique) {
    ModelQueueOperation(
        model, MODELOP_CLEAR_OBJECT_LOOK_DIRECTION,
        [](HMODEL m, const MODELOPARGS& a) { ModelClearObjectLookDirection(m, U(a.ints.i[0])); },
        Ints(int32_t(objectId)));
    return 1;
  }
  return unique->m_anim ? AnimClearObjectLookDirection(unique->m_anim, objectId) : 0;
}

int32_t ModelAnimLogToggle(const char*) { return 0; }
