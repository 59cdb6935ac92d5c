// The performance display (a screen layer of priority 2.0 with fifteen lines of frame
// statistics and 29 profiling counters with averages and peaks) and the optional
// statistics sender that streams the counters over TCP to port 6123 of the host in
// the registry value "Engine PerfServer" under "Internal". The display runs on the
// main thread; the sender has its own thread "PerfLog".
#pragma once

#include <cstdint>

#define PERF_COUNTERS 29u
#define PERF_LINES 15u

typedef void (*PERFCUSTOMLINEPROC)(char* buffer, uint32_t size, void* user);

void PerfInitialize();
void PerfDestroy();
void PerfSetDisplay(int32_t on);
int32_t PerfGetDisplay();
void PerfNextMode();
uint32_t PerfGetMode();
const char* PerfGetModeName();
void PerfResetValues();
void PerfResetValuesNow();
void PerfSetPaused(uint32_t paused);
uint32_t PerfGetPaused();
void PerfSetCustomLineCallback(PERFCUSTOMLINEPROC callback, void* user);
// The counters in the current mode, then a fresh profiling period.
void PerfGather(float values[PERF_COUNTERS]);
void PerfSample();
void PerfRenderBegin();
void PerfRenderEnd();
const char* PerfGetLongName(uint32_t id);
const char* PerfGetShortName(uint32_t id);

// One frame of the display's statistics: peaks (held 64 frames, then 0.9 of the peak
// plus 0.1 of the value), history and averages.
void PerfAccumulate(const float values[PERF_COUNTERS]);
void PerfGetStats(uint32_t id, float* average, float* peak);
// The fifteen lines the display draws, from the current statistics.
void PerfBuildLines(char lines[PERF_LINES][512]);

// ---- statistics sender
// 1 when running (or already running); 0 without a host in the registry.
int32_t PerfServerStart();
void PerfServerStop();
void PerfSendSample(const float values[PERF_COUNTERS]);
void PerfSendNames();
void PerfSendText(const char* text);
void PerfServerSendText(const char* text);
// True while the sender is connected and sending.
int32_t PerfServerConnected();
