// Test-only writer of shader files, from the file format: header, offset table,
// then per target the permutation records (two parameter lists, a kept word, the
// code and its padding). Shared by the shader tests and the fuzzer's seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct ShaderWriter {
  struct Param {
    std::string name;
    uint32_t reg, type;
  };
  struct Permutation {
    std::vector<Param> first, second;
    std::string code;
  };

  std::vector<uint8_t> bytes;
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  }
  void Params(const std::vector<Param>& params) {
    U32(uint32_t(params.size()));
    for (const Param& p : params) {
      char name[64] = {};
      memcpy(name, p.name.data(), p.name.size() < 64 ? p.name.size() : 64);
      bytes.insert(bytes.end(), name, name + 64);
      U32(p.reg);
      for (int i = 0; i < 16; ++i) U32(0x3F800000);  // 1.0f
      U32(p.type);
      U32(0);
      U32(0);
    }
  }
  // A file with the permutations stored for one target.
  static std::vector<uint8_t> File(const char* magic, uint32_t targets, uint32_t target,
                                   const std::vector<Permutation>& perms, uint32_t count = ~0u) {
    ShaderWriter w;
    w.bytes.insert(w.bytes.end(), magic, magic + 4);
    w.U32(0x00010003);
    w.U32(count == ~0u ? uint32_t(perms.size()) : count);
    uint32_t blockOffset = 12 + targets * 4;
    for (uint32_t t = 0; t < targets; ++t) w.U32(t == target ? blockOffset : 0);
    for (const Permutation& p : perms) {
      w.Params(p.first);
      w.Params(p.second);
      w.U32(0xABCD);
      w.U32(uint32_t(p.code.size()));
      w.bytes.insert(w.bytes.end(), p.code.begin(), p.code.end());
      while (w.bytes.size() % 4) w.bytes.push_back(0);
    }
    return w.bytes;
  }
};
