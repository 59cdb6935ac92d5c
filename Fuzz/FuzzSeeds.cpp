// Writes the seeds of the file and text fuzzers, one folder per target below the
// given folder, with the writers the tests build their fixtures with: zip
// archives, ".bz" files, compressed buffers of every method, Unicode texts,
// command lines with response files, the registry file, console scripts and
// settings, client tables of every table type, record-cache files and answers,
// shader files and pixel rectangles.
//
//   FuzzSeeds folder
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DBCacheInstances.h"
#include "DBCacheTestWriter.h"
#include "DBClient.h"
#include "Gx/Test/GxShaderWriter.h"
#include "SComp.h"
#include "SZipTestWriter.h"
#include "TestClientDB.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string s_root;
bool s_ok = true;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

void Seed(const char* target, const std::string& name, const Bytes& bytes) {
  std::string dir = s_root + "/" + target;
  mkdir(dir.c_str(), 0755);
  FILE* f = fopen((dir + "/" + name).c_str(), "wb");
  bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f && fclose(f) != 0) ok = false;
  if (!ok) {
    fprintf(stderr, "FuzzSeeds: cannot write %s/%s\n", dir.c_str(), name.c_str());
    s_ok = false;
  }
}

void ZipSeeds() {
  ztest::ZipWriter zip;
  zip.entries = {ztest::Entry("a.txt", ztest::Sample(3000, 1)), ztest::Entry("Dir/b.bin", ztest::Sample(700, 2), 0),
                 ztest::Entry("empty", {}), ztest::Entry("Dir/Sub/c.txt", Text("small text"), 8, 9)};
  zip.comment = Text("comment");
  Seed("zip", "archive.zip", zip.Build());
  zip.prefix = Bytes(100, 0x5A);
  Seed("zip", "prefixed.zip", zip.Build());
}

// Size, "BZ00", a digest, then the contents as one zlib stream.
Bytes BzFile(const Bytes& contents) {
  uLongf packedSize = compressBound(contents.size());
  Bytes packed(packedSize);
  compress2(packed.data(), &packedSize, contents.data(), contents.size(), 9);
  packed.resize(packedSize);
  Bytes file;
  for (int i = 0; i < 4; ++i) file.push_back(uint8_t(contents.size() >> (8 * i)));
  file.insert(file.end(), {'B', 'Z', '0', '0'});
  file.insert(file.end(), 16, 0x11);
  file.insert(file.end(), packed.begin(), packed.end());
  return file;
}

void CompressedFileSeeds() {
  Seed("bz", "text.bz", BzFile(ztest::Sample(5000, 3)));
  Seed("bz", "empty.bz", BzFile({}));
  Seed("bz", "blocks.bz", BzFile(ztest::Sample(20000, 4)));
}

void CompSeeds() {
  const Bytes text = ztest::Sample(2000, 5);
  for (uint32_t mask : {0x01u, 0x02u, 0x10u, 0x12u, 0x13u, 0x41u, 0x81u}) {
    Bytes packed(text.size());
    uint32_t size = uint32_t(text.size());
    SCompCompress(packed.data(), &size, text.data(), size, mask, 0, 0);
    packed.resize(size);
    char name[32];
    snprintf(name, sizeof(name), "packed-%02x", mask);
    Seed("comp", name, Join({{0}, packed}));
    snprintf(name, sizeof(name), "plain-%02x", mask);
    Seed("comp", name, Join({{1, uint8_t(mask)}, Bytes(text.begin(), text.begin() + 600)}));
  }
  // Stored data whose first byte is no mask: what the fuzzer found against the bound.
  Seed("comp", "stored-unknown-mask", Join({{0, 0x65}, Bytes(64, 'x')}));
}

void TextSeeds() {
  Seed("uni", "mixed",
       Text("plain, \xC3\xA9\xC3\xB6 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \xF8\x88\x80\x80\x80"));
  Seed("uni", "cut", Text("ab\xE2\x82"));
  Seed("cmd", "line",
       Join({Text("game -nosound -width 640 -datadir /x -d y required 5 @r"),
             {0},
             Text("-window -Off -3 @r \"quoted word\"\n")}));
  Seed("cmd", "bare", Text("-width abc -unknown @missing"));
  Seed("reg", "registry",
       Text("Kelvoran:Client:SendErrorLogs=1\nKelvoran:Client:Name=abc\nKelvoran:Data:Blob=QUJDRA==\n"
            "no equals sign\n=empty name\n"));
  Seed("console", "scripts",
       Join({Text("set gxResolution 800x600\nset realmName \"x y\"\nb\ncvarlist\nnew rec\necho\nend\n"),
             {0},
             Text("SET gxWindow \"0\"\nSET fromConfig \"yes\"\nConfig\n"),
             {0},
             Text("run fuzz verbose\ncvar_reset gxWindow\n")}));
  // The fuzzer's find: a value too long for a script line is cut on every start.
  Seed("console", "long-value", Text("set gxResolutseton 800xxWindo" + std::string(100, '\xFF') + "veron\n"));
}

template <class T>
void TableSeed(uint32_t index) {
  dbtest::KdbcWriter table(T::kColumnKinds);
  table.GenericRow(1).GenericRow(2).GenericRow(7);
  Bytes file = table.Build();
  Seed("clientdb", std::to_string(index) + "-" + T::kClassName, Join({{uint8_t(index)}, file}));
}

void TableSeeds() {
  uint32_t index = 0;
#define FUZZ_SEED_TABLE(record, global) TableSeed<record>(index++);
  CLIENTDB_LOADED_TABLES(FUZZ_SEED_TABLE)
#undef FUZZ_SEED_TABLE
}

// A serialised record of texts and numbers; each kind reads what it needs of it.
Bytes GenericRecord() {
  TestBytes b;
  b.Str("Name").Str("Second").Str("").Str("Fourth").Str("x");
  for (uint32_t i = 0; i < 40; ++i) b.U32(i * 3 + 1);
  return b.Bytes();
}

// guidKeys: the cache is keyed by 64-bit GUIDs, which the file writer does not write.
template <class CACHE>
void CacheSeeds(uint32_t kind, bool guidKeys = false) {
  using T = typename CACHE::Record;
  const Bytes record = GenericRecord();
  const std::string name = std::to_string(kind);
  Seed("dbcache", name + "-answer", Join({{uint8_t(kind)}, TestBytes().U32(5).Raw(record).Bytes()}));
  Seed("dbcache", name + "-answers",
       Join({{uint8_t(kind | 0x20)}, TestBytes().U8(2).U32(5).Raw(record).U32(0x80000009u).Bytes()}));
  if (guidKeys) return;
  TestCacheFile file(DBCacheTag('F', 'U', 'Z', 'Z'), DBCACHE_BUILD, T::RECORD_SIZE, T::VERSION);
  file.Record(5, record).Record(6, record).End();
  Seed("dbcache", name + "-file", Join({{uint8_t(kind | 0x10)}, file.Bytes()}));
}

void CacheKindSeeds() {
  CacheSeeds<CreatureStatsCache>(0);
  CacheSeeds<GameObjectStatsCache>(1);
  CacheSeeds<ItemStatsCache>(2);
  CacheSeeds<NPCTextCache>(3);
  CacheSeeds<NameRecordCache>(4, true);
  CacheSeeds<GuildStatsCache>(5);
  CacheSeeds<QuestRecordCache>(6);
  CacheSeeds<PageTextCache>(7);
  CacheSeeds<PetNameRecordCache>(8);
  CacheSeeds<PetitionCache>(9);
  CacheSeeds<ItemTextCache>(10);
}

void GxSeeds() {
  ShaderWriter::Permutation p{{{"color", 0, 0}, {"world", 1, 2}}, {{"light", 5, 1}}, "!!ARBfp1.0\nEND\n"};
  ShaderWriter::Permutation q{{}, {{"bones", 0, 2}}, "code"};
  // Pixel shaders are read for target 10, vertex shaders for target 2 (the harness's).
  Seed("gx", "pixel-one", Join({{0}, ShaderWriter::File("SPXG", 12, 10, {p})}));
  Seed("gx", "vertex-one", Join({{1}, ShaderWriter::File("SVXG", 6, 2, {q})}));
  Seed("gx", "pixel-four", Join({{2}, ShaderWriter::File("SPXG", 12, 10, {p, q, p, q})}));
  Seed("gx", "vertex-four", Join({{3}, ShaderWriter::File("SVXG", 6, 2, {q, p, q, p})}));
  for (uint8_t format = 0; format < 10; ++format)
    Seed("gx", "pixels-" + std::to_string(format),
         Join({{4, 13, 9, 3, format, 0x00, 0x01, 0x00, 0x00, 0x0A}, ztest::Sample(512, format)}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: FuzzSeeds folder\n");
    return 2;
  }
  s_root = argv[1];
  mkdir(s_root.c_str(), 0755);
  ZipSeeds();
  CompressedFileSeeds();
  CompSeeds();
  TextSeeds();
  TableSeeds();
  CacheKindSeeds();
  GxSeeds();
  return s_ok ? 0 : 1;
}
