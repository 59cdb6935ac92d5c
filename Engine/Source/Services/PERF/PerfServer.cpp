// The statistics sender: packets wait in a 64 KB ring (records of a 32-bit length
// and the packet) that the main thread fills and the "PerfLog" thread drains to the
// collector. The ring positions are atomics (each side reads the other's with
// acquire and publishes its own with release); the thread sleeps on one wake event
// and reads what happened from a flag word.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Os/OsNet.h"
#include "Os/OsSystem.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SLock.h"
#include "SReg.h"
#include "SStr.h"
#include "SThread.h"
#include "Services/PERF/Perf.h"

namespace {

#pragma pack(push, 1)
// Packed because RingWrite copies it byte for byte: 1+1+2+8+8+4+2 makes 26, where natural
// alignment would add padding. A 16-bit payload length and the payload follow it in each ring
// packet.
struct PERFHEADER {
  uint8_t magic;  // 0xAB
  uint8_t kind;   // 1
  uint16_t size;  // whole packet
  int64_t time;   // microseconds
  uint64_t sequence;
  uint32_t one;
  uint16_t type;
};
#pragma pack(pop)
static_assert(sizeof(PERFHEADER) == 26);

const uint16_t kPort = 6123;
const uint32_t kRing = 65536;
const uint32_t kShutdown = 0x1, kConnected = 0x2, kDataReady = 0x4;

// Starts nest: the count decides which start builds the sender and which stop tears it down.
std::atomic<int32_t> s_startCount{0};
std::atomic<bool> s_active{false};
std::atomic<bool> s_connectedFlag{false};
std::atomic<uint32_t> s_flags{0};
SEvent* s_wake = nullptr;
SThread* s_thread = nullptr;
uint8_t* s_ring = nullptr;
std::atomic<uint32_t> s_readPos{0};
std::atomic<uint32_t> s_writePos{0};
// Callers and the PerfLog thread (through QueueNames) both write records, so writers exclude each
// other here; the drain takes no ring lock.
CCritSect s_ringLock;
SRWLock s_connectionLock;
// Holds its own reference. Whoever swaps it to null under the lock does the release, so it is
// released once.
NetConnection* s_connection = nullptr;
char s_host[65];
uint32_t s_address = 0;
uint64_t s_sequence = 0;

// The bit is set before the wake, so the woken thread finds it.
void Post(uint32_t flag) {
  s_flags.fetch_or(flag);
  s_wake->Set();
}

// Holding the lock across the send keeps a disconnect from releasing the connection in the middle.
// Without a connection the bytes are dropped and the drain carries on.
void Send(const void* data, uint32_t length) {
  s_connectionLock.Enter(0, __FILE__, __LINE__);
  if (s_connection) OsNetSend(s_connection, data, length);
  s_connectionLock.Leave(0, __FILE__, __LINE__);
}

// Appends one packet (header filled here) as a ring record; dropped when it does not fit.
void RingWrite(uint16_t type, const void* payload, uint16_t payloadLength) {
  uint32_t packetSize = uint32_t(sizeof(PERFHEADER)) + 2 + payloadLength;
  BRASK_ASSERT(packetSize < 65532);
  s_ringLock.Enter();
  // Built under the lock, so sequence numbers follow ring order; a dropped packet uses up no
  // number.
  PERFHEADER header{0xAB, 1, uint16_t(packetSize), OsGetTimeMicroseconds(), s_sequence, 1, type};
  uint32_t w = s_writePos.load(std::memory_order_relaxed);
  uint32_t r = s_readPos.load(std::memory_order_acquire);
  // Unsigned wrap gives the gap from writer to reader: r = 100 and w = 65000 leave 636. Equal
  // positions mean empty, hence the whole ring.
  uint32_t free = (r - w) & (kRing - 1);
  if (!free) free = kRing;
  uint32_t record = 4 + packetSize;
  // The 3 covers bytes skipped at the end of the ring, and the strict test keeps w from landing on
  // r, which would read as empty.
  if (record + 3 < free) {
    ++s_sequence;
    // A length is never split: at w = 65534 only 2 bytes remain, so the record starts at 0.
    // RingDrain makes the same skip, and the two must agree.
    if (kRing - w < 4) w = 0;
    auto put = [&](const void* data, uint32_t bytes) {
      const uint8_t* p = static_cast<const uint8_t*>(data);
      for (uint32_t i = 0; i < bytes; ++i) s_ring[(w + i) & (kRing - 1)] = p[i];
      w = (w + bytes) & (kRing - 1);
    };
    put(&record, 4);
    put(&header, sizeof(header));
    put(&payloadLength, 2);
    put(payload, payloadLength);
    s_writePos.store(w, std::memory_order_release);
  }
  s_ringLock.Leave();
  Post(kDataReady);
}

void RingDrain() {
  uint32_t r = s_readPos.load(std::memory_order_relaxed);
  while (r != s_writePos.load(std::memory_order_acquire)) {
    if (kRing - r < 4) r = 0;
    uint32_t record = 0;
    memcpy(&record, s_ring + r, 4);
    // Only the packet is sent, not its length word. With r = 65500 and record = 100, start is
    // 65504 and 96 bytes go out as 32 and then 64 from the ring's start; r becomes 64.
    uint32_t start = (r + 4) & (kRing - 1), bytes = record - 4;
    uint32_t len1 = bytes < kRing - start ? bytes : kRing - start;
    Send(s_ring + start, len1);
    if (len1 < bytes) Send(s_ring, bytes - len1);
    r = (r + record) & (kRing - 1);
    // Published after the sends, because it hands the space back to the writer.
    s_readPos.store(r, std::memory_order_release);
  }
}

void Resolved(const NETADDR* addresses, uint32_t count, void*, uint16_t) {
  if (count && addresses) {
    // Stored before the post, as the thread reads it once it sees kConnected. Only the first
    // address is tried.
    s_address = addresses[0].address;
    Post(kConnected);
  } else {
    Post(kShutdown);
  }
}

int32_t ConnectionEvent(NetConnection* connection, const NETADDR*, uint32_t event, void*, const void*, uint32_t length,
                        uint32_t* consumed) {
  if (event == OS_NET_CONNECTED) {
    s_connectionLock.Enter(1, __FILE__, __LINE__);
    // The connection is in place before kConnected is posted, so SendHello finds it.
    s_connection = OsNetAddRef(connection);
    s_connectionLock.Leave(1, __FILE__, __LINE__);
    s_connectedFlag = true;
    Post(kConnected);
  } else if (event == OS_NET_DATA) {
    // Incoming data is counted as consumed and ignored.
    if (consumed) *consumed = length;
  } else if (event == OS_NET_DISCONNECTED) {
    Post(kShutdown);
    s_connectionLock.Enter(1, __FILE__, __LINE__);
    NetConnection* old = s_connection;
    s_connection = nullptr;
    s_connectionLock.Leave(1, __FILE__, __LINE__);
    if (old) OsNetRelease(old);
    s_connectedFlag = false;
  } else {
    Post(kShutdown);
  }
  return 0;
}

// Waits until one of the bits is set; true for kConnected, false for shutdown.
bool WaitConnected() {
  for (;;) {
    uint32_t flags = s_flags.load();
    // Shutdown wins when both bits are set.
    if (flags & kShutdown) return false;
    if (flags & kConnected) {
      // The bit serves twice, for the resolved address and then for the connection, so it is
      // cleared for the second wait.
      s_flags.fetch_and(~kConnected);
      return true;
    }
    s_wake->Wait(0xFFFFFFFFu);
  }
}

// Packs the names back to back, each with its terminator, into one packet of type 2. Together they
// must fit the 1024 bytes.
void QueueNames() {
  char names[1024];
  uint32_t n = 0;
  for (uint32_t i = 0; i < PERF_COUNTERS; ++i) {
    const char* name = PerfGetLongName(i);
    uint32_t len = SStrLen(name) + 1;
    memcpy(names + n, name, len);
    n += len;
  }
  RingWrite(2, names, uint16_t(n));
}

// Sent directly instead of through the ring, so it precedes every record. Four header bytes are
// left free and filled last, when the size is known: user "ann" and host "pc1" give 4+4+4 = 12.
void SendHello() {
  char user[16] = {}, host[32] = {};
  uint32_t userSize = sizeof(user), hostSize = sizeof(host);
  if (!OsGetUserName(user, userSize)) SStrCopy(user, "UnknownUser", sizeof(user));
  if (!OsGetComputerName(host, hostSize)) host[0] = 0;
  uint8_t packet[4 + sizeof(user) + sizeof(host)];
  uint32_t n = 4;
  for (const char* s : {static_cast<const char*>(user), static_cast<const char*>(host)}) {
    uint32_t len = SStrLen(s) + 1;
    memcpy(packet + n, s, len);
    n += len;
  }
  packet[0] = 0xAB;
  packet[1] = 0;
  uint16_t size = uint16_t(n);
  memcpy(packet + 2, &size, 2);
  Send(packet, n);
}

uint32_t PerfServerThreadProc(void*) {
  s_flags.fetch_and(~kConnected);
  OsNetResolveHost(s_host, kPort, Resolved, nullptr);
  if (WaitConnected()) {
    OsNetConnect(s_address, kPort, ConnectionEvent, nullptr);
    if (WaitConnected()) {
      SendHello();
      // The names are queued before anyone else may queue a sample or a text, so a
      // collector always has them first.
      QueueNames();
      s_active = true;
      for (;;) {
        uint32_t flags = s_flags.load();
        if (flags & kDataReady) {
          // Cleared before draining: a packet queued meanwhile sets it again and causes another
          // pass, whereas clearing afterwards could lose that signal.
          s_flags.fetch_and(~kDataReady);
          RingDrain();
          continue;
        }
        // Tested after the data bit, so packets already announced go out before the thread ends.
        if (flags & kShutdown) break;
        s_wake->Wait(0xFFFFFFFFu);
      }
    }
  }
  // Reached on failed resolves and connects too, when there may be nothing to close.
  s_connectionLock.Enter(1, __FILE__, __LINE__);
  NetConnection* old = s_connection;
  s_connection = nullptr;
  s_connectionLock.Leave(1, __FILE__, __LINE__);
  if (old) {
    OsNetClose(old);
    OsNetRelease(old);
  }
  fprintf(stderr, "Exiting perf-server thread\n");
  return 0;
}

bool Sending() { return s_active && s_connectedFlag; }

}  // namespace

int32_t PerfServerStart() {
  if (s_startCount.fetch_add(1) + 1 >= 2) return 1;
  s_host[0] = 0;
  if (!SRegLoadString("Internal", "Engine PerfServer", 0, s_host, sizeof(s_host)))
    SRegSaveString("Internal", "Engine PerfServer", 0, "");
  if (!s_host[0]) {
    // Takes the count back, so a later start tries again and an unmatched stop does nothing.
    s_startCount.fetch_sub(1);
    return 0;
  }
  OsNetCreateWorkerThreads();
  s_ring = new uint8_t[kRing];
  // Everything the thread and the callbacks use is reset before the thread exists.
  s_readPos = s_writePos = 0;
  s_sequence = 0;
  s_flags = 0;
  s_wake = new SEvent(0, 0);
  s_thread = new SThread;
  // A thread that could not be created still counts as a start; the stop then skips its wait
  // through IsValid.
  if (!SThread::Create(PerfServerThreadProc, nullptr, s_thread, "PerfLog")) Post(kShutdown);
  return 1;
}

void PerfServerStop() {
  if (s_startCount.load() == 0) return;
  if (s_startCount.fetch_sub(1) - 1 > 0) return;
  // Cleared first, so later send calls return before they reach the ring that is freed below.
  s_active = false;
  s_connectedFlag = false;
  fprintf(stderr, "Closing perf-server connection\n");
  // The thread sends what is queued, closes and ends before the workers stop.
  Post(kShutdown);
  if (s_thread->IsValid()) s_thread->Wait(0xFFFFFFFFu);
  // The network callbacks post through s_wake, so the workers end before it is deleted.
  OsNetDestroyWorkerThreads();
  delete s_thread;
  s_thread = nullptr;
  delete[] s_ring;
  s_ring = nullptr;
  delete s_wake;
  s_wake = nullptr;
}

void PerfSendSample(const float values[PERF_COUNTERS]) {
  if (!Sending()) return;
  RingWrite(1, values, uint16_t(PERF_COUNTERS * sizeof(float)));
}

void PerfSendNames() {
  if (Sending()) QueueNames();
}

// Text is cut to 255 characters plus the terminator, which bounds the payload at 256 bytes.
void PerfSendText(const char* text) {
  if (!Sending() || !text) return;
  char buffer[256];
  SStrCopy(buffer, text, sizeof(buffer));
  RingWrite(3, buffer, uint16_t(SStrLen(buffer) + 1));
}

void PerfServerSendText(const char* text) { PerfSendText(text); }

int32_t PerfServerConnected() { return Sending() ? 1 : 0; }
