// Asynchronous reads: the queue, the file system's read thread and the overlapped
// records' events.
#include "SFile.h"

#include <cstdio>

#include "BTPLList.h"
#include "Linux/SFileInternal.h"
#include "SErr.h"
#include "SThread.h"

namespace Brask {
namespace SFileSystem {
namespace {

struct ASYNCREAD : TSLinkedNode<ASYNCREAD> {
  SFileObject* file = nullptr;
  void* buffer = nullptr;
  uint32_t bytes = 0;
  SFILEOVERLAPPED* overlapped = nullptr;
};

#define SFILE_READ_THREAD_WAIT_MS 5000u

// The queue lock guards the queue, the stop flag and the started flag; it is held
// only while records are added or taken.
// Never destroyed: a read thread still running when the process exits (the program
// did not stop it) would otherwise block exit inside the event's teardown or use the
// queue after its destructor ran.
CCritSect& s_queueLock = *new CCritSect;
SEvent& s_queueEvent = *new SEvent(0, 0);
TSList<ASYNCREAD>& s_queue = *new TSList<ASYNCREAD>;
SThread& s_thread = *new SThread;
bool s_started = false;
bool s_stop = false;

void Execute(ASYNCREAD* record) {
  SFileObject* file = record->file;
  BRASK_VALIDATE(IsOpenFile(file), "ptr->fileptr is open");
  file->m_lock.Enter();
  BRASK_VALIDATE(file->m_asyncCount == 1, "ptr->fileptr->m_asyncCount == 1");
  uint32_t got = 0;
  ReadAt(file, record->buffer, record->bytes, record->overlapped->m_offset, &got);
  file->m_asyncCount = 0;
  // Both are read before the event: once it is signalled the caller may close the
  // file and destroy the record.
  bool close = file->m_closeAfterAsync != 0;
  SEvent* event = record->overlapped->m_event;
  file->m_lock.Leave();
  // A loaded file is the thread's own: it is closed before the waiter wakes.
  if (close) SFileCloseFile(file);
  if (event) event->Set();
}

uint32_t ReadThread(void*) {
  for (;;) {
    s_queueEvent.Wait(SYNC_INFINITE);
    s_queueLock.Enter();
    // Reads queued before a stop are still carried out: their callers wait for them.
    while (ASYNCREAD* record = s_queue.Head()) {
      s_queue.UnlinkNode(record);
      s_queueLock.Leave();
      Execute(record);
      delete record;
      s_queueLock.Enter();
    }
    bool stop = s_stop;
    s_stop = false;
    s_queueLock.Leave();
    if (stop) return 0;
  }
}

}  // namespace

void QueueRead(SFileObject* file, void* buffer, uint32_t bytes, SFILEOVERLAPPED* overlapped) {
  file->m_lock.Enter();
  uint32_t pending = file->m_asyncCount;
  file->m_asyncCount = 1;
  file->m_lock.Leave();
  BRASK_VALIDATE(!pending, "!fileptr->m_asyncCount");
  ASYNCREAD* record = new ASYNCREAD();
  record->file = file;
  record->buffer = buffer;
  record->bytes = bytes;
  record->overlapped = overlapped;
  s_queueLock.Enter();
  if (!s_started) s_started = SThread::Create(ReadThread, nullptr, &s_thread, nullptr);
  bool queued = s_started;
  if (queued) {
    s_queue.LinkNode(record, BTPL_LINK_BEFORE, nullptr);
    s_queueEvent.Set();
  }
  s_queueLock.Leave();
  if (!queued) {
    // No thread to be had: the read is carried out now, its event signalled all the same.
    Execute(record);
    delete record;
  }
}

}  // namespace SFileSystem
}  // namespace Brask

using namespace Brask::SFileSystem;

void SFileCreateOverlapped(SFILEOVERLAPPED* overlapped) {
  BRASK_VALIDATE(overlapped, "overlapped");
  overlapped->m_event = new SEvent(1, 0);
}

void SFileDestroyOverlapped(SFILEOVERLAPPED* overlapped) {
  BRASK_VALIDATE(overlapped, "overlapped");
  delete overlapped->m_event;
  overlapped->m_event = nullptr;
}

void SFileResetOverlapped(SFILEOVERLAPPED* overlapped) {
  BRASK_VALIDATE(overlapped && overlapped->m_event, "overlapped");
  overlapped->m_event->Reset();
}

void SFileWaitOverlapped(SFILEOVERLAPPED* overlapped) {
  BRASK_VALIDATE(overlapped && overlapped->m_event, "overlapped");
  overlapped->m_event->Wait(SYNC_INFINITE);
}

int32_t SFileIsOverlappedComplete(SFILEOVERLAPPED* overlapped) {
  BRASK_VALIDATE(overlapped && overlapped->m_event, "overlapped");
  return overlapped->m_event->Wait(0) == SYNC_WAIT_OBJECT_0 ? 1 : 0;
}

void SFileShutdown() {
  s_queueLock.Enter();
  bool started = s_started;
  if (started) {
    s_stop = true;
    s_queueEvent.Set();
  }
  s_queueLock.Leave();
  if (started) {
    if (s_thread.Wait(SFILE_READ_THREAD_WAIT_MS) == SYNC_WAIT_OBJECT_0) {
      s_queueLock.Enter();
      s_started = false;
      s_queueLock.Leave();
    } else {
      fputs("SFile read thread did not exit", stderr);
    }
  }
  ClearFileMap();
}
