// Shared fixture of the archive tests: a private temporary folder, the OS layer
// started over it, archives built with the archive writer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SFile2.h"
#include "SFile2Format.h"
#include "VekWriter.h"

class ArchiveTest : public testing::Test {
protected:
  static void SetUpTestSuite();
  void TearDown() override;

  // A file entry with the given name, contents and extra block flags.
  static VekWriterFile File(const std::string& name, const std::vector<uint8_t>& data, uint32_t flags = 0);
  static std::vector<uint8_t> Bytes(const std::string& text);
  // Deterministic test data; text = true gives letters and blanks (implode shrinks it).
  static std::vector<uint8_t> Pattern(uint32_t size, uint32_t seed, bool text = false);

  // Writes the image under the temporary folder; returns its path.
  static std::string Save(const std::string& leaf, const std::vector<uint8_t>& image);
  static std::string Write(const std::string& leaf, const std::vector<VekWriterFile>& files,
                           const VekWriterOptions& options = VekWriterOptions(), VekWriterLayout* layout = nullptr);
  // Opens and remembers the archive for TearDown; null when the open fails.
  HSARCHIVE Open(const std::string& path, int32_t priority = 0, uint32_t flags = 0);
  // The whole file through the layer, or false.
  static bool Load(HSARCHIVE archive, const std::string& name, std::vector<uint8_t>* data);

  static std::string s_dir;
  std::vector<HSARCHIVE> m_archives;
};
