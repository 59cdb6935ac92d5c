// The sample sword's tooltip built from its record (seven lines of eight texts:
// name, slot, damage and speed, rate, two stats, level) against printing the same
// eight texts with snprintf. The tooltip's lines are font strings without a font, so the
// cost measured is the builder's: lookups, checked formats and the line interface.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchCompare.h"
#include "BenchTemp.h"
#include "CSimpleFontString.h"
#include "CSimpleTop.h"
#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "Net/NetClient.h"
#include "ObjectTestUtil.h"
#include "Os/OsFile.h"
#include "ScriptEvents.h"
#include "Tooltip.h"

namespace {

constexpr int32_t kSword = 3001;
constexpr uint32_t kLines = 30;

const char kStrings[] =
    "DAMAGE_TEMPLATE = '%d - %d Damage' SPEED = 'Speed' DPS_TEMPLATE = '(%.1f damage per second)' "
    "ITEM_MOD_STRENGTH = '%c%d Strength' ITEM_MOD_AGILITY = '%c%d Agility' ITEM_MIN_LEVEL = 'Requires Level %d' "
    "ITEM_SPELL_TRIGGER_ONEQUIP = 'Equip:' INVTYPE_WEAPON = 'One-Hand'";

struct Env {
  NetClient client;
  CSimpleTop* top = nullptr;
  CGTooltip* tip = nullptr;
  CSimpleFontString* strings[2 * kLines] = {};
};

// The OS file layer under a private home, once.
void StartFiles() {
  static bool s_done = false;
  if (s_done) return;
  s_done = true;
  setenv("HOME", BenchTempFolder("TooltipBench").c_str(), 1);
  static char program[] = "/opt/kel/TooltipBench";
  static char* argv[] = {program, nullptr};
  OsFileInitialize(argv, false, false);
}

Env* Start() {
  StartFiles();
  FrameScript_Initialize();
  FrameScript_ExecuteText(kStrings, "bench");
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  FrameScript_RegisterFrameClasses();
  Env* env = new Env;
  env->top = new CSimpleTop;
  env->tip = new CGTooltip(nullptr);
  CGTooltip* tip = env->tip;
  tip->m_maxLines = kLines;
  tip->m_leftStrings.SetCount(kLines);
  tip->m_rightStrings.SetCount(kLines);
  tip->m_wrapLines.SetCount(kLines);
  for (uint32_t i = 0; i < kLines; ++i) {
    tip->m_leftStrings[i] = env->strings[2 * i] = new CSimpleFontString(tip, 2, false);
    tip->m_rightStrings[i] = env->strings[2 * i + 1] = new CSimpleFontString(tip, 2, false);
    tip->m_wrapLines[i] = 0;
  }
  // The active player: a unit the create block marks as the client's own.
  objtest::EnterWorld(&env->client);
  objtest::DispatchUpdate(&env->client, {testupdate::Create(1, 3, testupdate::Move(), {}, 0x1)});
  ItemStats_C r;
  memset(&r, 0, sizeof(r));
  r.m_class = 2, r.m_subclass = 7, r.m_values[1] = 2, r.m_values[5] = 13, r.m_values[9] = 2;
  r.m_name[0] = const_cast<char*>("Sample Sword");
  r.m_triple[0][0] = 8, r.m_triple[1][0] = 12, r.m_values3[0] = 2000;
  r.m_pairFirst[0] = 4, r.m_pairSecond[0] = 3;
  r.m_pairFirst[1] = 3, r.m_pairSecond[1] = uint32_t(-1);
  g_itemCache.AddRecord(&r, kSword);
  return env;
}

void Stop(Env* env) {
  objtest::LeaveWorld();
  for (CSimpleFontString* s : env->strings) delete s;
  delete env->tip;
  delete env->top;
  delete env;
  g_itemCache.RemoveRecord(kSword);
  FrameScript_UnregisterFrameClasses();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
}

void BM_SwordTooltip(benchmark::State& state) {
  Env* env = Start();
  for (auto _ : state) {
    env->tip->BuildItem(kSword, 0, 0, false, false, false, false);
    benchmark::DoNotOptimize(env->tip->m_numLines);
  }
  state.counters["lines"] = double(env->tip->m_numLines);
  Stop(env);
}

// The same texts with their numbers, printed into eight buffers.
void BM_SwordSnprintf(benchmark::State& state) {
  char lines[8][256];
  int lo = 8, hi = 12, delay = 2000;
  benchmark::DoNotOptimize(lo);
  for (auto _ : state) {
    snprintf(lines[0], sizeof(lines[0]), "%s", "Sample Sword");
    snprintf(lines[1], sizeof(lines[1]), "%s", "One-Hand");
    snprintf(lines[2], sizeof(lines[2]), "%d - %d Damage", lo, hi);
    snprintf(lines[3], sizeof(lines[3]), "%s %.2f", "Speed", delay * 0.001);
    snprintf(lines[4], sizeof(lines[4]), "(%.1f damage per second)", (lo + hi) * 0.5 / (delay * 0.001));
    snprintf(lines[5], sizeof(lines[5]), "%c%d Strength", '+', 3);
    snprintf(lines[6], sizeof(lines[6]), "%c%d Agility", '-', 1);
    snprintf(lines[7], sizeof(lines[7]), "Requires Level %d", 2);
    benchmark::DoNotOptimize(lines);
  }
}

}  // namespace

BENCHMARK(BM_SwordTooltip);
BENCHMARK(BM_SwordSnprintf);
BENCH_COMPARE(BM_SwordTooltip, BM_SwordSnprintf);
