// Writes the seeds of the social-list, account-data and download fuzzer into a folder:
// one whole message of each of the eight kinds (the first byte the harness's choice)
// and two downloads, one complete and one cut short.
//
//   PeripheryMessagesFuzzSeeds folder
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low `bytes` bytes of v, lowest first, whatever the host's byte order: Put(b, 300, 2)
// adds 0x2C, 0x01, which the harness's download branch reads back as 300.
void Put(Bytes& b, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutText(Bytes& b, const std::string& text) {
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
}

Bytes Who() {
  Bytes b = {0};
  Put(b, 2, 4), Put(b, 2, 4);
  for (const char* name : {"Alpha", "Beta"}) {
    PutText(b, name), PutText(b, "Guild");
    Put(b, 12, 4), Put(b, 2, 4), Put(b, 1, 4), Put(b, 12, 4), Put(b, 0, 4);
  }
  return b;
}

// The leading 2 is the harness's choice, the next 2 the count of entries. The entry with a 1 after
// its id carries three more words; the one with a 0 ends there.
Bytes FriendList() {
  Bytes b = {2, 2};
  Put(b, 0x100000001, 8), Put(b, 1, 1), Put(b, 12, 4), Put(b, 10, 4), Put(b, 2, 4);
  Put(b, 0x100000002, 8), Put(b, 0, 1);
  return b;
}

Bytes FriendStatus() {
  Bytes b = {3, 2};
  Put(b, 0x100000001, 8), Put(b, 12, 4), Put(b, 10, 4), Put(b, 2, 4);
  return b;
}

Bytes Ignore() {
  Bytes b = {4, 2};
  Put(b, 0x100000003, 8), Put(b, 0x100000004, 8);
  return b;
}

Bytes RWhois() {
  Bytes b = {5};
  Put(b, 1, 4);
  PutText(b, "ALICE"), Put(b, 2, 4), Put(b, 1, 4), PutText(b, "Alpha"), PutText(b, "Beta");
  return b;
}

Bytes Md5s() {
  Bytes b = {6};
  // 80 bytes are five 16-byte digests; the product wraps at 256, so i = 20 gives 4.
  for (int i = 0; i < 80; ++i) b.push_back(uint8_t(i * 13));
  return b;
}

Bytes Update() {
  const std::string text = "SET gxResolution \"800x600\"\n";
  Bytes packed(compressBound(uLong(text.size())));
  // compress takes the buffer's capacity in length and leaves the packed size there, so only that
  // many bytes are appended below, after the unpacked size.
  uLongf length = uLongf(packed.size());
  compress(packed.data(), &length, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
  Bytes b = {7};
  Put(b, 0, 4), Put(b, text.size(), 4);
  b.insert(b.end(), packed.begin(), packed.begin() + long(length));
  return b;
}

// Announces size but delivers only sent bytes, in pieces of at most 100 so that each length fits
// its one byte. Download(300, 150) writes pieces of 100 and 50 and ends 150 bytes short.
Bytes Download(uint32_t size, uint32_t sent) {
  Bytes b = {8};
  Put(b, size, 2);
  for (uint32_t at = 0; at < sent; at += 100) {
    uint32_t count = sent - at < 100 ? sent - at : 100;
    b.push_back(uint8_t(count));
    for (uint32_t i = 0; i < count; ++i) b.push_back(uint8_t(at + i));
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: PeripheryMessagesFuzzSeeds folder\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The result is ignored, so an existing folder is reused; one that could not be made shows up
  // when fopen fails.
  mkdir(folder.c_str(), 0755);
  Bytes whois = {1};
  PutText(whois, "Alpha is ALICE %s%n");
  const std::pair<const char*, Bytes> seeds[] = {
      {"who", Who()},
      {"whois", whois},
      {"friends", FriendList()},
      {"status", FriendStatus()},
      {"ignore", Ignore()},
      {"rwhois", RWhois()},
      {"md5", Md5s()},
      {"update", Update()},
      {"download", Download(300, 300)},
      {"cut", Download(300, 150)},
  };
  for (const auto& seed : seeds) {
    FILE* f = fopen((folder + "/" + seed.first).c_str(), "wb");
    // A short write counts as failure too; seeds written before it stay in the folder.
    if (!f || fwrite(seed.second.data(), 1, seed.second.size(), f) != seed.second.size()) {
      fprintf(stderr, "PeripheryMessagesFuzzSeeds: cannot write %s\n", seed.first);
      return 1;
    }
    fclose(f);
  }
  return 0;
}
