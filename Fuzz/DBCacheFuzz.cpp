// libFuzzer harness of the record caches. The first input byte picks one of the
// eleven record kinds (its low nibble) and the source (its bit 4): the rest is a
// cache file, loaded, or a server answer, handled (bit 5: an answer of several
// records). Either way the cache is saved, the saved file loaded into a fresh cache
// and saved again: both files must be the same, byte for byte.
#include <fstream>
#include <sstream>
#include <string>

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "DBCacheInstances.h"
#include "FuzzOsFiles.h"

namespace {

const char kFile[] = "fuzz.kdb";
std::string s_path;

void Quiet(const char*, uint32_t) {}

std::string Saved() {
  std::ifstream in(s_path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A finalised store reading the bytes in place, as an answer handler gets it.
void Borrow(CDataStore* store, const uint8_t* data, size_t size) {
  store->m_data = const_cast<uint8_t*>(data);
  store->m_base = 0;
  store->m_alloc = CDataStore::BORROWED;
  store->m_size = uint32_t(size);
  store->m_read = 0;
}

void Unborrow(CDataStore* store) {
  store->m_data = nullptr;
  store->m_alloc = 0;
}

template <class CACHE>
void Run(uint32_t mode, const uint8_t* data, size_t size) {
  const uint32_t tag = DBCacheTag('F', 'U', 'Z', 'Z');
  std::string first;
  {
    if (mode & 0x10) {
      std::ofstream(s_path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    } else {
      std::remove(s_path.c_str());
    }
    CACHE cache(tag, kFile, 0, 0, false, true);
    cache.LoadFile();
    if (!(mode & 0x10)) {
      CDataStore answer;
      Borrow(&answer, data, size);
      cache.HandleResponse(&answer, (mode & 0x20) == 0);
      Unborrow(&answer);
    }
    if (!cache.SaveFile()) return;
    first = Saved();
  }  // the destructor saves once more
  if (Saved() != first) __builtin_trap();
  CACHE again(tag, kFile, 0, 0, false, true);
  again.LoadFile();
  if (!again.SaveFile() || Saved() != first) __builtin_trap();
}

typedef void (*RUNFUNC)(uint32_t, const uint8_t*, size_t);
const RUNFUNC kKinds[] = {
    Run<CreatureStatsCache>, Run<GameObjectStatsCache>, Run<ItemStatsCache>,   Run<NPCTextCache>,
    Run<NameRecordCache>,    Run<GuildStatsCache>,      Run<QuestRecordCache>, Run<PageTextCache>,
    Run<PetNameRecordCache>, Run<PetitionCache>,        Run<ItemTextCache>,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string root = FuzzStartOsFiles("DBCacheFuzz", true);
  std::filesystem::create_directories(root + "/" DBCACHE_FOLDER);
  s_path = root + "/" DBCACHE_FOLDER "/" + kFile;
  ConsoleSetWriteHandler(Quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 16)) return 0;
  kKinds[(data[0] & 0x0F) % (sizeof(kKinds) / sizeof(kKinds[0]))](data[0], data + 1, size - 1);
  return 0;
}
