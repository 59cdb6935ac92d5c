// A channel's member listing as the player sees it: SMSG_CHANNEL_LIST with 1,000
// members whose names are known, read, looked up and printed as CHANNEL_LIST lines
// (each fired as its event), against copying the same 1,000 names into lines of
// the same shape.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "BenchCompare.h"
#include "ChatChannels.h"
#include "ChatFrame.h"
#include "ConsoleCommand.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "TestConsole.h"

namespace {

const uint32_t kMembers = 1000;
const uint64_t kFirstGuid = 0x1000;

std::vector<std::string>* s_names = nullptr;

// Guid 0x1000 + 5 gives "Member100005". Guids outside the 1,000 members give null.
const char* NameOf(uint64_t guid) {
  return guid >= kFirstGuid && guid < kFirstGuid + kMembers ? (*s_names)[guid - kFirstGuid].c_str() : nullptr;
}
int32_t Send(CDataStore*) { return 1; }

// Both benchmarks call this and the library may call each of them several times, so the setup runs
// on the first call alone. The names are not freed and last until the process ends.
void Start() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  s_names = new std::vector<std::string>;
  for (uint32_t i = 0; i < kMembers; ++i) s_names->push_back("Member" + std::to_string(100000 + i));
  ConsoleTestPrefPath();
  ConsoleCommandInitialize();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  GAMEUIWORLDHOOKS world = {};
  world.nameOf = NameOf;
  GameUIWorldSetHooks(&world);
  const GAMEUINETDOUBLE net = {Send, nullptr, nullptr};
  GameUINetDoubleSet(&net);
  // The active player is a real object manager's.
  static NetClient s_client;
  objtest::EnterWorld(&s_client);
  objtest::DispatchUpdate(&s_client, {testupdate::Create(1, 4, testupdate::Move(), {}, 0x1)});
  ChatFrameInitialize();
  ChatFrameEnterWorld();
  ChatChannelAdd("Sample", 0);
  ChatChannelOnJoined("Sample");
}

void BM_ChannelListing(benchmark::State& state) {
  Start();
  CDataStore msg;
  // The channel name must be the one joined in Start. After the count come nine bytes for each
  // member: the guid and one byte that runs from 0 to 7.
  msg.PutString("Sample").Put8(uint8_t(0x02)).Put32(kMembers);
  for (uint32_t i = 0; i < kMembers; ++i) msg.Put64(kFirstGuid + i).Put8(uint8_t(i % 8));
  msg.Finalize();
  for (auto _ : state) {
    // Back to the start, so that each pass reads the same message without building it again.
    msg.m_read = 0;
    ChannelListHandler(nullptr, SMSG_CHANNEL_LIST, 0, &msg);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kMembers);
}

void BM_CopyNames(benchmark::State& state) {
  Start();
  char line[256];
  for (auto _ : state) {
    size_t length = 0;
    line[0] = 0;
    for (uint32_t i = 0; i < kMembers; ++i) {
      char entry[58];
      int n = snprintf(entry, sizeof(entry), "%c%s,", i % 2 ? ' ' : '*', (*s_names)[i].c_str());
      // An entry is a mark, 12 characters of name and a comma, 14 in all. Eighteen fill 252 bytes;
      // the next would reach 266, so the line starts over. The >= leaves room for the terminator
      // copied below.
      if (length + size_t(n) >= sizeof(line)) {
        benchmark::DoNotOptimize(line);
        length = 0;
      }
      memcpy(line + length, entry, size_t(n) + 1);
      length += size_t(n);
    }
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kMembers);
}

BENCHMARK(BM_ChannelListing);
BENCHMARK(BM_CopyNames);
BENCH_COMPARE(BM_ChannelListing, BM_CopyNames);

}  // namespace
