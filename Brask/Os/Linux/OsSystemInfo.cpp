/*
 * Answers questions about the machine: processor features and count, memory size, and names. The
 * processor path turns raw CPUID registers into facts, translates those into a feature word
 * without touching the hardware again, and caches word and vendor in two atomics. The processor
 * count and memory size are parsed from kernel text files whose paths are parameters, with thin
 * wrappers passing the /proc paths. Both fall back to fixed values when the file gives no answer.
 */
#include "Os/OsSystem.h"

#include <fenv.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "SStr.h"

namespace {

// Cached feature word (0 until computed) and vendor; concurrent first calls
// store the same values.
std::atomic<uint32_t> s_features{0};
std::atomic<uint32_t> s_vendor{0};

OS_CPUID_FACTS ReadCpuid() {
  OS_CPUID_FACTS facts = {};
#if defined(__i386__) || defined(__x86_64__)
  unsigned a, b, c, d;
  // __get_cpuid_max checks that the identification instruction exists.
  if (__get_cpuid_max(0, nullptr) == 0) return facts;
  facts.hasCpuid = true;
  __cpuid(0, a, b, c, d);
  // Leaf 0 spells the vendor across EBX, EDX and ECX in that order: "Genu", "ineI", "ntel". The 12
  // bytes are compared with memcmp, so no terminator is needed.
  memcpy(facts.vendor, &b, 4);
  memcpy(facts.vendor + 4, &d, 4);
  memcpy(facts.vendor + 8, &c, 4);
  if (a >= 1) {
    __cpuid(1, a, b, c, d);
    facts.features = d;
  }
  __cpuid(0x80000000u, a, b, c, d);
  facts.maxExtended = a;
  if (facts.maxExtended > 0x80000000u) {
    __cpuid(0x80000001u, a, b, c, d);
    facts.extFeatures = d;
  }
#endif
  return facts;
}

}  // namespace

uint32_t OsComputeProcessorFeatures(const OS_CPUID_FACTS& facts, uint32_t* vendor) {
  // Set even when CPUID is absent, so that a computed word differs from the 0 that means "not
  // computed yet".
  uint32_t word = OS_CPU_FEATURE_COMPUTED;
  uint32_t who = OS_CPU_VENDOR_OTHER;
  if (facts.hasCpuid) {
    if (memcmp(facts.vendor, "GenuineIntel", 12) == 0) who = OS_CPU_VENDOR_INTEL;
    if (memcmp(facts.vendor, "AuthenticAMD", 12) == 0) who = OS_CPU_VENDOR_AMD;
    uint32_t extended = facts.maxExtended > 0x80000000u ? facts.extFeatures : 0;
    if (facts.features & (1u << 4)) word |= OS_CPU_FEATURE_TSC;
    if (facts.features & (1u << 23)) word |= OS_CPU_FEATURE_MMX;
    if (facts.features & (1u << 25)) word |= OS_CPU_FEATURE_SSE;
    if (extended & (1u << 31)) word |= OS_CPU_FEATURE_3DNOW;
    if (who == OS_CPU_VENDOR_INTEL && (facts.features & (1u << 26))) word |= OS_CPU_FEATURE_SSE2;
  }
  if (vendor) *vendor = who;
  return word;
}

uint32_t OsGetProcessorFeatures(uint32_t* vendor) {
  uint32_t word = s_features.load(std::memory_order_acquire);
  if (!word) {
    uint32_t who;
    word = OsComputeProcessorFeatures(ReadCpuid(), &who);
    // The vendor goes first and the word follows with release: a reader whose acquire load sees a
    // nonzero word also sees this vendor.
    s_vendor.store(who, std::memory_order_relaxed);
    s_features.store(word, std::memory_order_release);
  }
  if (vendor) *vendor = s_vendor.load(std::memory_order_relaxed);
  return word;
}

// Counts "cpu0", "cpu1" and so on but not the summary line "cpu ", so a file with those three
// lines gives 2. An unreadable file gives 1.
uint32_t OsCountProcessors(const char* statPath) {
  uint32_t count = 0;
  if (FILE* file = fopen(statPath, "r")) {
    char line[8192];
    bool atLineStart = true;
    while (fgets(line, sizeof(line), file)) {
      // A line longer than the buffer comes in pieces; only a line's first piece counts.
      if (atLineStart && strncmp(line, "cpu", 3) == 0 && line[3] && line[3] != ' ') ++count;
      atLineStart = strchr(line, '\n') != nullptr;
    }
    fclose(file);
  }
  return count ? count : 1;
}

uint32_t OsGetProcessorCount() { return OsCountProcessors("/proc/stat"); }

uint32_t OsReadPhysicalMemory(const char* meminfoPath) {
  // 256 MB, kept when the file or its MemTotal figure cannot be read.
  uint64_t kilobytes = 262144;
  if (FILE* file = fopen(meminfoPath, "r")) {
    char line[8192];
    while (fgets(line, sizeof(line), file)) {
      if (SStrCmpI(line, "MemTotal:", 9) != 0) continue;
      unsigned value;
      if (sscanf(line + 9, " %u", &value) == 1) kilobytes = value;
      break;
    }
    fclose(file);
  }
  // Machines with 4 GB or more saturate rather than wrap to a tiny size.
  uint64_t bytes = kilobytes * 1024u;
  // 4194304 kB is exactly 2^32 bytes and gives 0xFFFFFFFF; 4194303 kB still fits, as 4294966272.
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(bytes);
}

uint32_t OsGetPhysicalMemory() { return OsReadPhysicalMemory("/proc/meminfo"); }

bool OsGetComputerName(char* buffer, uint32_t& size) {
  if (!size) return true;
  if (gethostname(buffer, size) == 0) {
    // gethostname need not terminate a name it had to cut.
    buffer[size - 1] = 0;
  } else {
    SStrCopy(buffer, "LinuxBox", size);
  }
  return true;
}

bool OsGetUserName(char* buffer, uint32_t& size) {
  size = SStrCopy(buffer, "UnknownUser", size);
  return true;
}

void OsGetSystemName(char* buffer, uint32_t size) { SStrCopy(buffer, "Linux", size); }

uint32_t OsGetPlatformTag() { return 0x00783836u; }  // 'x86'
uint32_t OsGetSystemTag() { return 0x4C696E78u; }    // 'Linx'
uint32_t OsGetSystemVersion() { return 14; }

void OsEnableFloatTraps() {
  // Old exception flags are cleared before the trap is enabled, since on x87 a pending one would
  // fire at a later floating-point instruction.
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_DIVBYZERO);
}
