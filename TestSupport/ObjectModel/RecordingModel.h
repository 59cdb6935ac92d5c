// A model layer for tests: every MODELDOUBLE entry logs its call and arguments
// ("setAnimation m1 4 0": the entry without its "model" prefix, the model's
// number in creation order, then the arguments) and answers from values the test
// sets, for all models or for the models of one file. It keeps each model's
// references, alpha, colour, callbacks and attachments, so a test can end a
// sequence, cross an event key or look for leaked models.
//
// Install() resets the recorder and installs it; Uninstall() removes it: no model.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ModelDouble.h"

namespace recmodel {

// What a model answers. Sets marked by an "all" switch answer yes for every id
// while the switch is on, else for the listed ids only.
struct Answers {
  bool created = true;  // false: creation gives no model
  // Besides modelIsLoaded, this gates modelHasLinkPoint: while it is false the model reports no
  // link points, though modelAttach still looks at the point settings alone.
  bool loaded = true;
  // Answered on its own when the caller asks with children set; loaded is not consulted, so a test
  // for a model still loading usually sets both to false.
  bool childrenLoaded = true;
  bool allAnimations = true;
  std::set<uint32_t> animations;
  // This set has no "all" switch: an id not listed here counts as looping.
  std::set<uint32_t> nonLooping;
  std::map<uint32_t, uint32_t> durations;  // ms; absent: 0
  std::map<uint32_t, float> moveSpeeds;    // absent: 0
  bool allLinkPoints = true;
  std::set<uint32_t> linkPoints;
  bool allObjectIds = true;
  std::set<uint32_t> objectIds;
  bool hasBounds = true;
  // A box 1 wide, 1 deep and 2 high, standing on z = 0.
  NQuorrel::CAaBox bounds{NQuorrel::C3Vector(-0.5f, -0.5f, 0.0f), NQuorrel::C3Vector(0.5f, 0.5f, 2.0f)};
  bool hasCurrentBounds = true;
  // The middle of the default box. The sphere is set independently of the box: radius 1 does not
  // reach the corners, which lie about 1.22 away.
  NQuorrel::C3Vector centre{0.0f, 0.0f, 1.0f};
  float radius = 1.0f;
  bool hasCollision = false;
  NQuorrel::CAaBox collisionBounds{NQuorrel::C3Vector(0, 0, 0), NQuorrel::C3Vector(0, 0, 0)};
  float progress = 0.0f;
  bool hasEventPosition = true;
  NQuorrel::C3Vector eventPosition{0.0f, 0.0f, 0.0f};
  int32_t animate = 1;
  bool inView = true;

  bool HasAnimation(uint32_t id) const { return allAnimations || animations.count(id); }
  bool HasLinkPoint(uint32_t point) const { return allLinkPoints || linkPoints.count(point); }
  bool HasObjectId(uint32_t id) const { return allObjectIds || objectIds.count(id); }
};

// One record for each model created. It stays in Recorder::models after its last release, so the
// numbers of later models never shift and a test can still read its final state.
struct Model {
  std::string file;
  uint32_t typeMask = 0;
  uint32_t createFlags = 0;
  // Starts at 1 for the reference that creation hands to the caller. A record counts as live while
  // this is above 0.
  int32_t refs = 1;
  uint8_t alpha = 255;
  uint32_t color = 0xFFFFFFFFu;
  // Written by modelSetAnimation, modelSetSequence and modelSetAnimationSynced, even when they
  // answer that the model has no such animation. Calls for a single bone leave it alone.
  // EndSequence uses it to choose the callback.
  uint32_t animation = 0xFFFFFFFFu;  // the last id asked of the body
  float speed = 1.0f;
  bool paused = false;
  ModelSequenceDone done = nullptr;
  void* doneUser = nullptr;
  // Keyed by animation id. Clearing a callback stores a null pointer rather than erasing the
  // entry, so a reader must test the pointer as well as the lookup.
  std::map<uint32_t, std::pair<ModelSequenceDone, void*>> sequenceCallbacks;
  ModelEvent event = nullptr;
  void* eventUser = nullptr;
  // Each entry owns one reference of its child. Entries are in order of attachment, which decides
  // the child modelGetFirstAttached returns. The same child may be listed more than once, each
  // time with a reference of its own.
  std::vector<std::pair<uint32_t, HMODEL>> attached;  // link point, child
  // The unit animation's end callback (any sequence, with its id).
  ModelAnimationDone animationDone = nullptr;
  void* animationDoneUser = nullptr;
};

struct Recorder {
  Answers answers;
  // An entry replaces the shared answers as a whole; nothing is merged. A field left alone here
  // has the default of Answers, not the value set in answers. Names must match exactly, and the
  // lookup is made at each call, so a change also affects models already created.
  std::map<std::string, Answers> byFile;
  std::vector<std::string> calls;
  // Creating a model can reallocate this vector, after which pointers to its records are invalid.
  // Handles hold numbers, not addresses, and are unaffected.
  std::vector<Model> models;  // models[n - 1] is model n

  // A handle is a number in disguise and is never dereferenced here. The offset keeps it apart
  // from null: model 1 is 0x1001, model 2 is 0x1002.
  static HMODEL Handle(size_t n) { return reinterpret_cast<HMODEL>(uintptr_t(0x1000 + n)); }
  // The inverse of Handle, with 0 for null. A value below the offset wraps round to a huge number,
  // which the range check in Of rejects.
  static size_t Number(HMODEL model) { return model ? size_t(reinterpret_cast<uintptr_t>(model) - 0x1000) : 0; }
  // The record behind a handle, or null for a null or unknown one. Use the pointer only until the
  // next Create, and look it up again afterwards.
  Model* Of(HMODEL model) {
    size_t n = Number(model);
    // The reference count is not checked, so a fully released model is still found.
    return n >= 1 && n <= models.size() ? &models[n - 1] : nullptr;
  }
  // The file's own answers if it has any, else the shared ones. A null or unknown handle gets the
  // shared ones too, so a question about no model is still answered from them.
  const Answers& For(HMODEL model) {
    const Model* m = Of(model);
    if (m) {
      auto it = byFile.find(m->file);
      if (it != byFile.end()) return it->second;
    }
    return answers;
  }
  // The same choice by name, for use before a model exists.
  const Answers& ForFile(const std::string& file) {
    auto it = byFile.find(file);
    return it != byFile.end() ? it->second : answers;
  }
  // The first live model made of a file, or null.
  HMODEL Find(const std::string& file) const {
    // Goes in creation order and skips released models, so with two live models of one file the
    // older is returned.
    for (size_t i = 0; i < models.size(); ++i)
      if (models[i].file == file && models[i].refs > 0) return Handle(i + 1);
    return nullptr;
  }

  // The calls whose text starts with prefix, and their count.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    // A plain text prefix, not a whole word: "setAnimation" also matches "setAnimationSpeed m1 1
    // 0", and "release m1" also matches "release m10". End the prefix with a space to stop at a
    // word, or use Has for the full text.
    for (const std::string& call : calls)
      if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
    return out;
  }
  size_t Count(const std::string& prefix) const { return Calls(prefix).size(); }
  bool Has(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }
  // Models still referenced.
  size_t Live() const {
    size_t n = 0;
    // The comparison adds 0 or 1. A child that its creator has released still counts while a
    // parent holds it.
    for (const Model& m : models) n += m.refs > 0;
    return n;
  }

  // Ends the model's sequence: the sequence callback of the animation it plays,
  // else its sequence-end callback; the callback's answer, -1 without one.
  int EndSequence(HMODEL model) {
    Model* m = Of(model);
    if (!m) return -1;
    auto it = m->sequenceCallbacks.find(m->animation);
    // The callback stays registered, so ending the sequence twice calls it twice. The record is
    // not touched after the call, because the callback may create models and so move it.
    if (it != m->sequenceCallbacks.end() && it->second.first) return it->second.first(model, it->second.second);
    return m->done ? m->done(model, m->doneUser) : -1;
  }
  // Ends the sequence of an animation through the animation-end callback; -1
  // without one.
  int32_t EndAnimation(HMODEL model, uint32_t animation) {
    // The id goes straight to the callback; it is not compared with the animation the model was
    // last given.
    Model* m = Of(model);
    return m && m->animationDone ? m->animationDone(animation, m->animationDoneUser) : -1;
  }
  // Crosses an event key of the model; false without an event callback.
  bool FireEvent(HMODEL model, const char* name, const NQuorrel::C3Vector& position, int32_t sinceKey = 0) {
    // The result says whether a callback was there to run, not what it did. Nothing is logged for
    // the key itself.
    Model* m = Of(model);
    if (!m || !m->event) return false;
    m->event(name, position, m->eventUser, sinceKey);
    return true;
  }

  HMODEL Create(const std::string& file, uint32_t typeMask, uint32_t createFlags) {
    // Decided by file name, since there is no handle yet. A refused creation adds no record and
    // uses up no number.
    if (!ForFile(file).created) return nullptr;
    Model m;
    m.file = file;
    m.typeMask = typeMask;
    m.createFlags = createFlags;
    models.push_back(m);
    // Numbers start at 1, so the size after the push is the new model's number.
    return Handle(models.size());
  }
  void Release(HMODEL model) {
    Model* m = Of(model);
    // A release at count 0 changes nothing, so the count never goes negative.
    if (!m || m->refs <= 0) return;
    if (--m->refs > 0) return;
    std::vector<std::pair<uint32_t, HMODEL>> children;
    // The list is emptied before the children are released, so a dead parent keeps no handles. For
    // example, a child created (1), attached (2) and released by its creator (1) reaches 0 here
    // when its parent goes.
    children.swap(m->attached);
    for (const auto& child : children) Release(child.second);
  }
  // Removes only the first entry that matches both point and child; a second attachment of the
  // same child there remains. Answers 1 when one was removed, else 0.
  int32_t DetachChild(HMODEL parent, uint32_t point, HMODEL child) {
    Model* m = Of(parent);
    if (!m) return 0;
    for (auto it = m->attached.begin(); it != m->attached.end(); ++it)
      if (it->first == point && it->second == child) {
        m->attached.erase(it);
        Release(child);
        return 1;
      }
    return 0;
  }
  void DetachAt(HMODEL parent, uint32_t point) {
    Model* m = Of(parent);
    if (!m) return;
    // Releasing can recurse into other records' lists, so the handles are gathered and the walk is
    // finished before any reference is dropped.
    std::vector<HMODEL> gone;
    for (auto it = m->attached.begin(); it != m->attached.end();) {
      if (it->first == point) {
        gone.push_back(it->second);
        it = m->attached.erase(it);
      } else {
        ++it;
      }
    }
    for (HMODEL child : gone) Release(child);
  }
};

// One recorder for the whole program, even when several source files include this header. The
// table's functions reach their state through it.
inline Recorder& Rec() {
  static Recorder recorder;
  return recorder;
}

namespace detail {

inline std::string Name(HMODEL model) {
  return model ? "m" + std::to_string(Recorder::Number(model)) : std::string("null");
}
inline std::string F(float value) {
  char text[32];
  snprintf(text, sizeof(text), "%g", double(value));
  return text;
}
// Commas without spaces, so a vector stays one word of the logged line.
inline std::string V(const NQuorrel::C3Vector& v) { return F(v.x) + "," + F(v.y) + "," + F(v.z); }
inline std::string U(uint32_t value) { return std::to_string(value); }
inline std::string I(int32_t value) { return std::to_string(value); }
inline void Log(const std::string& call) { Rec().calls.push_back(call); }

// The functions capture nothing, which lets them convert to the table's plain function pointers.
// Their return types must match the entries exactly, hence the explicit int32_t where the body
// yields a bool.
inline MODELDOUBLE Table() {
  // Zeroed first: an entry not assigned below stays null, and its call does nothing and answers
  // "no".
  MODELDOUBLE h = {};
  h.modelCreate = [](const char* file, CStatus*) {
    HMODEL model = file ? Rec().Create(file, 0, 0) : nullptr;
    // Logged after the creation so that the line can carry the new model's number, or "null" when
    // there is none.
    Log("create " + std::string(file ? file : "") + " " + Name(model));
    return model;
  };
  h.objectCreateModel = [](const char* file, uint32_t mask, uint32_t flags) {
    HMODEL model = file ? Rec().Create(file, mask, flags) : nullptr;
    Log("objectCreate " + std::string(file ? file : "") + " " + U(mask) + " " + U(flags) + " " + Name(model));
    return model;
  };
  // Changes the count without a log line; check refs or Live() rather than calls.
  h.modelAddRef = [](HMODEL model) {
    if (Model* m = Rec().Of(model)) ++m->refs;
  };
  h.modelRelease = [](HMODEL model) {
    // Only releases made through the table are logged. Children that go with their parent are
    // released inside Recorder::Release and leave no line.
    Log("release " + Name(model));
    Rec().Release(model);
  };
  h.modelIsLoaded = [](HMODEL model, int32_t children) {
    return children ? Rec().For(model).childrenLoaded : Rec().For(model).loaded;
  };
  h.modelGetCamera = [](HMODEL, int32_t) -> HCAMERA { return nullptr; };
  h.modelGetBoundingBox = [](HMODEL model, NQuorrel::CAaBox* box) {
    const Answers& a = Rec().For(model);
    if (a.hasBounds) *box = a.bounds;
    return a.hasBounds;
  };
  h.modelSetAlpha = [](HMODEL model, uint8_t alpha) {
    Log("setAlpha " + Name(model) + " " + U(alpha));
    if (Model* m = Rec().Of(model)) m->alpha = alpha;
  };
  h.modelSetAnimation = [](HMODEL model, uint32_t animation, uint32_t mode) -> int32_t {
    Log("setAnimation " + Name(model) + " " + U(animation) + " " + U(mode));
    // The id is kept whatever the answer, so a test can end a sequence the model claims not to
    // have.
    if (Model* m = Rec().Of(model)) m->animation = animation;
    return Rec().For(model).HasAnimation(animation);
  };
  h.modelResetAnimation = [](HMODEL model, int32_t children) {
    Log("resetAnimation " + Name(model) + " " + I(children));
    // Only this model's callbacks are dropped; the children flag is just logged and attached
    // models keep theirs. The animation id, speed and pause state also remain.
    if (Model* m = Rec().Of(model)) {
      m->done = nullptr;
      m->sequenceCallbacks.clear();
      m->event = nullptr;
      m->animationDone = nullptr;
    }
  };
  h.modelAnimate = [](HMODEL model) {
    Log("animate " + Name(model));
    return Rec().For(model).animate;
  };
  h.modelSetSequenceDoneCallback = [](HMODEL model, ModelSequenceDone callback, void* user) {
    // Logs "set" or "none" instead of an address, so the text is the same on every run.
    Log("setSequenceDoneCallback " + Name(model) + (callback ? " set" : " none"));
    if (Model* m = Rec().Of(model)) {
      m->done = callback;
      m->doneUser = user;
    }
  };
  h.modelSetReplaceableTexture = [](HMODEL model, int32_t id, const char* file) {
    Log("setReplaceableTexture " + Name(model) + " " + I(id) + " " + std::string(file ? file : ""));
  };
  h.modelSetWorldCallback = [](HMODEL model, void* entity, int32_t children) {
    Log("setWorldCallback " + Name(model) + (entity ? " entity " : " none ") + I(children));
  };
  h.modelUpdateTransformsTRS = [](HMODEL model, const NQuorrel::C3Vector& position, float facing,
                                  const NQuorrel::C3Vector& axis, float scale) {
    Log("updateTransformsTRS " + Name(model) + " " + V(position) + " " + F(facing) + " " + V(axis) + " " + F(scale));
  };
  h.modelBuildWorldMatrix = [](HMODEL model, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& up,
                               float facing, float scale, NQuorrel::C44Matrix* out) {
    Log("buildWorldMatrix " + Name(model) + " " + V(position) + " " + V(up) + " " + F(facing) + " " + F(scale));
    // A real matrix from position, turn about z and scale, so that callers can compute with it.
    // The up vector is logged but does not tilt the result.
    NQuorrel::C44Matrix m;
    m.Translate(position);
    m.Rotate(facing, NQuorrel::C3Vector(0.0f, 0.0f, 1.0f), true);
    m.Scale(scale);
    *out = m;
  };
  h.modelAddToScene = [](HMODEL model, uint32_t flags) { Log("addToScene " + Name(model) + " " + U(flags)); };
  // Missiles: a copy is a new model of the same file; the view holds what inView says.
  h.modelCopy = [](HMODEL model) {
    const Model* m = Rec().Of(model);
    // The file name passed refers into models itself. Create copies it before the push that may
    // move the records, and that order must be kept. The copy starts with fresh state: no
    // callbacks, attachments or alpha are taken over.
    HMODEL copy = m ? Rec().Create(m->file, m->typeMask, m->createFlags) : nullptr;
    Log("copy " + Name(model) + " " + Name(copy));
    return copy;
  };
  h.modelIsInFrustumAt = [](HMODEL model, const NQuorrel::C3Vector& position, float angle, const NQuorrel::C3Vector&,
                            float) {
    // The axis and scale are left out of the line.
    Log("isInFrustumAt " + Name(model) + " " + V(position) + " " + F(angle));
    return Rec().For(model).inView;
  };

  h.modelSetSequence = [](HMODEL model, uint32_t animation, uint32_t mode) -> int32_t {
    Log("setSequence " + Name(model) + " " + U(animation) + " " + U(mode));
    if (Model* m = Rec().Of(model)) m->animation = animation;
    return Rec().For(model).HasAnimation(animation);
  };
  h.modelSetAnimationSpeed = [](HMODEL model, float speed, bool children) {
    Log("setAnimationSpeed " + Name(model) + " " + F(speed) + " " + I(children));
    if (Model* m = Rec().Of(model)) m->speed = speed;
  };
  h.modelSetSequenceState = [](HMODEL model, uint32_t animation, int32_t time, bool children) -> int32_t {
    Log("setSequenceState " + Name(model) + " " + U(animation) + " " + I(time) + " " + I(children));
    // Succeeds for any model and animation and stores no time; the progress reported comes from
    // Answers alone.
    return 1;
  };
  h.modelSetCurrentSequenceState = [](HMODEL model, int32_t time, bool children) -> int32_t {
    Log("setCurrentSequenceState " + Name(model) + " " + I(time) + " " + I(children));
    return 1;
  };
  h.modelSetAnimationPaused = [](HMODEL model, bool paused, bool children) {
    Log("setAnimationPaused " + Name(model) + " " + I(paused) + " " + I(children));
    if (Model* m = Rec().Of(model)) m->paused = paused;
  };
  h.modelSetAnimationSynced = [](HMODEL model, uint32_t animation) -> int32_t {
    Log("setAnimationSynced " + Name(model) + " " + U(animation));
    if (Model* m = Rec().Of(model)) m->animation = animation;
    return Rec().For(model).HasAnimation(animation);
  };
  h.modelSetObjectAnimation = [](HMODEL model, uint32_t animation, uint32_t objectId, uint32_t mode) -> int32_t {
    Log("setObjectAnimation " + Name(model) + " " + U(animation) + " " + U(objectId) + " " + U(mode));
    // Only the bone id decides the answer; the animation is not checked, and the body's animation
    // id stays as it was.
    return Rec().For(model).HasObjectId(objectId);
  };
  h.modelCopyObjectAnimation = [](HMODEL model, uint32_t objectId, uint32_t sameAs, uint32_t mode) -> int32_t {
    Log("copyObjectAnimation " + Name(model) + " " + U(objectId) + " " + U(sameAs) + " " + U(mode));
    // Judged by the bone that receives the animation; the source bone is only logged.
    return Rec().For(model).HasObjectId(objectId);
  };
  h.modelResetObjectAnimation = [](HMODEL model, uint32_t objectId, uint32_t mode) -> int32_t {
    Log("resetObjectAnimation " + Name(model) + " " + U(objectId) + " " + U(mode));
    return Rec().For(model).HasObjectId(objectId);
  };
  h.modelSetObjectLookDirection = [](HMODEL model, uint32_t objectId, const NQuorrel::C3Vector& direction) -> int32_t {
    Log("setObjectLookDirection " + Name(model) + " " + U(objectId) + " " + V(direction));
    return Rec().For(model).HasObjectId(objectId);
  };
  h.modelSetObjectFlag = [](HMODEL model, uint32_t objectId, bool set) -> int32_t {
    Log("setObjectFlag " + Name(model) + " " + U(objectId) + " " + I(set));
    return Rec().For(model).HasObjectId(objectId);
  };
  h.modelHasAnimation = [](HMODEL model, uint32_t animation) -> int32_t {
    return Rec().For(model).HasAnimation(animation);
  };
  h.modelIsAnimationNonLooping = [](HMODEL model, uint32_t animation) -> int32_t {
    return Rec().For(model).nonLooping.count(animation) != 0;
  };
  h.modelGetSequenceDuration = [](HMODEL model, uint32_t animation, uint32_t* duration) -> int32_t {
    const Answers& a = Rec().For(model);
    auto it = a.durations.find(animation);
    *duration = it != a.durations.end() ? it->second : 0;
    // Tells a listed length of 0 (answer 1) from an absent one (answer 0); both write 0 to the
    // caller.
    return it != a.durations.end();
  };
  h.modelGetSequenceMoveSpeed = [](HMODEL model, uint32_t animation, float* speed) -> int32_t {
    const Answers& a = Rec().For(model);
    auto it = a.moveSpeeds.find(animation);
    *speed = it != a.moveSpeeds.end() ? it->second : 0.0f;
    return it != a.moveSpeeds.end();
  };
  h.modelGetSequenceProgress = [](HMODEL model) { return Rec().For(model).progress; };
  h.modelGetEventObjectPosition = [](HMODEL model, uint32_t objectId, bool, NQuorrel::C3Vector* position) -> int32_t {
    const Answers& a = Rec().For(model);
    // On a "no" the caller's position is left unwritten. The local flag has no effect: the same
    // point is given for either space.
    if (!a.hasEventPosition || !a.HasObjectId(objectId)) return 0;
    *position = a.eventPosition;
    return 1;
  };
  h.modelSetSequenceCallback = [](HMODEL model, uint32_t animation, ModelSequenceDone callback, void* user) {
    Log("setSequenceCallback " + Name(model) + " " + U(animation) + (callback ? " set" : " none"));
    // Replaces an earlier callback for the same animation. With a null callback, EndSequence falls
    // back to the sequence-end callback.
    if (Model* m = Rec().Of(model)) m->sequenceCallbacks[animation] = {callback, user};
  };
  h.modelSetEventCallback = [](HMODEL model, ModelEvent callback, void* user, bool children) {
    Log("setEventCallback " + Name(model) + (callback ? " set " : " none ") + I(children));
    if (Model* m = Rec().Of(model)) {
      m->event = callback;
      m->eventUser = user;
    }
  };
  h.modelGetCurrentBounds = [](HMODEL model, NQuorrel::C3Vector* centre, float* radius) {
    const Answers& a = Rec().For(model);
    if (!a.hasCurrentBounds) return false;
    *centre = a.centre;
    *radius = a.radius;
    return true;
  };
  h.modelSetWorldTransform = [](HMODEL model, const NQuorrel::C44Matrix& matrix, float scale, const NQuorrel::C3Vector&,
                                const NQuorrel::C3Vector&, int32_t poseKey) {
    // Of the matrix only the translation is logged; the eye's position and direction are left out.
    Log("setWorldTransform " + Name(model) + " " + V(NQuorrel::C3Vector(matrix.d0, matrix.d1, matrix.d2)) + " " +
        F(scale) + " " + I(poseKey));
  };
  h.modelGetGroundMatrixBlended = [](HMODEL model, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector&,
                                     float facing, float scale, uint32_t otherKind, float blend,
                                     NQuorrel::C44Matrix* matrix) {
    Log("getGroundMatrixBlended " + Name(model) + " " + U(otherKind) + " " + F(blend));
    NQuorrel::C44Matrix m;
    m.Translate(position);
    m.Rotate(facing, NQuorrel::C3Vector(0.0f, 0.0f, 1.0f), true);
    m.Scale(scale);
    *matrix = m;
  };
  h.modelAttach = [](HMODEL parent, uint32_t point, HMODEL child, float scale) -> int32_t {
    Log("attach " + Name(parent) + " " + U(point) + " " + Name(child) + " " + F(scale));
    Model* m = Rec().Of(parent);
    Model* c = Rec().Of(child);
    // A refused attachment is still logged but takes no reference, so the log alone does not prove
    // that the child was attached.
    if (!m || !c || parent == child || !Rec().For(parent).HasLinkPoint(point)) return 0;
    // The parent's own reference; the caller keeps its own and must still release it.
    ++c->refs;
    m->attached.push_back({point, child});
    return 1;
  };
  h.modelDetachAllAt = [](HMODEL parent, uint32_t point) -> int32_t {
    Log("detachAllAt " + Name(parent) + " " + U(point));
    Rec().DetachAt(parent, point);
    // Answers 1 even when nothing was attached there.
    return 1;
  };
  // As the renderer: the first child at a point, with a reference of its own.
  h.modelGetFirstAttached = [](HMODEL model, uint32_t point) -> HMODEL {
    Model* m = Rec().Of(model);
    if (!m) return nullptr;
    for (auto& a : m->attached)
      if (a.first == point) {
        // The caller owns this reference and must release it, or the child stays live after its
        // parent is gone.
        ++Rec().Of(a.second)->refs;
        return a.second;
      }
    return nullptr;
  };
  // Effect models: made as by modelCreate; one child off a point.
  h.modelCreateWithOptions = [](const char* file, const MODELCREATEOPTIONS*, CStatus*) {
    HMODEL model = file ? Rec().Create(file, 0, 0) : nullptr;
    Log("createWithOptions " + std::string(file ? file : "") + " " + Name(model));
    return model;
  };
  h.modelDetachChild = [](HMODEL parent, uint32_t point, HMODEL child) -> int32_t {
    Log("detachChild " + Name(parent) + " " + U(point) + " " + Name(child));
    return Rec().DetachChild(parent, point, child);
  };
  // As the renderer: a model not loaded yet knows none of its points.
  h.modelHasLinkPoint = [](HMODEL model, uint32_t point) -> int32_t {
    // Both answers come from the same settings, so a file's own entry in byFile governs both.
    return Rec().For(model).loaded && Rec().For(model).HasLinkPoint(point);
  };
  h.modelHasObjectId = [](HMODEL model, uint32_t objectId) -> int32_t {
    return Rec().For(model).HasObjectId(objectId);
  };
  h.modelSetInstanceColor = [](HMODEL model, const uint32_t* color, int32_t children) {
    char text[16];
    // Always eight hex digits, with null shown as white: 0x80FF0000 gives "80FF0000" and null
    // gives "FFFFFFFF".
    snprintf(text, sizeof(text), "%08X", color ? *color : 0xFFFFFFFFu);
    Log("setInstanceColor " + Name(model) + " " + text + " " + I(children));
    if (Model* m = Rec().Of(model)) m->color = color ? *color : 0xFFFFFFFFu;
  };
  h.modelGetCollisionBounds = [](HMODEL model, NQuorrel::CAaBox* box) -> int32_t {
    const Answers& a = Rec().For(model);
    *box =
        a.hasCollision ? a.collisionBounds : NQuorrel::CAaBox(NQuorrel::C3Vector(0, 0, 0), NQuorrel::C3Vector(0, 0, 0));
    return a.hasCollision;
  };

  // The unit animation's calls.
  h.modelSetAnimationDoneCallback = [](HMODEL model, ModelAnimationDone callback, void* user) {
    Log("setAnimationDoneCallback " + Name(model) + (callback ? " set" : " none"));
    if (Model* m = Rec().Of(model)) {
      m->animationDone = callback;
      m->animationDoneUser = user;
    }
  };
  h.modelSetSequenceFromObject = [](HMODEL model, uint32_t objectId, uint32_t mode) -> int32_t {
    Log("setSequenceFromObject " + Name(model) + " " + U(objectId) + " " + U(mode));
    // The recorded body animation does not change here, so EndSequence still goes by the id last
    // set on the body.
    return Rec().For(model).HasObjectId(objectId);
  };
  h.modelSetObjectAnimationSpeed = [](HMODEL model, uint32_t objectId, float speed, bool children) -> int32_t {
    Log("setObjectAnimationSpeed " + Name(model) + " " + U(objectId) + " " + F(speed) + " " + I(children));
    return Rec().For(model).HasObjectId(objectId);
  };
  h.modelClearObjectLookDirection = [](HMODEL model, uint32_t objectId) -> int32_t {
    Log("clearObjectLookDirection " + Name(model) + " " + U(objectId));
    return Rec().For(model).HasObjectId(objectId);
  };
  // Item models: a model named "item<display id>"; a ranged item replaces what its
  // hand (point 1 main, 2 off) held.
  h.itemCreateProjectileModel = [](uint32_t displayId, uint32_t inventoryType) {
    // The made-up name lets a test set answers for one item: byFile["item42"] governs display id
    // 42, including whether it can be created.
    HMODEL model = Rec().Create("item" + U(displayId), 0, 0);
    Log("itemCreateProjectileModel " + U(displayId) + " " + U(inventoryType) + " " + Name(model));
    return model;
  };
  h.itemAttachRanged = [](HMODEL model, uint32_t displayId, bool mainHand) {
    uint32_t point = mainHand ? 1 : 2;
    Log("itemAttachRanged " + Name(model) + " " + U(displayId) + " " + U(point));
    if (!Rec().Of(model)) return;
    // The old item goes first, so if the new one is refused the hand is left empty.
    Rec().DetachAt(model, point);
    // Made after the lookup: a new model may move the parent's record.
    if (HMODEL item = Rec().Create("item" + U(displayId), 0, 0)) Rec().Of(model)->attached.push_back({point, item});
  };
  return h;
}

}  // namespace detail

// Resets the recorder (answers included) and installs it.
inline Recorder& Install() {
  // Assigned in place, so a Recorder reference from an earlier Install stays valid. Numbering
  // starts again at 1: a handle kept from before would name a new model.
  Rec() = Recorder();
  // Built once and reused, since the table itself holds no test state.
  static const MODELDOUBLE table = detail::Table();
  ModelDoubleInstall(&table);
  return Rec();
}

// Only the table is removed. The records and the log remain readable until the next Install.
inline void Uninstall() { ModelDoubleInstall(nullptr); }

}  // namespace recmodel
