/*
 * Checks how the client's archives fill their slots, which archive answers a name that several
 * hold, and what is left after a failed open or a close. The fixture's tests prepare an
 * installation on disk, make it current with UseInstallation and only then open the archives.
 * Contents are checked by slot through Which and by name through AppTestLoadGameFile. The
 * temporary tree and the file system's state are shared by the whole process, so TearDown closes
 * the archives and removes the per-user patch folder.
 */
#include "ClientArchives.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ClientAppTestEnv.h"
#include "SFile.h"

namespace {

// Which archive a slot holds: its own "which.txt".
std::string Which(SArchive* archive) {
  // The bracketed results match no archive's name, so a failed comparison shows whether the slot
  // was empty or its file unreadable.
  if (!archive) return "(null)";
  void* buffer = nullptr;
  uint32_t size = 0;
  // Reads from this one archive, whatever its priority: with a patch that also holds "which.txt",
  // the model slot still gives "model".
  if (!SFileLoadFileEx(archive, "which.txt", &buffer, &size, 0, 0, nullptr)) return "(unreadable)";
  std::string text(static_cast<const char*>(buffer), size);
  SFileUnloadFile(buffer);
  return text;
}

class ClientArchivesTest : public testing::Test {
protected:
  // Makes dir the data directory, as the start-up does.
  void UseInstallation(const std::string& dir) {
    ASSERT_EQ(0, chdir(dir.c_str()));
    ASSERT_TRUE(SFileSetBaseDir((dir + "/").c_str()));
    SFileSetDataDir("Data\\");
    // Drops the map of loose files, so that names found under an earlier test's installation do
    // not carry over.
    SFileInvalidateFileMap();
  }
  void TearDown() override {
    ClientCloseArchives();
    // Every installation shares this folder; a patch left here would be found by later tests,
    // including those that expect a patch count of 0.
    std::filesystem::remove_all(AppTestPrefPath() + "/Data");
  }
};

TEST_F(ClientArchivesTest, BaseArchivesFillTheirSlotsInDecreasingPriority) {
  UseInstallation(AppTestMakeInstallation("Base"));
  ASSERT_TRUE(ClientOpenArchives());
  EXPECT_EQ(0u, ClientGetPatchArchiveCount());
  const char* const expected[NUM_DATA_ARCHIVES] = {"model", "texture",   "terrain", "wmo",    "sound",
                                                   "misc",  "interface", "fonts",   "speech", "dbc"};
  for (uint32_t n = 0; n < NUM_DATA_ARCHIVES; ++n) EXPECT_EQ(expected[n], Which(ClientGetDataArchive(n))) << n;
  // A name held by several archives comes from the one of highest priority.
  EXPECT_EQ("model", AppTestLoadGameFile("all.txt"));
  // Held by texture and dbc only, so the earlier slot wins; "dbc.txt" is in the last archive alone
  // and shows that the search gets that far.
  EXPECT_EQ("texture", AppTestLoadGameFile("pair.txt"));
  EXPECT_EQ("dbc", AppTestLoadGameFile("dbc.txt"));
}

TEST_F(ClientArchivesTest, PatchInTheDataFolderOverridesTheBaseArchives) {
  std::string dir = AppTestMakeInstallation("Patched");
  AppTestWriteArchive(dir + "/Data/patch.VEK", {{"which.txt", "patch"}, {"pair.txt", "patch"}});
  UseInstallation(dir);
  ASSERT_TRUE(ClientOpenArchives());
  EXPECT_EQ(1u, ClientGetPatchArchiveCount());
  EXPECT_EQ("model", Which(ClientGetDataArchive(DATA_ARCHIVE_MODEL)));
  EXPECT_EQ("dbc", Which(ClientGetDataArchive(DATA_ARCHIVE_DBC)));
  EXPECT_EQ("patch", AppTestLoadGameFile("pair.txt"));
  EXPECT_EQ("patch", AppTestLoadGameFile("which.txt"));
  // The patch has no "all.txt", so this name falls through to the base archives.
  EXPECT_EQ("model", AppTestLoadGameFile("all.txt"));
}

TEST_F(ClientArchivesTest, PatchInThePerUserFolderIsFoundToo) {
  std::string dir = AppTestMakeInstallation("UserPatched");
  // The text differs from the "patch" of the Data folder's test, and the installation itself holds
  // no patch, so only the per-user archive can give this answer.
  AppTestWriteArchive(AppTestPrefPath() + "/Data/patch.VEK", {{"pair.txt", "user patch"}});
  UseInstallation(dir);
  ASSERT_TRUE(ClientOpenArchives());
  EXPECT_EQ(1u, ClientGetPatchArchiveCount());
  EXPECT_EQ("user patch", AppTestLoadGameFile("pair.txt"));
}

// A bad patch does not fail the opening: the count stays 0 and the base archives keep their slots.
TEST_F(ClientArchivesTest, UnreadablePatchTakesNoSlot) {
  std::string dir = AppTestMakeInstallation("BadPatch");
  AppTestWriteFile(dir + "/Data/patch.VEK", "not an archive");
  UseInstallation(dir);
  ASSERT_TRUE(ClientOpenArchives());
  EXPECT_EQ(0u, ClientGetPatchArchiveCount());
  EXPECT_EQ("model", Which(ClientGetDataArchive(DATA_ARCHIVE_MODEL)));
  EXPECT_EQ("dbc", Which(ClientGetDataArchive(DATA_ARCHIVE_DBC)));
}

// A base archive that is missing, a folder or no archive leaves its slot empty;
// the others still open and are read.
TEST_F(ClientArchivesTest, UnopenableArchiveLeavesItsSlotEmpty) {
  const char* const kinds[] = {"missing", "folder", "folder with a file", "not an archive"};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    // The archive is left out here, and the lines below put a folder or a text file in its place;
    // for "missing" none of them applies.
    std::string dir = AppTestMakeInstallation(std::string("NoSpeech ") + kind, {"speech"});
    std::string speech = dir + "/Data/speech.VEK";
    const std::string k = kind;
    // Compares the first six characters, so it covers both folder kinds.
    if (k.compare(0, 6, "folder") == 0) std::filesystem::create_directories(speech);
    if (k == "folder with a file") AppTestWriteFile(speech + "/which.txt", "folder");
    if (k == "not an archive") AppTestWriteFile(speech, "not an archive");
    UseInstallation(dir);
    ASSERT_TRUE(ClientOpenArchives());
    EXPECT_EQ(nullptr, ClientGetDataArchive(DATA_ARCHIVE_SPEECH));
    EXPECT_EQ("dbc", Which(ClientGetDataArchive(DATA_ARCHIVE_DBC)));
    EXPECT_EQ("texture", AppTestLoadGameFile("pair.txt"));
    // TearDown runs once, after the loop, so each round closes its own archives before the next
    // installation is used.
    ClientCloseArchives();
  }
}

// One missing base archive is tolerated, but with an empty Data folder the opening as a whole
// reports failure.
TEST_F(ClientArchivesTest, NoArchiveAtAllFails) {
  std::string dir = AppTestRoot() + "/Empty";
  std::filesystem::create_directories(dir + "/Data");
  UseInstallation(dir);
  EXPECT_FALSE(ClientOpenArchives());
  for (uint32_t n = 0; n < NUM_DATA_ARCHIVES; ++n) EXPECT_EQ(nullptr, ClientGetDataArchive(n));
}

TEST_F(ClientArchivesTest, CloseEmptiesTheSlots) {
  UseInstallation(AppTestMakeInstallation("Closed"));
  ASSERT_TRUE(ClientOpenArchives());
  ClientCloseArchives();
  for (uint32_t n = 0; n < NUM_DATA_ARCHIVES; ++n) EXPECT_EQ(nullptr, ClientGetDataArchive(n));
  EXPECT_EQ("", AppTestLoadGameFile("all.txt"));
  // A second close, with the slots already empty, must do no harm; TearDown then adds a third.
  ClientCloseArchives();
}

// The index is one past the last slot. EXPECT_DEATH runs the call in a child process and looks for
// the text in its error output, so the failed condition must be printed there.
TEST(ClientArchivesDeathTest, IndexBeyondTheBaseArchivesIsFatal) {
  EXPECT_DEATH(ClientGetDataArchive(NUM_DATA_ARCHIVES), "archive < NUM_DATA_ARCHIVES");
}

}  // namespace
