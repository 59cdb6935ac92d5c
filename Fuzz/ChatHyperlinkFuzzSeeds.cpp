// Writes the seeds of the chat-link fuzzer: lines with links (and one wrapped), then
// the pointer swept over the log's bottom lines with left and right clicks, an update
// and a scroll between, so that the buttons over the links are entered, clicked and
// left.
//
//   ChatHyperlinkFuzzSeeds folder
#include <string>
#include <vector>

#include "FuzzSeedFolder.h"

namespace {

// The steps ChatHyperlinkFuzz reads (its step byte modulo 7).
const uint8_t kAdd = 7 * 5;             // 0: a line
const uint8_t kAddWrapped = 7 * 5 + 1;  // 1: a wrapped line
const uint8_t kMove = 7 * 5 + 2;        // 2, below 0x80: a move
const uint8_t kLeftClick = 149;         // 2 and 0x80, button 1
const uint8_t kRightClick = 163;        // 2 and 0x80, button 4
const uint8_t kScroll = 7 * 5 + 3;      // 3
const uint8_t kUpdate = 7 * 6 + 6;      // 6

void Text(std::vector<uint8_t>* steps, uint8_t step, const std::string& text) {
  steps->push_back(step);
  steps->push_back(uint8_t(text.size()));
  steps->insert(steps->end(), text.begin(), text.end());
}

void Sweep(std::vector<uint8_t>* steps, uint8_t click) {
  for (int x = 0; x < 256; x += 40) {
    for (uint8_t y : {3, 14}) {
      steps->insert(steps->end(), {kMove, uint8_t(x), y, click, uint8_t(x), y});
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  if (!FuzzSeedFolder(argc, argv, &folder)) return 2;
  std::vector<uint8_t> steps;
  Text(&steps, kAdd, "get |Hitem:17|h[Stone]|h now |Hplayer:Bob|h[Bob]|h");
  Text(&steps, kAddWrapped, "|cff1eff00|Hitem:9:0:0|h[A long link that wraps over two lines]|h|r and |Hquest:5|h[q]|h");
  steps.insert(steps.end(), {kUpdate, 1});
  Sweep(&steps, kLeftClick);
  steps.insert(steps.end(), {kScroll, kUpdate, 1});
  Sweep(&steps, kRightClick);
  // The first step is the seed's mode byte.
  FuzzSeedSave(folder, "links.bin", steps[0], std::vector<uint8_t>(steps.begin() + 1, steps.end()));
  return 0;
}
