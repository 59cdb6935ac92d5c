/*
 * Checks the one process-wide provider slot: opens return null while it is empty, and registering
 * into a full slot or unregistering a provider that is not in it ends the process. Each test
 * empties the slot again for the next one.
 */
#include "SFileProvider.h"

#include <gtest/gtest.h>

#include "SZipTestFiles.h"

namespace {

TEST(SFileProviderTest, OpensThroughTheRegisteredProviderOnly) {
  ztest::ScratchDir dir;
  ztest::WriteFile(dir.Path("file.txt"), ztest::Bytes{'h', 'i'});
  EXPECT_EQ(SFileProviderOpen(dir.Path("file.txt").c_str()), nullptr);

  SFileRegisterProvider(g_testFileSystemProvider);
  KELPROVIDERFILE* file = SFileProviderOpen(dir.Path("file.txt").c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->m_provider, &g_testFileSystemProvider);
  // Zero-filled, so the two bytes read form a terminated string.
  char text[4] = {};
  EXPECT_EQ(fread(text, 1, sizeof(text), static_cast<TestFileSystemProvider::FILERECORD*>(file)->m_stream), 2u);
  EXPECT_STREQ(text, "hi");
  file->m_provider->Close(file);
  EXPECT_EQ(SFileProviderOpen(dir.Path("missing.txt").c_str()), nullptr);
  SFileUnregisterProvider(g_testFileSystemProvider);

  EXPECT_EQ(SFileProviderOpen(dir.Path("file.txt").c_str()), nullptr);
}

TEST(SFileProviderTest, TheSlotHoldsOneProvider) {
  TestFileSystemProvider other;
  SFileRegisterProvider(g_testFileSystemProvider);
  // Death tests run in a child process, so the slot here still holds the first provider
  // afterwards.
  EXPECT_DEATH(SFileRegisterProvider(other), "m_providerList == __null");
  EXPECT_DEATH(SFileUnregisterProvider(other), "m_providerList == &provider");
  SFileUnregisterProvider(g_testFileSystemProvider);
  EXPECT_DEATH(SFileUnregisterProvider(g_testFileSystemProvider), "m_providerList == &provider");
}

}  // namespace
