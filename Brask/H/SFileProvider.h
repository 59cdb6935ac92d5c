// A pluggable source of files: one provider may be registered to open files in
// place of the disk.
#pragma once

#include <cstdio>

class KelFileSystemProvider;

// What a provider's open returns: the record begins with the provider that made it,
// which also closes it.
struct KELPROVIDERFILE {
  KelFileSystemProvider* m_provider;
};

class KelFileSystemProvider {
public:
  // The file at path, or null when it cannot be opened.
  virtual KELPROVIDERFILE* Open(const char* path) = 0;
  // Closes and frees a file this provider opened.
  virtual void Close(KELPROVIDERFILE* file) = 0;

protected:
  ~KelFileSystemProvider() = default;
};

// Files of the disk through the C library.
class TestFileSystemProvider final : public KelFileSystemProvider {
public:
  struct FILERECORD : KELPROVIDERFILE {
    FILE* m_stream;  // opened "rb"
  };

  KELPROVIDERFILE* Open(const char* path) override;
  void Close(KELPROVIDERFILE* file) override;
};

// The program's one test provider (registered by nobody by default).
extern TestFileSystemProvider g_testFileSystemProvider;

// Fills the provider slot; a slot already filled is fatal.
void SFileRegisterProvider(KelFileSystemProvider& provider);
// Empties the slot; a slot holding another provider is fatal.
void SFileUnregisterProvider(KelFileSystemProvider& provider);
// Opens path through the registered provider; null when none is registered or it
// cannot open the file. Close the result with file->m_provider->Close(file).
KELPROVIDERFILE* SFileProviderOpen(const char* path);
