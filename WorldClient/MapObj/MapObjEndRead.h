// Ending a map object's or a group's file read, as its read completes or it goes.
#pragma once

struct CAsyncObject;
struct SFileObject;

// Ends the read *request (queued or done; a queued one never completes) and closes its
// *file; either may be null. Both are null afterwards.
void MapObjEndRead(CAsyncObject** request, SFileObject** file);
