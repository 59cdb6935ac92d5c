// System facts and small platform services of the OS layer: the processor, the
// memory size, host and user names, the tags the login sends, opening a web
// address in a browser, the window caption, messages to the user, the sound
// library's allocator, a sort with a context, and hooks other platforms fill in.
// Every function may be called from any thread unless its comment says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

// Feature bits of OsGetProcessorFeatures.
#define OS_CPU_FEATURE_TSC 0x1u
#define OS_CPU_FEATURE_MMX 0x2u
#define OS_CPU_FEATURE_SSE 0x4u
#define OS_CPU_FEATURE_3DNOW 0x8u
#define OS_CPU_FEATURE_SSE2 0x10u  // reported for Intel processors only
#define OS_CPU_FEATURE_COMPUTED 0x80000000u

// Vendors of OsGetProcessorFeatures.
#define OS_CPU_VENDOR_OTHER 0u
#define OS_CPU_VENDOR_INTEL 1u
#define OS_CPU_VENDOR_AMD 2u

// What the processor's identification instruction told.
struct OS_CPUID_FACTS {
  bool hasCpuid;
  char vendor[13];       // leaf 0's vendor text
  uint32_t features;     // leaf 1, EDX
  uint32_t maxExtended;  // leaf 0x80000000, EAX
  uint32_t extFeatures;  // leaf 0x80000001, EDX (0 when that leaf is missing)
};

// The feature word (always with OS_CPU_FEATURE_COMPUTED) and, through vendor
// (may be null), the vendor. Computed once; later calls return the same values.
uint32_t OsGetProcessorFeatures(uint32_t* vendor);
// The feature word and vendor for the given facts (what OsGetProcessorFeatures caches).
uint32_t OsComputeProcessorFeatures(const OS_CPUID_FACTS& facts, uint32_t* vendor);

// Processors listed in /proc/stat (the per-processor "cpuN" lines), at least 1.
uint32_t OsGetProcessorCount();
// The same count from a file of that format.
uint32_t OsCountProcessors(const char* statPath);
// Bytes of memory from /proc/meminfo's MemTotal line, 256 MB when unknown,
// 0xFFFFFFFF when the size does not fit in 32 bits.
uint32_t OsGetPhysicalMemory();
// The same from a file of that format.
uint32_t OsReadPhysicalMemory(const char* meminfoPath);

// The host name, "LinuxBox" when it cannot be read; size is left unchanged. True.
bool OsGetComputerName(char* buffer, uint32_t& size);
// Always "UnknownUser"; size receives the characters stored. True.
bool OsGetUserName(char* buffer, uint32_t& size);
// "Linux", cut to size characters including the terminator.
void OsGetSystemName(char* buffer, uint32_t size);

// Where the kernel lists the PCI devices, one directory each.
#define OS_PCI_DEVICES_DIR "/sys/bus/pci/devices"
// The first device (in name order) of directory whose class is a display
// controller (base class 0x03): true and its vendor and device ids, else false.
bool OsPciFindDisplayIn(const char* directory, uint16_t* vendorID, uint16_t* deviceID);
// The same over OS_PCI_DEVICES_DIR.
bool OsPciFindDisplay(uint16_t* vendorID, uint16_t* deviceID);
// Replaces the PCI ID list the names come from (the public list's text form; null
// restores the system's copy).
void OsPciSetIdsPath(const char* path);
// The vendor's and the device's names in the PCI ID list; empty when unknown.
void OsPciDeviceNames(uint16_t vendorID, uint16_t deviceID, char* vendor, uint32_t vendorSize, char* device,
                      uint32_t deviceSize);
// The processor family and operating-system tags the login sends ('x86', 'Linx').
uint32_t OsGetPlatformTag();
uint32_t OsGetSystemTag();
// 14.
uint32_t OsGetSystemVersion();
// Clears pending floating-point exceptions and unmasks division by zero.
void OsEnableFloatTraps();

// True when an entry of PATH holds name as an executable regular file.
bool OsFindProgramInPath(const char* name);
// Opens address in a browser: the template in BROWSER (its "%s" words stand for
// the address; without one the address is appended), else the first known
// browser found in PATH. The browser is started detached, with an argument
// vector and no shell; blanks and control characters of the address are sent
// %-escaped. Only addresses beginning with "http://" or "https://" (scheme in
// any case) are opened. True once the browser runs; false for a null address,
// another scheme, an address too long for one argument, or when no browser
// could be started.
bool OsLaunchUrl(const char* address);

// Sets the game window's title (icon name "quillmar"); window is not used. Main thread.
void OsSetWindowCaption(void* window, const char* title);
// Writes "caption: text" and a line end to standard error; there is no dialog,
// so a question's answer is 0. Returns 0.
int32_t OsMessageBox(void* window, uint32_t flags, const char* text, const char* caption);
// The style argument of OsMessageBox for a kind of message: always 0.
uint32_t OsMessageBoxStyle(uint32_t kind);

// The sound library's allocator: base-library blocks tagged "FMod", line 0. Free
// ignores null.
void* OsSoundMemAlloc(uint32_t size);
void* OsSoundMemRealloc(void* block, uint32_t size);
void OsSoundMemFree(void* block);

// compare(a, b, context) < 0, 0 or > 0.
typedef int (*OSSORTCOMPARE)(const void* a, const void* b, void* context);
// Sorts count elements of size bytes in place (not stable).
void QSortContext(void* base, size_t count, size_t size, OSSORTCOMPARE compare, void* context);

// Hooks other platforms fill in; here they do nothing (OsHookContextCreate returns 0).
void OsHookThreadName(const char* name);
void OsHookThreadExit();
uint32_t OsHookContextCreate(const char* description);
void OsHookContextEnter(uint32_t handle);
void OsHookContextLeave(uint32_t handle);
void OsHookContextDestroy();
void OsClientInitialize();
void OsClientDestroy();
void OsSetMainWindow(void* window);
