// The sample tests' start of the client on the built sample installation (its folder
// given): its game folder the working directory and the file system's base, its
// archives only (no loose files on disk), optionally the tables and the model files
// loaded, once per test suite.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ClientArchives.h"
#include "DBClient.h"
#include "Model/File/MdlFile.h"
#include "SFile.h"
#include "TestFiles.h"

namespace samplegame {

inline void Open(const std::filesystem::path& sample, bool tables) {
  sfiletest::Root();
  std::string game = (sample / "Game").string() + "/";
  ASSERT_EQ(chdir(game.c_str()), 0) << game;
  SFileDisableArchiveDiskSearch();
  ASSERT_TRUE(SFileSetBaseDir(game.c_str()));
  SFileSetDataDir("Data\\");
  ASSERT_TRUE(ClientOpenArchives());
  if (!tables) return;
  ASSERT_TRUE(ClientDBLoadAll());
  MDLFileInitialize();
}

// A file of the archives that is not empty.
inline bool InArchives(const std::string& name) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFileEx(nullptr, name.c_str(), &buffer, &size, 0, 0, nullptr)) return false;
  SFileUnloadFile(buffer);
  return size > 0;
}

inline void Close(bool tables) {
  if (tables) MDLFileShutdown();
  ClientCloseArchives();
}

}  // namespace samplegame
