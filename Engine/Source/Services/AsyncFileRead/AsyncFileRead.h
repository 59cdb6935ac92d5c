// Asynchronous file reads: one loader thread, "AsyncFileLoader", reads queued requests
// into buffers their callers own; each request's post-load callback runs on the main
// thread during the scheduler's poll event, never on the loader.
//
// Threads: every function runs on the main thread; the loader thread touches only a
// request's file, buffer and read count while it reads it. One lock guards the queue,
// the finished list, the free list and the current and waited-for requests; it is never
// held while a callback runs, a file is read or a thread sleeps. The loader holds at
// most one lock at a time: it leaves the reader's lock before entering a request's
// readLock, so a caller may take the reader's lock inside a readLock it shares.
//
// Failures: a request's preconditions (file, buffer, a size above 0, a post-load
// callback) are the caller's to meet and fatal when missing. A read that delivers fewer
// bytes than asked (a failed seek, a short file, a damaged archive) still completes:
// the post-load callback sees bytesRead below size and treats the load as failed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "BTPLList.h"

struct SFileObject;
class CDebugSCritSect;

typedef void (*ASYNCCALLBACK)(void* userArg);
typedef void (*ASYNCPOLLCALLBACK)();
typedef int32_t (*ASYNCPENDINGCALLBACK)();
typedef void (*ASYNCPROGRESSCALLBACK)(float progress, uint32_t userValue);

// One read request. The caller fills file to readLock between allocation and
// submission; the reader owns the link, the two state bytes and bytesRead.
struct CAsyncObject {
  SFileObject* file;
  uint32_t offset;  // from the start of the file
  void* buffer;
  uint32_t size;
  void* userArg;
  ASYNCCALLBACK userPostloadCallback;
  ASYNCCALLBACK userDiscardCallback;  // at shutdown, for a finished read never delivered; may be null
  CDebugSCritSect* readLock;          // held around the seek and the read; may be null
  uint8_t isLoaded;                   // set just before the post-load callback
  uint8_t canPromote;                 // a wait may move it to the head of the queue
  uint32_t bytesRead;                 // what the read delivered
  TSLink<CAsyncObject> link;          // in one of the reader's lists or a client's own
};

typedef TSExplicitList<CAsyncObject, offsetof(CAsyncObject, link)> CAsyncObjectList;

// Registers the completion pass for the poll event of the current context and starts
// the loader thread. Once, from the application's initialise handler.
void AsyncFileReadInitialize();
// Stops the loader after it has read everything still queued, calls the discard
// callback of every finished request not delivered, frees the pooled records and
// unregisters the poll handler. Requests clients still hold are not freed. Fatal when
// a request is still queued or being read (call AsyncFileReadWaitAll first).
void AsyncFileReadDestroy();

// A cleared request (canPromote 1), from the free list when it has one. Never null.
CAsyncObject* AsyncFileReadAllocObject();
// Submits a filled request: at the head of the queue when it is the one being waited
// for, else at the tail.
void AsyncFileReadObject(CAsyncObject* object);
// Blocks until the request's post-load callback has run, delivering other finished
// reads meanwhile. A request with canPromote 0 stays in its owner's list until the
// owner submits it. Fatal when called from inside a wait (a post-load callback).
void AsyncFileReadWait(CAsyncObject* object);
// Blocks until the reader is idle, reporting progress through the progress callback.
void AsyncFileReadWaitAll();
// Cancels and releases a request, waiting for a read in progress; its callbacks never
// run. The caller's buffer is left alone.
void AsyncFileReadDestroyObject(CAsyncObject* object);
// True while a read is in progress or a request is queued or finished undelivered.
bool AsyncFileReadIsBusy();

void AsyncFileReadSetProgressCallback(ASYNCPROGRESSCALLBACK callback, uint32_t userValue);
// Functions run at the end of every completion pass (registered once each).
void AsyncFileReadRegisterPollCallback(ASYNCPOLLCALLBACK callback);
// Functions that tell how many requests their owner holds back (registered once each).
void AsyncFileReadRegisterPendingCallback(ASYNCPENDINGCALLBACK callback);

// The completion pass: delivers at least one finished read when there is one, further
// ones until more than 20 ms have passed, then runs the poll callbacks.
void AsyncFileReadPoll();
