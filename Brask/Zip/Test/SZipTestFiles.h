// Test-only helpers of the zip and compressed-file tests: a scratch directory,
// whole-file I/O, running Python 3 and sample contents.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ztest {

using Bytes = std::vector<uint8_t>;

// A directory removed with its contents at the end of the scope.
class ScratchDir {
public:
  // In the test program's temporary folder (a seed runner's TMPDIR or /tmp).
  ScratchDir() : m_path(testing::TempDir() + "kelzipXXXXXX") {
    EXPECT_NE(mkdtemp(m_path.data()), nullptr) << "cannot make " << m_path;
  }
  ~ScratchDir() { std::system(("rm -rf '" + m_path + "'").c_str()); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string Path(const std::string& name) const { return m_path + "/" + name; }
  const std::string& Root() const { return m_path; }

private:
  std::string m_path;
};

inline void WriteFile(const std::string& path, const Bytes& data) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!data.empty()) {
    ASSERT_EQ(fwrite(data.data(), 1, data.size(), f), data.size());
  }
  fclose(f);
}

inline Bytes ReadFile(const std::string& path) {
  Bytes data;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return data;
  uint8_t chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof(chunk), f)) > 0) data.insert(data.end(), chunk, chunk + n);
  fclose(f);
  return data;
}

// Runs a Python 3 program with the directory as its working directory; true when it exited with 0.
inline bool RunPython(const ScratchDir& dir, const std::string& program) {
  std::string script = dir.Path("make.py");
  WriteFile(script, Bytes(program.begin(), program.end()));
  std::string command = "cd '" + dir.Root() + "' && python3 make.py";
  return std::system(command.c_str()) == 0;
}

// Text that compresses well, mixed with pseudo-random runs that do not.
inline Bytes Sample(size_t size, uint32_t seed) {
  Bytes data;
  data.reserve(size);
  while (data.size() < size) {
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 16) & 1) {
      std::string line = "line " + std::to_string(seed % 97) + " of a repetitive text\n";
      data.insert(data.end(), line.begin(), line.end());
    } else {
      for (int i = 0; i < 40; ++i) data.push_back(static_cast<uint8_t>((seed = seed * 69069u + 1u) >> 24));
    }
  }
  data.resize(size);
  return data;
}

}  // namespace ztest
