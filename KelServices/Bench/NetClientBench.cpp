// Framing and dispatching of many small server messages.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "Base/CDataStore.h"
#include "KelConnectionFraming.h"
#include "Linux/TestNetServer.h"
#include "Net/NetClient.h"

namespace {

constexpr uint32_t kMessages = 100000;

// kMessages frames of a u16 opcode and an 8-byte payload.
std::vector<uint8_t> SmallStream(uint16_t opcode) {
  std::vector<uint8_t> stream;
  stream.reserve(kMessages * 12);
  for (uint32_t i = 0; i < kMessages; ++i) {
    std::vector<uint8_t> payload(8);
    for (int b = 0; b < 4; ++b) payload[b] = uint8_t(i >> (8 * b));
    auto frame = NetTestServer::Frame(NetTestServer::Message(opcode, payload));
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  return stream;
}

bool CountFrame(void* param, const uint8_t*, uint32_t) {
  ++*static_cast<uint32_t*>(param);
  return true;
}

void BM_FrameSplit(benchmark::State& state) {
  std::vector<uint8_t> stream = SmallStream(42);
  for (auto _ : state) {
    uint32_t count = 0;
    uint32_t used = NetFrameSplit(stream.data(), uint32_t(stream.size()), CountFrame, &count);
    benchmark::DoNotOptimize(used);
    if (count != kMessages) state.SkipWithError("frames lost");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
}
BENCHMARK(BM_FrameSplit);

int32_t CountMessage(void* param, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint32_t seq = 0;
  msg->Get32(seq);
  uint32_t pad = 0;
  msg->Get32(pad);
  ++*static_cast<uint32_t*>(param);
  return 0;
}

// Server on 127.0.0.1 -> "Network" thread -> worker framing -> queue -> main-thread
// drain -> dispatch to the handler.
void BM_DispatchThroughMessageLayer(benchmark::State& state) {
  NetTestServer server;
  if (!server.Start()) return state.SkipWithError("no loopback server");
  NetClient* client = new NetClient();
  client->Initialize();
  uint32_t handled = 0;
  NetClientSetMessageHandler(client, NETMESSAGE(42), CountMessage, &handled);
  NetClientConnectDirect(client, "127.0.0.1", server.Port());
  if (!server.Accept()) return state.SkipWithError("no connection");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (client->m_netState != NS_CONNECTED && std::chrono::steady_clock::now() < deadline) NetClientPollEvents(client);
  if (client->m_netState != NS_CONNECTED) return state.SkipWithError("not connected");
  std::vector<uint8_t> stream = SmallStream(42);

  for (auto _ : state) {
    handled = 0;
    std::thread writer([&] { server.Send(stream); });
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (handled < kMessages && std::chrono::steady_clock::now() < deadline) NetClientPollEvents(client);
    writer.join();
    if (handled != kMessages) state.SkipWithError("messages lost");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
  client->Shutdown();
  delete client;
}
BENCHMARK(BM_DispatchThroughMessageLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
