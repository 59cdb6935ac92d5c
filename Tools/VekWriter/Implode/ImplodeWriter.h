// Writer of implode streams: the header (literal mode, dictionary code), then
// literals and matches with the format's fixed canonical codes, written bit-inverted,
// extra bits plain, least significant bit first. There is no match search: callers
// choose every literal and match themselves (the archive writer emits literals only,
// the codec tests hand-craft streams).
#pragma once

#include <cstdint>
#include <vector>

class CImplodeWriter {
public:
  // mode 0: plain 8-bit literals, 1: coded literals; dict 4, 5 or 6 (written as given).
  CImplodeWriter(uint32_t mode, uint32_t dict);
  void Literal(uint8_t byte);
  // length 2..518 (519 is the end), distance 1..4096 (at most 256 for length 2).
  void Match(uint32_t length, uint32_t distance);
  void End();
  // The stream so far, a partial last byte included.
  std::vector<uint8_t> Bytes() const;

private:
  void PutLength(uint32_t length);
  // Canonical code, first (most significant) bit first, each bit inverted.
  void PutCode(uint32_t code, uint32_t length);
  void Put(uint32_t value, uint32_t bits);

  uint32_t m_mode, m_dict;
  uint8_t m_litLen[256], m_lenLen[16], m_distLen[64];
  uint16_t m_litCode[256], m_lenCode[16], m_distCode[64];
  std::vector<uint8_t> m_out;
  uint32_t m_buf = 0, m_count = 0;
};
