// Opening VEK archives and reading their files, intact and damaged.
#include <cstring>

#include "SComp.h"
#include "SFile2TestUtil.h"
#include "SOption.h"

namespace {

// Writes archives with the test writer, opens them through the public calls and compares what
// comes back. The intact cases run every storage form through whole loads, odd-sized pieces and
// seeks. The damaged ones patch a good image, enciphering a changed table again so that only the
// intended field is wrong, and expect that one open or read to fail while a sound neighbour still
// loads. Option 9 outlives a test, so those that set it put it back to 0.
class ArchiveRead : public ArchiveTest {};

// The mask names the methods for VEK_FLAG_COMPRESS and is 0 elsewhere; VEK_FLAG_IMPLODE is a
// method by itself. Text is false where the data should not shrink, as in the incompressible zlib
// case.
struct METHODCASE {
  const char* label;
  uint32_t flags;
  uint32_t mask;
  uint32_t size;
  bool text;
};

// Every storage form the reader knows, alone and combined.
const METHODCASE kMethods[] = {
    {"plain sectored", 0, 0, 10000, false},
    {"empty", 0, 0, 0, false},
    {"plain single unit", VEK_FLAG_SINGLE_UNIT, 0, 5000, false},
    {"zlib", VEK_FLAG_COMPRESS, SCOMP_ZLIB, 20000, true},
    {"bzip2", VEK_FLAG_COMPRESS, SCOMP_BZIP2, 9000, true},
    {"huffman+zlib", VEK_FLAG_COMPRESS, SCOMP_HUFFMAN | SCOMP_ZLIB, 9000, true},
    {"huffman+bzip2", VEK_FLAG_COMPRESS, SCOMP_HUFFMAN | SCOMP_BZIP2, 9000, true},
    {"zlib incompressible", VEK_FLAG_COMPRESS, SCOMP_ZLIB, 9000, false},
    {"multi implode", VEK_FLAG_COMPRESS, SCOMP_IMPLODE, 9000, true},
    {"imploded", VEK_FLAG_IMPLODE, 0, 9001, true},
    {"zlib single unit", VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT, SCOMP_ZLIB, 30000, true},
    {"imploded single unit", VEK_FLAG_IMPLODE | VEK_FLAG_SINGLE_UNIT, 0, 3000, true},
    {"enciphered plain", VEK_FLAG_ENCRYPTED, 0, 10003, false},
    {"enciphered zlib", VEK_FLAG_ENCRYPTED | VEK_FLAG_COMPRESS, SCOMP_ZLIB, 10003, true},
    {"position keyed zlib", VEK_FLAG_ENCRYPTED | VEK_FLAG_FIX_KEY | VEK_FLAG_COMPRESS, SCOMP_ZLIB, 9999, true},
    {"position keyed single", VEK_FLAG_ENCRYPTED | VEK_FLAG_FIX_KEY | VEK_FLAG_SINGLE_UNIT, 0, 777, false},
    {"enciphered imploded single", VEK_FLAG_ENCRYPTED | VEK_FLAG_IMPLODE | VEK_FLAG_SINGLE_UNIT, 0, 2003, true},
};

TEST_F(ArchiveRead, EveryStorageFormReadsBackWholeAndInPieces) {
  uint32_t one = 1;
  // With checking on, a wrong byte also fails the read itself and not just the comparison.
  SOptionSetValue(9, &one, 4);
  std::vector<VekWriterFile> files;
  for (const METHODCASE& c : kMethods) {
    VekWriterFile f = File(std::string("Data\\") + c.label + ".bin", Pattern(c.size, c.size, c.text), c.flags);
    f.compMask = c.mask;
    files.push_back(f);
  }
  // Behind a prefix, so that positions are moved by the header offset.
  VekWriterOptions options;
  // 1536 is 3 * 512, a place where the header search looks.
  options.headerOffset = 1536;
  HSARCHIVE archive = Open(Write("methods.VEK", files, options), 0, 0);
  ASSERT_NE(archive, nullptr);
  for (const VekWriterFile& f : files) {
    SCOPED_TRACE(f.name);
    std::vector<uint8_t> data;
    ASSERT_TRUE(Load(archive, f.name, &data));
    EXPECT_EQ(data, f.data);
    // Odd-sized pieces exercise the read-ahead, the sector cache and direct reads.
    HSFILE file = nullptr;
    ASSERT_EQ(SFileArcOpenFileEx(archive, f.name.c_str(), 0, &file), 1);
    EXPECT_EQ(SFileArcGetFileSize(file, nullptr), f.data.size());
    // The CRC-32 of no bytes is 0, so only files with contents can be expected to have a nonzero
    // one.
    EXPECT_NE(SFileArcGetFileCrc(file), f.data.empty() ? 1u : 0u);
    std::vector<uint8_t> pieces;
    // The steps run 1, 10, 37, 118, 361, 1090, 3277, 9838 and so on, so reads begin and end at
    // uneven places, and the later ones span whole sectors. An empty file skips the loop.
    for (uint32_t step = 1; pieces.size() < f.data.size(); step = step * 3 + 7) {
      // The last piece is cut to what is left, because a read past the end returns false even
      // though it delivers bytes.
      uint32_t want = std::min<uint32_t>(step, uint32_t(f.data.size() - pieces.size()));
      std::vector<uint8_t> buffer(want);
      uint32_t got = 0;
      ASSERT_TRUE(SFileArcReadFile(file, buffer.data(), want, &got, nullptr));
      pieces.insert(pieces.end(), buffer.begin(), buffer.begin() + got);
    }
    EXPECT_EQ(pieces, f.data);
    SFileArcCloseFile(file);
  }
  uint32_t zero = 0;
  SOptionSetValue(9, &zero, 4);
}

TEST_F(ArchiveRead, ReadsAcrossSectorsSeeksAndStopsAtTheEnd) {
  std::vector<uint8_t> data = Pattern(9000, 3);
  HSARCHIVE archive = Open(Write("seek.VEK", {File("a.bin", data, VEK_FLAG_COMPRESS)}));
  ASSERT_NE(archive, nullptr);
  HSFILE file = nullptr;
  ASSERT_EQ(SFileArcOpenFileEx(archive, "a.bin", 0, &file), 1);
  uint8_t buffer[16];
  uint32_t got = 0;
  // Four bytes before a sector boundary, so the read of 10 ends at 4102 and needs two sectors.
  EXPECT_EQ(SFileArcSetFilePointer(file, 4096 - 4, nullptr, 0), 4092u);
  ASSERT_TRUE(SFileArcReadFile(file, buffer, 10, &got, nullptr));
  EXPECT_EQ(memcmp(buffer, data.data() + 4092, 10), 0);
  // Origin 1 counts from the current place, and a target before the start stops at 0; origin 2
  // counts from the end, so -8 gives 9000 - 8 = 8992.
  EXPECT_EQ(SFileArcSetFilePointer(file, -100000, nullptr, 1), 0u);
  EXPECT_EQ(SFileArcSetFilePointer(file, -8, nullptr, 2), 8992u);
  int32_t high = 1;
  // A high half of 1 asks for a place 4 GiB into the file. The seek fails and the pointer stays at
  // 8992, as the 8 bytes left below confirm.
  EXPECT_EQ(SFileArcSetFilePointer(file, 0, &high, 0), 0xFFFFFFFFu);
  // Reading nothing succeeds, unlike the read of one byte at the end further down.
  EXPECT_TRUE(SFileArcReadFile(file, buffer, 0, &got, nullptr));
  EXPECT_FALSE(SFileArcReadFile(file, buffer, 16, &got, nullptr));  // 8 left
  EXPECT_EQ(got, 8u);
  EXPECT_EQ(memcmp(buffer, data.data() + 8992, 8), 0);
  EXPECT_FALSE(SFileArcReadFile(file, buffer, 1, &got, nullptr));
  EXPECT_EQ(got, 0u);
  // The offset in the overlapped record is used in place of the file pointer, which stands at the
  // end by now.
  SFILEOVERLAPPED overlapped = {100, nullptr};
  ASSERT_TRUE(SFileArcReadFile(file, buffer, 4, &got, &overlapped));
  EXPECT_EQ(memcmp(buffer, data.data() + 100, 4), 0);
  EXPECT_EQ(SFileArcCloseFile(file), 1);
  // A closed handle is recognised and refused, so a second close and a size query fail cleanly.
  EXPECT_EQ(SFileArcCloseFile(file), 0);  // not open any more
  EXPECT_EQ(SFileArcGetFileSize(file, nullptr), 0xFFFFFFFFu);
}

TEST_F(ArchiveRead, HeaderSearchStepsAndLimits) {
  std::vector<VekWriterFile> files = {File("x", Bytes("x"))};
  // The plain search finds a header at 1536 but not at 700, which is no multiple of 512. The
  // aligned search misses 1536 and finds 8192, and the last flag accepts offset 0 alone.
  struct {
    uint32_t offset;
    uint32_t flags;
    bool found;
  } cases[] = {{0, 0, true},
               {1536, 0, true},
               {1536, SFILE_OPEN_ALIGNED, false},
               {8192, SFILE_OPEN_ALIGNED, true},
               {512, SFILE_OPEN_HEADER_AT_0, false},
               {700, 0, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.offset);
    VekWriterOptions options;
    options.headerOffset = c.offset;
    std::string path = Write("search.VEK", files, options);
    HSARCHIVE archive = Open(path, 0, c.flags);
    EXPECT_EQ(archive != nullptr, c.found);
    if (archive) {
      std::vector<uint8_t> data;
      EXPECT_TRUE(Load(archive, "x", &data));
      EXPECT_EQ(data, Bytes("x"));
    }
    TearDown();
  }
  // 32 header bytes ending exactly at the end of the file, needing a new window: not found.
  std::vector<uint8_t> image(4096 + 32, 0);
  VEKHEADER h = {VEK_MAGIC, 32, 32, 0, 3, 32, 32, 0, 0};
  memcpy(image.data() + 4096, &h, 32);
  EXPECT_EQ(Open(Save("tail.VEK", image)), nullptr);
  // One byte more, 4129 in all, and the same header is found.
  image.push_back(0);
  EXPECT_NE(Open(Save("tail.VEK", image)), nullptr);
}

// Damaged archives: each open must fail (never crash).
TEST_F(ArchiveRead, DamagedTablesFailTheOpen) {
  std::vector<VekWriterFile> files = {File("a", Pattern(3000, 1)), File("b", Pattern(100, 2))};
  VekWriterLayout layout;
  std::vector<uint8_t> good;
  ASSERT_TRUE(VekWriteArchive(VekWriterOptions(), files, &good, nullptr, &layout));
  auto header = [](std::vector<uint8_t>* image) { return reinterpret_cast<VEKHEADER*>(image->data()); };
  // The cipher chains its words, so one entry cannot be patched in place: the whole table is
  // deciphered, changed and enciphered again. An entry takes 16 bytes, with the block index in its
  // last 4.
  auto patchHash = [&](std::vector<uint8_t>* image, uint32_t slot, uint32_t block) {
    uint8_t* table = image->data() + layout.hashTableOffset;
    VekDecipher(table, layout.hashEntries * 4, VekHashTableKey());
    memcpy(table + slot * 16 + 12, &block, 4);
    VekEncipher(table, layout.hashEntries * 4, VekHashTableKey());
  };
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back(good);
  bad.back().resize(layout.blockTableOffset + 10);  // block table cut short
  bad.push_back(good);
  // Only 8 bytes of the table are left inside the file.
  header(&bad.back())->hashTableOffset = uint32_t(good.size()) - 8;  // hash table runs past the end
  bad.push_back(good);
  header(&bad.back())->hashTableOffset = 0xFFFFFF00u;  // far beyond the file
  // The sector size is 512 << shift, with 11 (1 MiB) the largest allowed. 12 gives 2 MiB, 23 gives
  // 2^32, which wraps to 0 in 32 bits, and 40 is more than a 32-bit shift can take.
  for (uint16_t shift : {12, 23, 40}) {
    bad.push_back(good);
    header(&bad.back())->sectorShift = shift;  // sector size outside 512 bytes .. 1 MiB
  }
  bad.push_back(good);
  // Valid indexes end at blockEntries - 1, so this is the first one outside.
  patchHash(&bad.back(), layout.slotOfFile[0], layout.blockEntries);  // block index at the table's end
  bad.push_back(good);
  header(&bad.back())->hashTableEntries = 65537;  // no acceptable header
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Open(Save("bad.VEK", bad[i])), nullptr);
  }
  // The untouched image opens, so the failures above come from the damage and not from the way the
  // images are made.
  EXPECT_NE(Open(Save("good.VEK", good)), nullptr);
}

// Damaged file data: the read fails with an error, the program goes on.
TEST_F(ArchiveRead, DamagedSectorsFailTheRead) {
  std::vector<uint8_t> text = Pattern(9000, 5, true);
  std::vector<VekWriterFile> files = {File("z", text, VEK_FLAG_COMPRESS), File("i", text, VEK_FLAG_IMPLODE),
                                      File("u", text, VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT), File("p", text)};
  VekWriterLayout layout;
  std::vector<uint8_t> good;
  ASSERT_TRUE(VekWriteArchive(VekWriterOptions(), files, &good, nullptr, &layout));
  // Deciphers a copy of the table, so the image itself stays enciphered and usable.
  auto block = [&](uint32_t file) {
    VEKBLOCKENTRY b;
    std::vector<uint8_t> table(good.begin() + layout.blockTableOffset, good.end());
    VekDecipher(table.data(), layout.blockEntries * 4, VekBlockTableKey());
    memcpy(&b, table.data() + 16 * layout.blockOfFile[file], 16);
    return b;
  };
  // With 4096-byte sectors, 9000 bytes make three sectors and a table of four offsets, 16 bytes
  // long. The entry at 4 ends the first sector and starts the second; the one at 8 ends the
  // second, and 12 there lies before the data even begins.
  struct DAMAGE {
    const char* name;
    uint32_t file;
    uint32_t at;  // from the file's data
    uint32_t value;
  } damage[] = {
      {"z", 0, 4, 0xFFFFFF00u},  // sector offset beyond the stored size
      {"z", 0, 8, 12},           // offsets that fall
      {"z", 0, 12, 0},           // zlib data garbled (the second sector's first word)
      {"i", 1, 0, 0x01000000u},  // implode sector table: first sector 1 byte shorter... garbled
      {"u", 2, 4, 0xA5A5A5A5u},  // single unit garbled
  };
  for (const DAMAGE& d : damage) {
    SCOPED_TRACE(d.name);
    std::vector<uint8_t> image = good;
    VEKBLOCKENTRY b = block(d.file);
    uint32_t at = b.position + d.at;
    // The 12 only marks this case: the real place is the start of the second sector, read from the
    // table's second entry, because it depends on how well the first sector was compressed.
    if (d.at == 12 && d.file == 0) {
      uint32_t second;
      memcpy(&second, image.data() + b.position + 4, 4);
      at = b.position + second;
    }
    if (d.file == 1) {  // cut the first implode sector's stored length by moving its end down by 2
      uint32_t end;
      memcpy(&end, image.data() + b.position + 4, 4);
      // The first sector loses its last 2 stored bytes and the second starts 2 bytes early, while
      // the offsets still rise and stay within the stored size.
      uint32_t value = end - 2;
      memcpy(image.data() + b.position + 4, &value, 4);
    } else {
      memcpy(image.data() + at, &d.value, 4);
    }
    HSARCHIVE archive = Open(Save("damaged.VEK", image));
    // The archive's own tables are intact, so it must open; the damage may only show when the file
    // is loaded.
    ASSERT_NE(archive, nullptr);
    std::vector<uint8_t> data;
    EXPECT_FALSE(Load(archive, d.name, &data));
    EXPECT_TRUE(Load(archive, "p", &data));  // the rest of the archive still reads
    TearDown();
  }
}

// The block entry of file n of an image, deciphered for reading or patching.
class BlockTable {
public:
  // Deciphers in place, so the image is not a valid archive until the destructor has run. The
  // image must not be resized meanwhile, as the table pointer goes into its buffer, and the layout
  // must outlive this object.
  BlockTable(std::vector<uint8_t>* image, const VekWriterLayout& layout)
      : m_table(image->data() + layout.blockTableOffset), m_entries(layout.blockEntries), m_layout(layout) {
    VekDecipher(m_table, m_entries * 4, VekBlockTableKey());
  }
  ~BlockTable() { VekEncipher(m_table, m_entries * 4, VekBlockTableKey()); }
  // The writer's files and the blocks need not be in the same order, so the layout maps one to the
  // other. The pointer is good only while this object lives.
  VEKBLOCKENTRY* Of(uint32_t file) {
    return reinterpret_cast<VEKBLOCKENTRY*>(m_table + 16 * m_layout.blockOfFile[file]);
  }

private:
  uint8_t* m_table;
  uint32_t m_entries;
  const VekWriterLayout& m_layout;
};

// A file whose claimed size its stored data cannot make does not open, and says so
// naming the file and the archive; nothing is allocated for the claim. A claim at the
// limit still opens (its data is then found damaged by the read).
TEST_F(ArchiveRead, FileWithImpossibleSizeDoesNotOpen) {
  std::vector<uint8_t> text = Pattern(5000, 7, true);
  std::vector<VekWriterFile> files = {
      File("plain", text, VEK_FLAG_SINGLE_UNIT),
      File("packed", text, VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT),
      File("p", text),
      File("sectored", text),
      File("zsectored", text, VEK_FLAG_COMPRESS),
      File("bzpacked", std::vector<uint8_t>(100000, 0), VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT),
      File("imploded", text, VEK_FLAG_IMPLODE | VEK_FLAG_SINGLE_UNIT),
      File("ciphered", text, VEK_FLAG_ENCRYPTED | VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT),
  };
  files[5].compMask = SCOMP_BZIP2;
  VekWriterLayout layout;
  std::vector<uint8_t> good;
  ASSERT_TRUE(VekWriteArchive(VekWriterOptions(), files, &good, nullptr, &layout));
  std::vector<uint32_t> stored;
  {
    // A copy is enough, as only the stored sizes are read.
    std::vector<uint8_t> copy = good;
    BlockTable blocks(&copy, layout);
    for (uint32_t i = 0; i < files.size(); ++i) stored.push_back(blocks.Of(i)->storedSize);
  }
  // The bounds of the methods: zlib past its mask byte, bzip2 by 20-byte blocks, implode.
  auto zlibBound = [&](uint32_t file) { return 1032u * (stored[file] - 1) + 258u; };
  // The first run-length step of bzip2 packs up to 259 equal bytes into 5, so a 900000-byte block
  // makes at most 180000 * 259 = 46620000 bytes. 41 stored bytes count as 40 / 20 + 1 = 3 blocks.
  const uint32_t bzip2Bound = ((stored[5] - 1) / 20 + 1) * (900000 / 5 * 259);
  // At best each stored bit yields a copy of 518 bytes, so 100 stored bytes allow 414400. No mask
  // byte is taken off, because the implode flag has none.
  const uint32_t explodeBound = 518u * 8u * stored[6];
  // Plain files fail at 5001, one byte more than they store. The packed units are tried exactly at
  // their bound and one above it, which pins the limit from both sides. The two stored-size claims
  // reach past the end of the archive.
  struct CLAIM {
    uint32_t file;
    uint32_t field;  // 1 stored size, 2 file size
    uint32_t value;
    bool opens;
  } claims[] = {
      {0, 2, 0xD0000000u, false},
      {0, 2, 5001u, false},
      {1, 2, 0xD0000000u, false},
      {1, 2, zlibBound(1), true},
      {1, 2, zlibBound(1) + 1, false},
      {3, 2, 0xD0000000u, false},
      {3, 2, 5001u, false},
      {4, 2, 0xD0000000u, false},
      {5, 2, bzip2Bound, true},
      {5, 2, bzip2Bound + 1, false},
      {6, 2, explodeBound, true},
      {6, 2, explodeBound + 1, false},
      {7, 2, zlibBound(7), true},
      {7, 2, zlibBound(7) + 1, false},
      {3, 1, 0xFFFFF000u, false},
      {4, 1, uint32_t(good.size()), false},
  };
  for (const CLAIM& c : claims) {
    SCOPED_TRACE(testing::Message() << files[c.file].name << " field " << c.field << " " << c.value);
    std::vector<uint8_t> image = good;
    {
      // The inner scope matters: the table is enciphered again when blocks goes away, before the
      // image is saved.
      BlockTable blocks(&image, layout);
      (c.field == 1 ? blocks.Of(c.file)->storedSize : blocks.Of(c.file)->fileSize) = c.value;
    }
    std::string path = Save("huge.VEK", image);
    HSARCHIVE archive = Open(path);
    ASSERT_NE(archive, nullptr);
    // The reason is printed to stderr, so the output is captured around the open and searched for
    // the quoted file name and the archive path.
    testing::internal::CaptureStderr();
    HSFILE file = nullptr;
    EXPECT_EQ(SFileArcOpenFileEx(archive, files[c.file].name.c_str(), 0, &file), c.opens ? 1 : 0);
    std::string message = testing::internal::GetCapturedStderr();
    if (file) SFileArcCloseFile(file);
    std::vector<uint8_t> data;
    if (!c.opens) {
      EXPECT_NE(message.find("\"" + files[c.file].name + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(path), std::string::npos) << message;
      // The load fails for the same reason and prints again; this capture only keeps the text out
      // of the test output.
      testing::internal::CaptureStderr();
      EXPECT_FALSE(Load(archive, files[c.file].name, &data));
      testing::internal::GetCapturedStderr();
    }
    EXPECT_TRUE(Load(archive, "p", &data));  // the rest of the archive still reads
    TearDown();
  }
}

// Valid files at the edges of what may be claimed open and read back byte for byte:
// the most compressible data each compressor makes (zeros), in units and in the
// largest sectors, empty files of every form, and files stored plain.
TEST_F(ArchiveRead, ClaimsAtTheEdgeStillRead) {
  // 8 MiB of zeros, which shrink about as far as a compressor can go and so bring the claimed size
  // close to the bounds checked at open.
  const std::vector<uint8_t> zeros(8u << 20, 0);
  const std::vector<uint8_t> few(zeros.begin(), zeros.begin() + 300000);
  struct EDGE {
    const char* name;
    const std::vector<uint8_t>* data;
    uint32_t flags;
    uint32_t mask;
  } edges[] = {
      {"zlib unit", &zeros, VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT, SCOMP_ZLIB},
      {"bzip2 unit", &zeros, VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT, SCOMP_BZIP2},
      {"huffman unit", &few, VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT, SCOMP_HUFFMAN},
      {"huffman zlib bzip2 unit", &zeros, VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT,
       SCOMP_HUFFMAN | SCOMP_ZLIB | SCOMP_BZIP2},
      {"ciphered zlib unit", &few, VEK_FLAG_ENCRYPTED | VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT, SCOMP_ZLIB},
      {"zlib sectors", &zeros, VEK_FLAG_COMPRESS, SCOMP_ZLIB},
      {"huffman sectors", &few, VEK_FLAG_COMPRESS, SCOMP_HUFFMAN},
      {"plain sectors", &few, 0, 0},
      {"plain unit", &few, VEK_FLAG_SINGLE_UNIT, 0},
  };
  const std::vector<uint8_t> empty;
  std::vector<VekWriterFile> files;
  for (const EDGE& e : edges) {
    files.push_back(File(e.name, *e.data, e.flags));
    files.back().compMask = e.mask;
  }
  // An empty file must pass the size checks in each form, as there is nothing to expand and
  // perhaps nothing stored.
  for (uint32_t flags : {0u, VEK_FLAG_SINGLE_UNIT, VEK_FLAG_COMPRESS, VEK_FLAG_COMPRESS | VEK_FLAG_SINGLE_UNIT})
    files.push_back(File("empty " + std::to_string(flags), empty, flags));
  VekWriterOptions options;
  // 512 << 11 is 1 MiB, so the sectored zeros fill exactly 8 sectors.
  options.sectorShift = 11;  // 1 MiB sectors: the largest
  HSARCHIVE archive = Open(Write("edges.VEK", files, options));
  ASSERT_NE(archive, nullptr);
  for (const VekWriterFile& f : files) {
    SCOPED_TRACE(f.name);
    std::vector<uint8_t> data;
    ASSERT_TRUE(Load(archive, f.name, &data));
    EXPECT_TRUE(data == f.data);
  }
}

TEST_F(ArchiveRead, CrcMismatchFailsTheReadWhenChecking) {
  std::vector<uint8_t> data = Pattern(5000, 9);
  VekWriterLayout layout;
  std::vector<uint8_t> image;
  std::vector<VekWriterFile> files = {File("plain", data), File("unit", data, VEK_FLAG_SINGLE_UNIT)};
  ASSERT_TRUE(VekWriteArchive(VekWriterOptions(), files, &image, nullptr, &layout));
  // File data starts after the 32-byte header. "plain" has 5000 bytes, so 4500 lies in its second
  // sector, and "unit" follows at 32 + 5000. Both are stored plain, so no decompressor could
  // notice the flipped bits.
  image[32 + 4500] ^= 1;       // last sector of "plain"
  image[32 + 5000 + 10] ^= 1;  // inside "unit"
  std::string path = Save("crc.VEK", image);
  std::vector<uint8_t> out;
  // With 0 the damaged bytes are delivered as if good, with 1 both loads fail. The archive is
  // opened anew after each change of the option.
  for (uint32_t check : {0u, 1u}) {
    SOptionSetValue(9, &check, 4);
    HSARCHIVE archive = Open(path);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(Load(archive, "plain", &out), !check);
    EXPECT_EQ(Load(archive, "unit", &out), !check);
    TearDown();
  }
  uint32_t zero = 0;
  SOptionSetValue(9, &zero, 4);
}

TEST_F(ArchiveRead, AttributesGiveTimeAndMd5AndAreIgnoredWhenMisSized) {
  VekWriterFile f = File("t", Bytes("abc"));
  f.fileTime = 0x0123456789ABCDEFull;
  f.hasMd5 = true;
  // One nonzero byte, the last, is enough for the digest to count as present, which needs all 16
  // bytes to be looked at.
  f.md5[15] = 7;
  VekWriterOptions options;
  options.attributeFlags = VEK_ATTR_CRC32 | VEK_ATTR_FILETIME | VEK_ATTR_MD5;
  HSARCHIVE archive = Open(Write("attr.VEK", {f}, options));
  ASSERT_NE(archive, nullptr);
  HSFILE file = nullptr;
  ASSERT_EQ(SFileArcOpenFileEx(archive, "t", 0, &file), 1);
  uint64_t time = 0;
  uint8_t md5[16];
  EXPECT_TRUE(SFileArcGetFileTime(file, &time));
  EXPECT_EQ(time, f.fileTime);
  EXPECT_TRUE(SFileArcGetFileMD5(file, md5));
  EXPECT_EQ(md5[15], 7);
  EXPECT_EQ(SFileArcGetFileCrc(file), 0x352441C2u);  // CRC-32 of "abc"
  SFileArcCloseFile(file);
  TearDown();

  // A hand-made "(attributes)" one byte too long: ignored. Two blocks: CRCs 8 + 8 bytes.
  VekWriterFile attributes = File("(attributes)", {100, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // The writer adds no attributes or listfile of its own, so the archive has just two blocks.
  // Their CRCs need 8 + 2 * 4 = 16 bytes, and the hand-made file has 17.
  options.attributeFlags = 0;
  options.listfile = false;
  archive = Open(Write("attr2.VEK", {File("t", Bytes("abc")), attributes}, options));
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(SFileArcOpenFileEx(archive, "t", 0, &file), 1);
  // Had the table been used, the first CRC would be 0x04030201; 0 shows that it was ignored while
  // the archive still opened.
  EXPECT_EQ(SFileArcGetFileCrc(file), 0u);
  SFileArcCloseFile(file);
}

}  // namespace
