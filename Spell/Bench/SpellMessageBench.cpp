// The release of a spell (SMSG_SPELL_GO) by a creature hitting every one of 200
// units in view, through its handler, against a plain loop that reads the same
// message's fields from the bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Base/CDataStore.h"
#include "BenchCompare.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "KdbcWriter.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "SpellMessages.h"
#include "SpellTargets.h"

using namespace testupdate;

namespace {

const uint64_t kCaster = 0xF130000000001000ull;
const uint64_t kUnit = 0xF130000000000000ull;
const uint32_t kUnits = 200;
const uint32_t kSpell = 133;

void LoadSpell() {
  if (g_spellDB.IsLoaded()) return;
  KdbcWriter writer(SpellRec::kColumnKinds);
  writer.ZeroRow(int32_t(kSpell));
  KdbcWriter::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  g_spellDB.LoadFrom(&file);
}

// Source, caster, spell, flags, the 200 hits, no misses, a unit target.
Bytes SpellGo() {
  Bytes b;
  b.u64(kCaster).u64(kCaster).u32(kSpell).u16(0).u8(uint8_t(kUnits));
  for (uint32_t k = 0; k < kUnits; ++k) b.u64(kUnit + k);
  return b.u8(0).u16(SPELL_TARGET_UNIT).u64(kUnit);
}

void Read(CDataStore& msg, const Bytes& body) {
  msg.m_data = const_cast<uint8_t*>(body.b.data());
  msg.m_base = 0;
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(body.b.size());
  msg.m_read = 0;
}

void BM_SpellGo200(benchmark::State& state) {
  LoadSpell();
  NetClient client;
  objtest::EnterWorld(&client);
  ObjectClientSetHooks(nullptr);
  std::vector<Bytes> blocks;
  Move m;
  for (uint32_t k = 0; k < kUnits; ++k) {
    m.x = float(k % 20);
    m.y = float(k / 20);
    blocks.push_back(Create(kUnit + k, 3, m, {{UNIT_FIELD_HEALTH, 10}}));
  }
  blocks.push_back(Create(kCaster, 3, m, {{UNIT_FIELD_HEALTH, 10}}));
  objtest::DispatchUpdate(&client, blocks, false);
  Bytes body = SpellGo();
  for (auto _ : state) {
    CDataStore msg;
    Read(msg, body);
    SpellOnSpellStartOrGo(nullptr, SMSG_SPELL_GO, 0, &msg);
    msg.m_data = nullptr;
  }
  state.SetItemsProcessed(state.iterations());
  objtest::LeaveWorld();
}
BENCHMARK(BM_SpellGo200)->Unit(benchmark::kMicrosecond);

// The message's fields read straight from the bytes into a list of targets.
void BM_SpellGo200Bytes(benchmark::State& state) {
  Bytes body = SpellGo();
  std::vector<uint64_t> targets(kUnits);
  for (auto _ : state) {
    const uint8_t* p = body.b.data();
    uint64_t caster;
    uint32_t spell;
    uint16_t flags;
    memcpy(&caster, p + 8, 8);
    memcpy(&spell, p + 16, 4);
    memcpy(&flags, p + 20, 2);
    uint32_t hits = p[22];
    p += 23;
    for (uint32_t k = 0; k < hits; ++k, p += 8) memcpy(&targets[k], p, 8);
    benchmark::DoNotOptimize(caster);
    benchmark::DoNotOptimize(spell + flags);
    benchmark::DoNotOptimize(targets.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpellGo200Bytes)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_SpellGo200, BM_SpellGo200Bytes);

}  // namespace
