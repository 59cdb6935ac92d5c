// Loading model files: the cache first; binary files read on the loader thread into
// slices of one staging buffer (a file larger than the buffer into a buffer of its
// own) and built when the read completes; text files and synchronous binary reads
// built at once. A file that fails becomes null (or the fallback cube); one that
// fails after its handle was given out becomes a loaded empty model (or the cube),
// so that its queued operations still replay.
#include "Base/Activity.h"
#include "Model/File/MdlFile.h"
#include "Model/Render/ModelInternal.h"
#include "SErr.h"
#include "SFile.h"
#include "SStr.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/SysMsg/SysMsg.h"

namespace {

constexpr uint32_t MODEL_STAGING_BYTES = 0x400000;

// One model file read in progress (the model's data while it waits).
struct CModelRead {
  CAsyncObject* object = nullptr;
  uint8_t* ownBuffer = nullptr;  // a file larger than the staging buffer
  bool sliced = false;           // holds a staging slice
  char name[260] = {};
};

alignas(16) uint8_t s_staging[MODEL_STAGING_BYTES];
uint32_t s_stagingUsed = 0;
int32_t s_asyncPending = 0;
CAsyncObjectList s_waitList;

CStatus* OrNull(CStatus* status) {
  static CNullStatus s_null;
  return status ? status : &s_null;
}

const MODELCREATEOPTIONS* NodeOptions(const CModel* m) { return m->createNode ? &m->createNode->options : nullptr; }

uint32_t OptionFlags(const MODELCREATEOPTIONS* options) { return options ? options->flags : 0; }

void ApplyOptions(CModelUnique* unique, const MODELCREATEOPTIONS* options) {
  if (unique->m_anim) ModelApplyCreateOptions(unique, options);
}

CModelUnique* NewUnique(bool simple) {
  return simple ? static_cast<CModelUnique*>(new CModelSimple) : new CModelComplex;
}

void StartRead(CModelRead* read, uint8_t* buffer, bool sliced) {
  read->object->buffer = buffer;
  read->object->canPromote = 1;
  read->sliced = sliced;
  if (sliced) ++s_asyncPending;
  AsyncFileReadObject(read->object);
}

// Binds the read to the staging buffer, the wait list or a buffer of its own.
void ScheduleRead(CModelRead* read) {
  uint32_t size = read->object->size;
  if (size > MODEL_STAGING_BYTES) {
    read->ownBuffer = static_cast<uint8_t*>(SMemAlloc(size, __FILE__, __LINE__, 0));
    StartRead(read, read->ownBuffer, false);
  } else if (size > MODEL_STAGING_BYTES - s_stagingUsed) {
    read->object->canPromote = 0;
    s_waitList.LinkNode(read->object, BTPL_LINK_BEFORE, nullptr);
  } else {
    uint8_t* slice = s_staging + s_stagingUsed;
    s_stagingUsed += (size + 15) & ~15u;
    if (s_stagingUsed > MODEL_STAGING_BYTES) s_stagingUsed = MODEL_STAGING_BYTES;
    StartRead(read, slice, true);
  }
}

// Turns a model whose build failed into a loaded model: the cube with the fallback
// option, else a model with nothing to draw. The shared model is emptied in place,
// as waiting copies hold it too.
void LoadFailed(CModel* m, const char* name, const char* reason) {
  SysMsgPrintf(SYSMSG_WARNING, SYSMSG_CAT_MODELS, "Model %s failed to load: %s", name, reason);
  CModelShared* shared = m->Shared();
  ModelSharedReset(shared);
  CModelSimple* unique = new CModelSimple;
  uint32_t options = OptionFlags(NodeOptions(m));
  if (options & MODEL_OPT_FALLBACK) ModelBuildFallbackInto(unique, shared, options, OrNull(nullptr));
  m->data = unique;
}

void ModelAsyncPostLoad(void* user) {
  ActivityPush(ACTIVITY_MODEL_LOAD);
  HMODEL model = static_cast<HMODEL>(user);
  CModel* m = ModelFromHandle(model);
  BRASK_VALIDATE(m->state == CMODEL_ASYNC_WAIT, "model->state == CMODEL_ASYNC_WAIT");
  BRASK_VALIDATE(m->shared, "shared");
  CModelRead* read = static_cast<CModelRead*>(m->data);
  CAsyncObject* object = read->object;
  BRASK_VALIDATE(object->buffer, "fileData");
  char name[260];
  SStrCopy(name, read->name, 260);
  const uint8_t* data = static_cast<const uint8_t*>(object->buffer);
  uint32_t magic = 0;
  CStatus local;
  const char* failure = nullptr;
  if (object->bytesRead < object->size) {
    failure = "the file could not be read whole";
  } else if (object->size < 4 || (memcpy(&magic, data, 4), magic != MDLFILE_MAGIC)) {
    failure = "it is not a binary model file";
  } else {
    uint32_t options = OptionFlags(NodeOptions(m));
    CModelUnique* unique = NewUnique(ModelImageIsSimple(data + 4, object->size - 4));
    if (ModelBuildFromImage(unique, m->Shared(), data + 4, object->size - 4, options, name, &local)) {
      ApplyOptions(unique, NodeOptions(m));
      ModelDestroyPendingRead(m);
      m->data = unique;
    } else {
      delete unique;
      failure = "its sections are damaged";
    }
  }
  if (failure) {
    ModelDestroyPendingRead(m);
    LoadFailed(m, name, failure);
  }
  ModelCreateNodeFree(m->createNode);
  m->createNode = nullptr;
  m->state = CMODEL_LOADED;
  ModelReplayOperations(model);
  ActivityPop(ACTIVITY_MODEL_LOAD);
}

void ModelAsyncCancel(void* user) { ModelDiscardOperations(ModelFromHandle(static_cast<HMODEL>(user))); }

void ModelAsyncSchedule() {
  if (s_asyncPending) return;
  s_stagingUsed = 0;
  CAsyncObject* object = s_waitList.Head();
  while (object) {
    CAsyncObject* next = s_waitList.Next(object);
    if (object->size <= MODEL_STAGING_BYTES - s_stagingUsed) {
      s_waitList.UnlinkNode(object);
      CModelRead* read = static_cast<CModelRead*>(ModelFromHandle(static_cast<HMODEL>(object->userArg))->data);
      uint8_t* slice = s_staging + s_stagingUsed;
      s_stagingUsed += (object->size + 15) & ~15u;
      if (s_stagingUsed > MODEL_STAGING_BYTES) s_stagingUsed = MODEL_STAGING_BYTES;
      StartRead(read, slice, true);
    }
    object = next;
  }
}

int32_t ModelAsyncPending() {
  int32_t n = 0;
  for (CAsyncObject* o = s_waitList.Head(); o; o = s_waitList.Next(o)) ++n;
  return n;
}

HMODEL CreateBinarySync(const char* name, char* path, const MODELCREATEOPTIONS* options, CStatus* status) {
  uint32_t size = 0;
  void* image = MDLFileLoadBinary(path, &size, status);
  if (!image)
    return (OptionFlags(options) & MODEL_OPT_FALLBACK) ? ModelCreateFallback(name, OptionFlags(options), status)
                                                       : nullptr;
  const uint8_t* bytes = static_cast<const uint8_t*>(image);
  CModelUnique* unique = NewUnique(ModelImageIsSimple(bytes, size));
  CModelShared* shared = new CModelShared;
  HMODELSHARED sharedHandle = HandleFromObject<HMODELSHARED>(shared);
  bool built = ModelBuildFromImage(unique, shared, bytes, size, OptionFlags(options), name, status);
  MDLFileFreeBinary(image);
  if (!built) {
    delete unique;
    HandleRelease(sharedHandle);
    return (OptionFlags(options) & MODEL_OPT_FALLBACK) ? ModelCreateFallback(name, OptionFlags(options), status)
                                                       : nullptr;
  }
  ApplyOptions(unique, options);
  HMODEL model = ModelMakeLoaded(unique, shared);
  HandleRelease(sharedHandle);
  ModelCacheInsert(name, model, status);
  return model;
}

HMODEL CreateBinary(const char* name, char* path, const MODELCREATEOPTIONS* options, CStatus* status) {
  BRASK_VALIDATE(status, "status");
  if (OptionFlags(options) & MODEL_OPT_SYNC) return CreateBinarySync(name, path, options, status);
  SFileObject* file = nullptr;
  if (!SFileOpenFile(path, &file))
    return (OptionFlags(options) & MODEL_OPT_FALLBACK) ? ModelCreateFallback(name, OptionFlags(options), status)
                                                       : nullptr;
  CModel* m = new CModel;
  CModelRead* read = new CModelRead;
  read->object = AsyncFileReadAllocObject();
  BRASK_VALIDATE(read->object, "model->asyncObject");
  SStrCopy(read->name, name, 260);
  m->shared = HandleFromObject<HMODELSHARED>(new CModelShared);
  BRASK_VALIDATE(m->shared, "model->shared");
  if (options) m->createNode = ModelCreateNodeNew(*options);
  m->data = read;
  m->state = CMODEL_ASYNC_WAIT;
  HMODEL model = HandleFromObject<HMODEL>(m);
  BRASK_VALIDATE(model, "modelHandle");
  CAsyncObject* object = read->object;
  object->userArg = model;
  object->userPostloadCallback = ModelAsyncPostLoad;
  object->userDiscardCallback = ModelAsyncCancel;
  object->file = file;
  object->offset = 0;
  object->size = SFileGetFileSize(file, nullptr);
  if (object->size == 0) {
    // Nothing to read: the load fails at once, as a damaged file does.
    ModelDestroyPendingRead(m);
    LoadFailed(m, name, "the file is empty");
    ModelCreateNodeFree(m->createNode);
    m->createNode = nullptr;
    m->state = CMODEL_LOADED;
  } else {
    ScheduleRead(read);
  }
  ModelCacheInsert(name, model, status);
  return model;
}

HMODEL CreateText(const char* name, const char* path, const MODELCREATEOPTIONS* options, CStatus* status) {
  MDLDATA* tree = new MDLDATA;
  HMODEL model = nullptr;
  if (MDLFileLoad(path, tree, status)) {
    model = ModelCreateFromData(tree, name, options, status);
  } else if (OptionFlags(options) & MODEL_OPT_FALLBACK) {
    model = ModelCreateFallback(name, OptionFlags(options), status);
  }
  delete tree;
  return model;
}

}  // namespace

HMODEL ModelCreateFromData(const MDLDATA* tree, const char* name, const MODELCREATEOPTIONS* options, CStatus* status) {
  BRASK_VALIDATE(status, "status");
  if (!tree->geosets.Count() && !tree->lights.Count() && !tree->attachments.Count() && !tree->cameras.Count() &&
      !tree->particleEmitters2.Count() && !tree->ribbonEmitters.Count())
    status->Add(1,
                "File contains no geosets, lights, sound emitters, attachments, cameras, particle emitters, or ribbon "
                "emitters.\n");
  CModelUnique* unique = NewUnique(ModelTreeIsSimple(tree));
  CModelShared* shared = new CModelShared;
  HMODELSHARED sharedHandle = HandleFromObject<HMODELSHARED>(shared);
  if (!ModelBuildFromTree(unique, shared, tree, OptionFlags(options), name, status)) {
    delete unique;
    HandleRelease(sharedHandle);
    return (OptionFlags(options) & MODEL_OPT_FALLBACK) ? ModelCreateFallback(name, OptionFlags(options), status)
                                                       : nullptr;
  }
  ApplyOptions(unique, options);
  HMODEL model = ModelMakeLoaded(unique, shared);
  HandleRelease(sharedHandle);
  ModelCacheInsert(name, model, status);
  return model;
}

HMODEL ModelCreate(const char* fileName, const MODELCREATEOPTIONS* options, CStatus* status) {
  BRASK_VALIDATE(fileName, "sourcefile");
  // Names come from data (tables, layouts): an empty one names no model.
  if (!fileName[0]) return nullptr;
  status = OrNull(status);
  if (HMODEL hit = ModelCacheLookup(fileName, options)) return hit;
  char path[260];
  SStrCopy(path, fileName, 260);
  uint32_t last = uint32_t(strlen(path)) - 1;
  bool binary = path[last] == 'x' || path[last] == 'X';
  if (!SFileFileExists(path)) {
    path[last] = binary ? 'l' : 'x';
    binary = !binary;
  }
  return binary ? CreateBinary(fileName, path, options, status) : CreateText(fileName, path, options, status);
}

int32_t ModelAllLoaded() { return s_waitList.IsEmpty(); }

void ModelDestroyPendingRead(CModel* model) {
  CModelRead* read = static_cast<CModelRead*>(model->data);
  model->data = nullptr;
  if (!read) return;
  if (read->object->canPromote == 0 && read->object->link.IsLinked()) s_waitList.UnlinkNode(read->object);
  if (read->sliced) {
    --s_asyncPending;
    BRASK_VALIDATE(s_asyncPending >= 0, "s_asyncPending >= 0");
  }
  SFileObject* file = read->object->file;
  AsyncFileReadDestroyObject(read->object);
  if (file) SFileCloseFile(file);
  if (read->ownBuffer) SMemFree(read->ownBuffer, __FILE__, __LINE__, 0);
  delete read;
}

void ModelWaitForRead(CModel* model) {
  CModelRead* read = static_cast<CModelRead*>(model->data);
  // A read still waiting for staging room is given a buffer of its own now. Only such a
  // read's link is ours to look at: a submitted one's is the loader's, which takes it
  // off its queue under its own lock at any moment.
  if (read->object->canPromote == 0 && read->object->link.IsLinked()) {
    s_waitList.UnlinkNode(read->object);
    read->ownBuffer = static_cast<uint8_t*>(SMemAlloc(read->object->size, __FILE__, __LINE__, 0));
    StartRead(read, read->ownBuffer, false);
  }
  AsyncFileReadWait(read->object);
}

void ModelLoadInitialize() {
  AsyncFileReadRegisterPollCallback(ModelAsyncSchedule);
  AsyncFileReadRegisterPendingCallback(ModelAsyncPending);
}
