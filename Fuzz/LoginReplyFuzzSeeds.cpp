// Writes the seed replies of the login reply fuzzer into a folder: one whole reply of every
// command the parser knows (the logon challenge and proof both accepted and refused), and
// a stream of several replies back to back.
//
//   LoginReplyFuzzSeeds folder
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzSeedFolder.h"
#include "Kresk/KreskWire.h"

using namespace Kresk;

namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes& b, uint8_t v) { b.push_back(v); }
// Low byte first, so 0x1234 becomes 34 12; the wider writers build on this order.
void Put16(Bytes& b, uint16_t v) {
  Put(b, uint8_t(v));
  Put(b, uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, uint16_t(v));
  Put16(b, uint16_t(v >> 16));
}
void Put64(Bytes& b, uint64_t v) {
  Put32(b, uint32_t(v));
  Put32(b, uint32_t(v >> 32));
}
// The bytes step by 7 and wrap at 256, so 0x11 gives 11, 18, 1F; a value comes back only after 256
// bytes, which makes a shifted field visible.
void PutFill(Bytes& b, uint32_t n, uint8_t first) {
  for (uint32_t i = 0; i < n; ++i) Put(b, uint8_t(first + i * 7));
}
void PutText(Bytes& b, const char* text, bool terminated) {
  for (const char* c = text; *c; ++c) Put(b, uint8_t(*c));
  if (terminated) Put(b, 0);
}

// Any result but 0 ends the reply after these three bytes.
Bytes LogonChallenge(uint8_t result) {
  Bytes b = {CMD_AUTH_LOGON_CHALLENGE, 0, result};
  if (result != 0) return b;
  PutFill(b, KRESK_NUMBER_SIZE, 0x11);  // B
  // A length of one byte, then the value itself.
  Put(b, 1);                            // g
  Put(b, 7);
  Put(b, KRESK_NUMBER_SIZE);  // N
  PutFill(b, KRESK_NUMBER_SIZE, 0x89);
  PutFill(b, KRESK_SALT_SIZE, 0x23);
  PutFill(b, KRESK_CHALLENGE_EXTRA, 0x40);
  return b;
}

Bytes LogonProof(uint8_t result) {
  Bytes b = {CMD_AUTH_LOGON_PROOF, result};
  if (result != 0) return b;
  PutFill(b, KRESK_HASH_SIZE, 0x5A);  // M2
  Put32(b, 0x00800000u);
  return b;
}

Bytes ReconnectChallenge() {
  Bytes b = {CMD_AUTH_RECONNECT_CHALLENGE, 0};
  PutFill(b, 16, 0x31);
  PutFill(b, KRESK_CHALLENGE_EXTRA, 0x61);
  return b;
}

// The body is built first because its size has to be written ahead of it.
Bytes RealmList() {
  Bytes body;
  Put32(body, 0);
  // Must match the number of entries the loop writes.
  Put(body, 2);
  const char* names[2] = {"Tirelune", "Ombrefer"};
  const char* addresses[2] = {"127.0.0.1:8085", "10.0.0.2:8086"};
  for (int i = 0; i < 2; ++i) {
    PutFill(body, 5, uint8_t(i));
    PutText(body, names[i], true);
    PutText(body, addresses[i], true);
    Put32(body, 0x3F000000u);
  }
  Bytes b = {CMD_REALM_LIST};
  // Counts the body alone, without the command and these two bytes: 70 here, for a reply of 73.
  Put16(b, uint16_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes TransferInitiate() {
  Bytes b = {CMD_XFER_INITIATE};
  // The length of "Patch", which goes in without a terminator; change both together.
  Put(b, 5);
  PutText(b, "Patch", false);
  Put64(b, 123456);
  PutFill(b, 16, 0x77);
  return b;
}

Bytes TransferData() {
  Bytes b = {CMD_XFER_DATA};
  // The same 64 as the fill below, so the reply is whole.
  Put16(b, 64);
  PutFill(b, 64, 0x03);
  return b;
}

bool Write(const std::string& folder, const char* name, const Bytes& bytes) {
  std::string path = folder + "/" + name;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed even after a short write, and a failure to flush
  // also counts.
  return fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  if (!FuzzSeedFolder(argc, argv, &folder)) return 2;
  Bytes stream = LogonChallenge(0);
  // The harness steps from reply to reply by the bytes consumed and stops at the first one not
  // done, so each must be whole for the next to be reached.
  for (const Bytes& next : {LogonProof(0), RealmList(), Bytes{CMD_AUTH_RECONNECT_PROOF, 0}}) {
    stream.insert(stream.end(), next.begin(), next.end());
  }
  // The chain stops at the first failure, leaving the files already written in place.
  bool ok = Write(folder, "logon-challenge", LogonChallenge(0)) && Write(folder, "logon-refused", LogonChallenge(4)) &&
            Write(folder, "logon-proof", LogonProof(0)) && Write(folder, "proof-refused", LogonProof(4)) &&
            Write(folder, "reconnect-challenge", ReconnectChallenge()) &&
            Write(folder, "reconnect-proof", Bytes{CMD_AUTH_RECONNECT_PROOF, 0}) &&
            Write(folder, "realm-list", RealmList()) && Write(folder, "transfer-initiate", TransferInitiate()) &&
            Write(folder, "transfer-data", TransferData()) && Write(folder, "stream", stream);
  if (!ok) {
    fprintf(stderr, "cannot write the seeds into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
