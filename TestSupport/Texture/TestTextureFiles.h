// Test support: a private installation folder that the archive-aware file system reads
// loose files from, and little-endian byte builders for fixtures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Os/OsFile.h"
#include "SFile.h"
#include "TestBytes.h"
#include "TestHome.h"

// The OS layer's file names need its start-up once per process; its per-user folder
// goes below a private HOME that is removed at exit.
inline void TestOsFileInitialize() { TestStartPrivateHomeUntilExit("TextureTest"); }

// A temporary folder set as the file system's base; removed at the end of the test.
class TestInstall {
public:
  TestInstall() {
    TestOsFileInitialize();
    // In the test program's temporary folder (a benchmark's TMPDIR or /tmp).
    std::string name = testing::TempDir() + "kel-texture-XXXXXX";
    EXPECT_NE(mkdtemp(name.data()), nullptr) << name;
    m_root = name + "/";
    EXPECT_TRUE(SFileSetBaseDir(m_root.c_str()));
    SFileSetDataDir("Data");
  }
  ~TestInstall() { std::filesystem::remove_all(m_root); }
  // Writes root/relative (folders made as needed); returns the full path.
  std::string Write(const std::string& relative, const Bytes& data) const {
    std::string path = m_root + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
      if (!data.empty()) fwrite(data.data(), 1, data.size(), f);
      fclose(f);
    }
    SFileInvalidateFileMap();  // the map of loose files was built before this one existed
    return path;
  }
  const std::string& Root() const { return m_root; }

private:
  std::string m_root;
};
