// Helpers of the network tests: bounded waits and a connection response that records.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/CDataStore.h"
#include "KelConnection.h"
#include "SThreadId.h"

// Calls step and tests pred until pred holds or timeoutMs pass.
inline bool NetTestWait(const std::function<bool()>& pred, const std::function<void()>& step = nullptr,
                        int timeoutMs = 5000) {
  // The steady clock keeps the limit right even if the system time is changed during the wait.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (step) step();
    // Tested after the step and before the deadline, so the condition is checked at least once
    // even with a timeout of 0.
    if (pred()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Counts and stores what a connection reports, with the mutex m guarding the records because
// callbacks may come from other threads than the test's. Tests read the fields through Wait or
// while holding m.
class RecordingResponse : public KelConnectionResponse {
public:
  void MessageReceived(KelConnection* conn, uint32_t time, CDataStore* msg) override {
    // Copies the message from its first byte, whatever has been read so far, and does so before
    // the hook runs.
    std::vector<uint8_t> body(msg->m_data, msg->m_data + msg->m_size);
    // Called without holding m, so the hook may itself lock it. The message is recorded only after
    // the hook returns.
    if (onMessage) onMessage(conn);
    std::lock_guard<std::mutex> lock(m);
    messages.push_back(body);
    threads.push_back(SGetCurrentThreadId());
  }
  void Connected(KelConnection*, KelConnection* accepted, uint32_t, const NETADDR*) override {
    std::lock_guard<std::mutex> lock(m);
    ++connected;
    // The connection is listed only when one was accepted, while connected counts both cases.
    if (accepted) acceptedConns.push_back(accepted);
    threads.push_back(SGetCurrentThreadId());
  }
  void ConnectFailed(KelConnection*, uint32_t, const NETADDR*) override {
    std::lock_guard<std::mutex> lock(m);
    ++failed;
    threads.push_back(SGetCurrentThreadId());
  }
  void Disconnected(KelConnection*, uint32_t, const NETADDR*) override {
    std::lock_guard<std::mutex> lock(m);
    // No thread is noted here, nor for raw data or a drained queue, so threads covers just
    // messages, connects and failed connects, in order of arrival.
    ++disconnected;
  }
  void DataReceived(KelConnection*, uint32_t, const void* data, uint32_t bytes) override {
    std::lock_guard<std::mutex> lock(m);
    // Appends to one run of bytes; where one delivery ended and the next began is not kept.
    raw.insert(raw.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
  }
  void SendQueueDrained(KelConnection*) override {
    std::lock_guard<std::mutex> lock(m);
    ++drained;
  }

  bool Wait(const std::function<bool()>& pred, int timeoutMs = 5000) {
    return NetTestWait(
        [&] {
          // Held only while pred runs, so callbacks can record between polls. The mutex is not
          // recursive: pred must not lock m or call Wait.
          std::lock_guard<std::mutex> lock(m);
          return pred();
        },
        nullptr, timeoutMs);
  }

  std::mutex m;
  // Read without the lock, so set it before messages can arrive.
  std::function<void(KelConnection*)> onMessage;
  std::vector<std::vector<uint8_t>> messages;
  std::vector<uint32_t> threads;
  std::vector<KelConnection*> acceptedConns;
  std::vector<uint8_t> raw;
  int connected = 0, failed = 0, disconnected = 0, drained = 0;
};
