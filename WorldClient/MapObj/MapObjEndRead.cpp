/*
 * Destroys the read request before closing its file, and nulls both so a repeated call does
 * nothing.
 */
#include "MapObjEndRead.h"

#include "SFile.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"

void MapObjEndRead(CAsyncObject** request, SFileObject** file) {
  if (*request) {
    AsyncFileReadDestroyObject(*request);
    *request = nullptr;
  }
  if (*file) {
    SFileCloseFile(*file);
    *file = nullptr;
  }
}
