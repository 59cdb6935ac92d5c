// The patch screen's program side: the stored name, the patch list (nothing is ever
// extracted or run), the apply over archives in the per-user Downloads folder, the
// failure texts, and the whole download on 127.0.0.1 (progress at most every 251 ms,
// a cut link resumed at the next login, names that are not bare reaching no file).
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CGlueMgr.h"
#include "ClientServices/ClientServices.h"
#include "GlueTestSupport.h"
#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"
#include "Linux/TestNetServer.h"
#include "Login/Login.h"
#include "Os/OsFile.h"
#include "Patch.h"
#include "TestConsole.h"
#include "VekWriter.h"

namespace {

// Exists for its side effect: the call runs while the program's globals are set up, before any
// test opens a connection.
const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);

// Asks the platform layer for the path as for a write, so the tests look where the program would
// put a download instead of assuming a folder.
std::string DownloadPath(const std::string& name) {
  char path[4096];
  OsFileResolvePath(("Downloads\\" + name).c_str(), "w", path, sizeof(path));
  return path;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A patch archive holding the files given (name, content), as the sample's are made.
std::vector<uint8_t> Archive(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<VekWriterFile> list;
  for (const auto& f : files) {
    VekWriterFile file;
    file.name = f.first;
    file.data.assign(f.second.begin(), f.second.end());
    list.push_back(file);
  }
  std::vector<uint8_t> image;
  std::string error;
  // A failed build is reported as a test failure, but the image is still returned, so the caller's
  // later checks may fail as well.
  EXPECT_TRUE(VekWriteArchive(VekWriterOptions(), list, &image, &error)) << error;
  return image;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Collects the lines Patch::RunList reports. Refused is a free function with no object to write
// to, so the list is global and must be cleared before each use.
std::vector<std::string> s_refused;
void Refused(const char* line) { s_refused.push_back(line); }

// A clock that stands still until a test moves it.
uint32_t s_now = 0;
uint32_t FakeTick() { return s_now; }

class PatchTest : public GlueTest {
protected:
  // Downloads is not part of what the base fixture resets. An archive left by an earlier test
  // would spoil the "no archive" case, and a leftover partial file would make a download resume
  // instead of starting at zero. Removing a file that isn't there is no error.
  void SetUp() override {
    GlueTest::SetUp();
    s_refused.clear();
    for (const char* name : {"kel-patch.vek", "kel-patch.vek.partial", "x", "b"})
      std::filesystem::remove(DownloadPath(name));
  }
  // The real clock comes back first, as the fake one is meant for a single test. The client side
  // is then taken down before its server stops.
  void TearDown() override {
    Patch::SetTickFunction(nullptr);
    GlueTest::TearDown();
    LoginTestServerStop(&m_server);
  }
  // Walks back from the newest event, so of several dialogs the last one counts.
  std::string LastOkay() const {
    for (auto e = g_glueEvents.rbegin(); e != g_glueEvents.rend(); ++e)
      if (e->name == "OPEN_STATUS_DIALOG" && e->arg1 == "OKAY") return e->arg2;
    return "";
  }
  size_t Count(const std::string& name) const {
    size_t n = 0;
    for (const GlueEvent& e : g_glueEvents) n += e.name == name;
    return n;
  }

  // The test server offers content under name in pieces of piece bytes.
  void StartServer(const std::string& name, const std::vector<uint8_t>& content, std::vector<const char*> extra = {},
                   const char* piece = "700") {
    // The paths and the name are kept in members because the argument list below holds bare
    // pointers into these strings. They must all be set before the list is built and stay
    // unchanged until the server has started.
    m_folder = ConsoleTestPrefPath() + "/patch-server";
    std::filesystem::create_directories(m_folder);
    WriteBytes(m_folder + "/patch", content);
    m_file = m_folder + "/patch";
    m_log = m_folder + "/log";
    // Tests search this log for the server's view of a transfer, so lines of an earlier server
    // must not remain.
    std::filesystem::remove(m_log);
    m_name = name;
    std::vector<const char*> args = {"--patch-file",  m_file.c_str(), "--patch-name", m_name.c_str(),
                                     "--patch-piece", piece,          "--log",        m_log.c_str()};
    // Further options go in before the null pointer that ends the list.
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(nullptr);
    ASSERT_TRUE(LoginTestServerStartWith("patch", "PLAYER", "PASSWORD", args.data(), &m_server));
    std::string address = "127.0.0.1:" + std::to_string(m_server.port);
    ClientServices_SetRealmListAddress(address.c_str());
    CGlueMgr::SetScreen("login");
  }
  // Each round polls the network, lets the manager act, calls each once and only then asks pred. A
  // test may therefore move its clock in each. The limit of 10 seconds runs on the real clock,
  // whatever the fake one shows.
  bool Pump(const std::function<bool()>& pred, const std::function<void()>& each = {}) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      ClientServices_PollNet();
      CGlueMgr::Idle(nullptr, nullptr);
      if (each) each();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Logs in until the download ends (nothing pending).
  bool Download(const std::function<void()>& each = {}) {
    // A link dropped by the last failure ends first.
    if (!Pump([] { return !ClientServices_IsLoginBusy(); })) return false;
    // Waiting first for the patch operation matters: a wait for nothing pending alone could end
    // before the patch has even begun. The hook each runs only in the last wait, not during the
    // login. A true result says that the download ended, not that it succeeded; the events tell
    // which.
    CGlueMgr::DefaultServerLogin("player", "password");
    if (!Pump([] { return CGlueMgr::GetPendingOp() == GLUEOP_PATCH; })) return false;
    return Pump([] { return CGlueMgr::GetPendingOp() == GLUEOP_NONE; }, each);
  }

  LoginTestServer m_server;
  std::string m_folder, m_file, m_log, m_name;
};

}  // namespace

// Only the bare word is replaced, in any mix of cases. "Patch.exe" merely begins with it and stays
// as it is, and so does an empty name.
TEST(PatchName, PatchInAnyCaseIsStoredAsTheArchive) {
  const std::pair<const char*, const char*> cases[] = {{"Patch", "kel-patch.vek"}, {"PATCH", "kel-patch.vek"},
                                                       {"patch", "kel-patch.vek"}, {"Patch.exe", "Patch.exe"},
                                                       {"other.vek", "other.vek"}, {"", ""}};
  for (const auto& c : cases) {
    char out[64];
    Patch::StoredName(c.first, out, sizeof(out));
    EXPECT_STREQ(out, c.second) << c.first;
  }
}

TEST(PatchList, ExtractAndExecuteLinesAreRefusedEveryOtherLineIsAComment) {
  struct Case {
    std::string text;
    bool ok;
    const char* refused;
  };
  // With the keyword and its blank the line has 308 characters, more than a list line can hold.
  // Its row has no expected text, so only the length of the refused line is checked.
  const std::string longName(300, 'n');
  const Case cases[] = {
      {"", true, nullptr},
      {"# comment\r\n\r\nanother comment\n", true, nullptr},
      {"Extract a.txt\nEXECUTE b\nextract\nexecute", true, nullptr},  // keywords are lower case with a blank
      {"# first\r\nextract a.txt\r\n", false, "extract a.txt"},
      {"execute updater\nextract a.txt", false, "execute updater"},
      {"extract ../x", false, "extract ../x"},
      {"extract a/b", false, "extract a/b"},
      {"extract " + longName, false, nullptr},             // cut to 259 characters, still refused
      {std::string("# c\0extract a", 13), true, nullptr},  // the list ends at a zero
  };
  for (const Case& c : cases) {
    s_refused.clear();
    // The length is passed along because a row can contain a zero byte: "# c", the zero and
    // "extract a" make 13 characters, and the command behind the zero must not be seen.
    EXPECT_EQ(Patch::RunList(c.text.data(), uint32_t(c.text.size()), Refused), c.ok) << c.text;
    // One refusal ends the list: of "execute updater" followed by "extract a.txt" only the first
    // is reported.
    ASSERT_EQ(s_refused.size(), c.ok ? 0u : 1u) << c.text;
    if (c.refused) {
      EXPECT_EQ(s_refused[0], c.refused);
    }
    if (!c.ok) {
      EXPECT_LE(s_refused[0].size(), size_t(PATCH_LINE_CHARS));
    }
  }
}

TEST_F(PatchTest, ApplyOfACommentListQuitsAndKeepsTheArchive) {
  WriteBytes(DownloadPath("kel-patch.vek"), Archive({{"prepatch.lst", "# nothing to do\r\n# really\r\n"}}));
  // 0 stands for no failure; the failing cases below return their PATCH_FAIL kind instead.
  EXPECT_EQ(Patch::Apply(), 0u);
  EXPECT_EQ(LastOkay(), "");
  EXPECT_FALSE(Saw("SET_GLUE_SCREEN", "login"));
  // The archive stays after a successful apply and is deleted only after a failed one.
  EXPECT_TRUE(Exists(DownloadPath("kel-patch.vek")));
}

TEST_F(PatchTest, ApplyFailuresShowTheTextReturnToLoginAndDeleteTheArchive) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // none: no archive at all
    uint32_t kind;
  };
  const Case cases[] = {
      {"no archive", {}, PATCH_FAIL_ARCHIVE},
      {"no list", {{"readme.txt", "hello"}}, PATCH_FAIL_LIST},
      {"extract", {{"prepatch.lst", "# update\nextract updater\n"}, {"updater", "#!/bin/sh\n"}}, PATCH_FAIL_LIST},
      {"execute", {{"prepatch.lst", "execute updater\n"}, {"updater", "#!/bin/sh\n"}}, PATCH_FAIL_LIST},
      {"traversal", {{"prepatch.lst", "extract ../x\nextract a/b\n"}, {"../x", "x"}, {"a/b", "b"}}, PATCH_FAIL_LIST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearEvents();
    // The row without files writes nothing and relies on SetUp having removed the archive. Each
    // row must itself end with the archive deleted, or the next would not start clean.
    if (!c.files.empty()) WriteBytes(DownloadPath("kel-patch.vek"), Archive(c.files));
    std::string before = ConnectionLog();
    EXPECT_EQ(Patch::Apply(), c.kind);
    EXPECT_EQ(LastOkay(), "The patch failed");
    EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "login"));
    EXPECT_FALSE(Exists(DownloadPath("kel-patch.vek")));
    std::string log = ConnectionLog().substr(before.size());
    // Only the rows with more than one file contain a list with a forbidden line, so the file
    // count tells whether a refusal must be in the log. A missing archive (0 files) or a missing
    // list (1 file) fails without one.
    EXPECT_EQ(log.find("refused") != std::string::npos, c.files.size() > 1) << log;
  }
  // Nothing of a refused list reached a file, inside the installation or beside it.
  for (const std::string& path : {ConsoleTestInstallPath() + "/updater", ConsoleTestInstallPath() + "/../x",
                                  ConsoleTestInstallPath() + "/a/b", DownloadPath("x"), DownloadPath("b")})
    EXPECT_FALSE(Exists(path)) << path;
}

TEST_F(PatchTest, DiskFullTextTakesAtLeastTwoMegabytesOtherKindsTheGeneralText) {
  // Amounts below 2 are raised to 2. The largest unsigned value is held at 2147483647, the most a
  // signed %d can show; without that limit it would appear as -1.
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "Needs 2 MB"}, {1, "Needs 2 MB"}, {40, "Needs 40 MB"}, {0xFFFFFFFFu, "Needs 2147483647 MB"}};
  for (const auto& c : cases) {
    ClearEvents();
    Patch::Fail(PATCH_FAIL_DISK_FULL, c.first);
    EXPECT_EQ(LastOkay(), c.second);
  }
  ClearEvents();
  // For any other kind the amount, here 99, has no place in the text.
  Patch::Fail(1, 99);
  EXPECT_EQ(LastOkay(), "The patch failed");
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  // A text that is no format for one number is shown as it is.
  Run("PATCH_FAILED_DISK_FULL = 'Needs %s MB'");
  ClearEvents();
  // Taken as a format, %s would make the number 5 be read as the address of a string. The text
  // must come through with its %s untouched.
  Patch::Fail(PATCH_FAIL_DISK_FULL, 5);
  EXPECT_EQ(LastOkay(), "Needs %s MB");
}

TEST_F(PatchTest, DownloadLandsInDownloadsWithoutExecuteBitsProgressSpaced) {
  std::vector<uint8_t> content = Archive({{"prepatch.lst", "# comments only\n"}, {"big.bin", std::string(60000, 'z')}});
  // Small pieces make the file arrive in many steps, so that there is progress to report between
  // start and end.
  StartServer("Patch", content, {}, "512");
  // The clock moves 50 ms per idle: reports come every sixth idle at the most.
  Patch::SetTickFunction(FakeTick);
  // Holds the clock's value for each progress event; seen marks how far the event list has been
  // read, so no event is counted twice.
  std::vector<uint32_t> reports;
  size_t seen = 0;
  ASSERT_TRUE(Download([&] {
    // Five steps make 250 ms, one short of the 251 required, hence the sixth. The clock moves
    // after the idle that sent the event, so every noted time is 50 ms late, which leaves the
    // distances between them correct.
    s_now += 50;
    for (; seen < g_glueEvents.size(); ++seen)
      if (g_glueEvents[seen].name == "PATCH_UPDATE_PROGRESS") reports.push_back(s_now);
  })) << Events();
  EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "patchdownload"));
  EXPECT_EQ(Count("PATCH_DOWNLOADED"), 1u) << Events();
  EXPECT_EQ(LastOkay(), "");
  EXPECT_FALSE(reports.empty());
  // Starts at the second report, as the first has none before it to measure from.
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i] - reports[i - 1], PATCH_PROGRESS_MS);
  EXPECT_FLOAT_EQ(Patch::Progress(), 1.0f);
  std::string path = DownloadPath("kel-patch.vek");
  EXPECT_EQ(ReadText(path), std::string(content.begin(), content.end()));
  struct stat st = {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // Octal 0111 covers the execute bits of owner, group and others; a downloaded file must have
  // none of them.
  EXPECT_EQ(st.st_mode & 0111, 0u);
  EXPECT_EQ(Patch::Apply(), 0u);
  // Seen from the other side: the server notes that the client took its offer.
  EXPECT_NE(ReadText(m_log).find("transfer accepted"), std::string::npos);
}

TEST_F(PatchTest, ACutLinkShowsDisconnectedAndResumesAtTheNextLogin) {
  std::vector<uint8_t> content = Archive({{"prepatch.lst", "# ok\n"}, {"data.bin", std::string(9000, 'q')}});
  // The server ends the link after 2500 bytes, well inside the archive.
  StartServer("Patch", content, {"--patch-fault", "cut", "--patch-cut", "2500"});
  ASSERT_TRUE(Download()) << Events();
  // The text is the one for a lost link, not the general patch failure.
  EXPECT_EQ(LastOkay(), "Disconnected");
  EXPECT_FALSE(Saw("PATCH_DOWNLOADED"));
  EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "login"));
  // What has arrived is kept under the partial name; its length decides where the next attempt
  // goes on.
  EXPECT_TRUE(Exists(DownloadPath("kel-patch.vek.partial")));
  // Without this the login screen and dialog of the first attempt would still be in the list when
  // the second is judged.
  ClearEvents();
  ASSERT_TRUE(Download()) << Events();
  EXPECT_TRUE(Saw("PATCH_DOWNLOADED")) << Events();
  EXPECT_NE(ReadText(m_log).find("transfer resumed at 2500"), std::string::npos) << ReadText(m_log);
  // Equal bytes show that the two parts were joined without a gap or a repeated piece at 2500.
  EXPECT_EQ(ReadText(DownloadPath("kel-patch.vek")), std::string(content.begin(), content.end()));
}

TEST_F(PatchTest, OfferedNamesThatAreNotBareReachNoFile) {
  for (const char* name : {"../x", "a/b"}) {
    SCOPED_TRACE(name);
    // The offered name is fixed when a server starts, so each name needs a server of its own, and
    // the previous one is stopped first.
    LoginTestServerStop(&m_server);
    ClearEvents();
    StartServer(name, std::vector<uint8_t>(100, 7));
    ASSERT_TRUE(Download()) << Events();
    // A name with a folder in it ends the download with the general text before anything is
    // stored.
    EXPECT_EQ(LastOkay(), "The patch failed");
    EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "login"));
    // The offer was declined.
    EXPECT_TRUE(Pump([this] { return ReadText(m_log).find("transfer cancelled") != std::string::npos; }));
  }
  // Looks in the places such a name could lead to: in Downloads, beside it and in the
  // installation, for most of them under the partial name as well.
  for (const std::string& path : {DownloadPath("x"), DownloadPath("b"), DownloadPath("x.partial"), DownloadPath("../x"),
                                  DownloadPath("../x.partial"), DownloadPath("a/b.partial"),
                                  ConsoleTestInstallPath() + "/x", ConsoleTestInstallPath() + "/a/b"})
    EXPECT_FALSE(Exists(path)) << path;
}

TEST_F(PatchTest, ScriptFunctionsReportProgressCancelAndApply) {
  WriteBytes(DownloadPath("kel-patch.vek"), Archive({{"prepatch.lst", "execute run.sh\n"}}));
  // The progress is read before the apply and must be 0, as nothing has been downloaded. The
  // archive's execute line then makes the apply fail.
  ASSERT_TRUE(Run("p = PatchDownloadProgress() PatchDownloadApply()"));
  EXPECT_EQ(Global("p"), "0");
  EXPECT_EQ(LastOkay(), "The patch failed");
  ClearEvents();
  // Cancelling is allowed with no download under way and still leads back to the login screen.
  ASSERT_TRUE(Run("PatchDownloadCancel()"));
  EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "login"));
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
}

TEST_F(PatchTest, OnlyTheSecondAccountOfAWorldServerIsOfferedThePatch) {
  m_folder = ConsoleTestPrefPath() + "/patch-server";
  std::filesystem::create_directories(m_folder);
  std::vector<uint8_t> content = Archive({{"prepatch.lst", "# ok\n"}});
  WriteBytes(m_folder + "/patch", content);
  m_file = m_folder + "/patch";
  // StartServer isn't used here, as it always starts the patch mode. The list must end with a null
  // pointer, and m_file must live until the server has started.
  const char* extra[] = {"--patch-account", "BOB",          "--patch-password",
                         "SECRET",          "--patch-file", m_file.c_str(),
                         "--patch-name",    "Patch",        nullptr};
  ASSERT_TRUE(LoginTestServerStartWith("world", "PLAYER", "PASSWORD", extra, &m_server));
  std::string address = "127.0.0.1:" + std::to_string(m_server.port);
  ClientServices_SetRealmListAddress(address.c_str());
  CGlueMgr::SetScreen("login");
  // Typed in lower case, while the server knows the account as BOB with the password SECRET.
  CGlueMgr::DefaultServerLogin("bob", "secret");
  ASSERT_TRUE(Pump([] { return CGlueMgr::GetPendingOp() == GLUEOP_PATCH; })) << Events();
  ASSERT_TRUE(Pump([] { return CGlueMgr::GetPendingOp() == GLUEOP_NONE; })) << Events();
  EXPECT_TRUE(Saw("PATCH_DOWNLOADED")) << Events();
  EXPECT_EQ(ReadText(DownloadPath("kel-patch.vek")), std::string(content.begin(), content.end()));
  // The player cancels; the first account logs in as the world mode says.
  Patch::Cancel();
  // The first login did show the patch screen. Clearing the events makes the last check speak of
  // the second account alone.
  ClearEvents();
  // The cancelled login's link may still be closing; a new login starts only when it has ended.
  ASSERT_TRUE(Pump([] { return !ClientServices_IsLoginBusy(); }));
  CGlueMgr::DefaultServerLogin("player", "password");
  EXPECT_TRUE(Pump([this] { return Saw("SET_GLUE_SCREEN", "charselect"); })) << Events();
  EXPECT_FALSE(Saw("SET_GLUE_SCREEN", "patchdownload"));
}

// A logon result may ask for the patch before the offer names the file (the state is
// raised here as the services' poll would for it): the patch screen waits for the
// offer and downloads it, or fails with its own text when the link ends without one.
TEST_F(PatchTest, APatchAskedBeforeTheOfferWaitsForIt) {
  std::vector<uint8_t> content = Archive({{"prepatch.lst", "# ok\n"}});
  StartServer("Patch", content);
  CGlueMgr::DefaultServerLogin("player", "password");
  // Called straight after the login starts, with no network poll between, so the offer can't have
  // been taken in yet.
  CGlueMgr::LoginResponse(LOGIN_STATE_PATCH_REQUIRED, 0, nullptr);
  // One idle must be enough to open the patch screen, even though there is no file to fetch so
  // far.
  CGlueMgr::Idle(nullptr, nullptr);
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_PATCH);
  EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "patchdownload"));
  // From here the polls bring in the real offer, and the same pending operation carries on with it
  // to the end.
  ASSERT_TRUE(Pump([] { return CGlueMgr::GetPendingOp() == GLUEOP_NONE; })) << Events();
  EXPECT_EQ(LastOkay(), "") << Events();
  EXPECT_TRUE(Saw("PATCH_DOWNLOADED")) << Events();
  EXPECT_EQ(ReadText(DownloadPath("kel-patch.vek")), std::string(content.begin(), content.end()));
}

TEST_F(PatchTest, APatchAskedWithoutAnOfferFailsWithThePatchText) {
  // Supplies a port for an address where this test starts no server, so the link ends without an
  // offer.
  NetTestClosedPort closed;
  ASSERT_NE(closed.Port(), 0);
  std::string address = "127.0.0.1:" + std::to_string(closed.Port());
  ClientServices_SetRealmListAddress(address.c_str());
  CGlueMgr::SetScreen("login");
  CGlueMgr::DefaultServerLogin("player", "password");
  CGlueMgr::LoginResponse(LOGIN_STATE_PATCH_REQUIRED, 0, nullptr);
  CGlueMgr::Idle(nullptr, nullptr);
  ASSERT_TRUE(Pump([] { return CGlueMgr::GetPendingOp() == GLUEOP_NONE; })) << Events();
  // The patch failure replaces the text a failed connection would show, because the patch was
  // already pending when the link ended.
  EXPECT_EQ(LastOkay(), "The patch failed") << Events();
  EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "login"));
  // No file name was ever offered; a download begun anyway would have left a partial file with
  // nothing before its ending.
  EXPECT_FALSE(Exists(DownloadPath(".partial")));
}
