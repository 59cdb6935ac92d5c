#include "SFileProvider.h"

#include "SErr.h"
#include "SMem.h"

namespace {

KelFileSystemProvider* m_providerList = nullptr;

}  // namespace

TestFileSystemProvider g_testFileSystemProvider;

KELPROVIDERFILE* TestFileSystemProvider::Open(const char* path) {
  BRASK_VALIDATE(path, "path");
  FILE* stream = fopen(path, "rb");
  if (!stream) return nullptr;
  FILERECORD* record = static_cast<FILERECORD*>(SMemAlloc(sizeof(FILERECORD), __FILE__, __LINE__));
  record->m_provider = this;
  record->m_stream = stream;
  return record;
}

void TestFileSystemProvider::Close(KELPROVIDERFILE* file) {
  BRASK_VALIDATE(file, "file");
  FILERECORD* record = static_cast<FILERECORD*>(file);
  fclose(record->m_stream);
  SMemFree(record, __FILE__, __LINE__);
}

void SFileRegisterProvider(KelFileSystemProvider& provider) {
  BRASK_VALIDATE(m_providerList == nullptr, "m_providerList == __null");
  m_providerList = &provider;
}

void SFileUnregisterProvider(KelFileSystemProvider& provider) {
  BRASK_VALIDATE(m_providerList == &provider, "m_providerList == &provider");
  m_providerList = nullptr;
}

KELPROVIDERFILE* SFileProviderOpen(const char* path) { return m_providerList ? m_providerList->Open(path) : nullptr; }
