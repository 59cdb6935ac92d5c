// The patch download on 127.0.0.1: the test login server answers the proof with a
// patch offer, the client services hand the offered pieces to a FileDownload (as the
// patch screen will), and the file lands in the per-user Downloads folder; a link cut
// halfway resumes at the next login.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClientServices/ClientServices.h"
#include "FileDownload/FileDownload.h"
#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"
#include "Login/Login.h"
#include "Os/OsFile.h"
#include "TestClientServices.h"
#include "TestConnection.h"
#include "TestTempRoot.h"

namespace {

// Runs during static initialisation, before main. A thread inherits the signal mask of the thread
// that creates it, so the blocking has to come before a test starts one.
const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);

using Bytes = std::vector<uint8_t>;

// The transferData hook is a plain function with no context argument, so the running download is
// reached through this pointer. It is borrowed: clear it before the FileDownload it points at goes
// out of scope.
FileDownload* g_download = nullptr;
// Pieces that arrive while no download is set are dropped.
void StorePiece(const uint8_t* bytes, uint16_t count) {
  if (g_download) g_download->Write(bytes, count);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string DownloadPath(const std::string& name) {
  char path[4096];
  OsFileResolvePath(("Downloads\\" + name).c_str(), "w", path, sizeof(path));
  return path;
}

class PatchDownloadLoopback : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ClientTestInitializeFiles(); }
  void SetUp() override {
    ClientTestInstallHooks();
    // Starts from the hooks just installed and replaces only transferData, so the others, such as
    // those that fill g_record, stay in place.
    CLIENTSERVICESHOOKS hooks = *ClientServicesHooks();
    hooks.transferData = StorePiece;
    ClientServicesSetHooks(&hooks);
    m_folder = TestTempFolder("kel-patch");
    ASSERT_FALSE(m_folder.empty());
    // Bytes that do not repeat within a piece, so a misplaced piece changes the MD5.
    for (uint32_t i = 0; i < 5000; ++i) m_content.push_back(uint8_t((i * 7919u) >> 3 ^ i));
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the server opens it.
    std::ofstream(m_folder + "/patch", std::ios::binary)
        .write(reinterpret_cast<const char*>(m_content.data()), std::streamsize(m_content.size()));
    // A .partial left by an earlier run would make Begin resume instead of returning 0, and a
    // finished file would break the check that a failed download leaves none.
    std::remove(DownloadPath("kel-patch.bin").c_str());
    std::remove(DownloadPath("kel-patch.bin.partial").c_str());
    ClientServices_Initialize(nullptr);
  }
  // The pointer is cleared first because the test's FileDownload is already gone here. rmdir takes
  // only an empty folder, hence the two removals before it.
  void TearDown() override {
    g_download = nullptr;
    ClientServices_Destroy();
    ClientServicesSetHooks(nullptr);
    LoginTestServerStop(&m_server);
    std::remove((m_folder + "/patch").c_str());
    std::remove((m_folder + "/log").c_str());
    rmdir(m_folder.c_str());
  }
  // The argument list holds raw pointers into file and log, so both must stay named locals until
  // the server has started. With pieces of 700 the 5,000 bytes make seven full pieces and a last
  // one of 100. ASSERT_TRUE needs the function to return void.
  void Start(std::vector<const char*> extra) {
    const std::string file = m_folder + "/patch", log = m_folder + "/log";
    std::vector<const char*> args = {"--patch-file",  file.c_str(), "--patch-name", "kel-patch.bin",
                                     "--patch-piece", "700",        "--log",        log.c_str()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(nullptr);
    ASSERT_TRUE(LoginTestServerStartWith("patch", "ALICE", "PASSWORD", args.data(), &m_server));
    std::string address = "127.0.0.1:" + std::to_string(m_server.port);
    ClientServices_SetRealmListAddress(address.c_str());
  }
  static bool PollUntil(const std::function<bool()>& pred) {
    return NetTestWait(
        pred, [] { ClientServices_PollNet(); }, 10000);
  }
  // Searches the whole record, not just the latest state, so a state passed through between two
  // checks still counts.
  static bool Saw(uint32_t state) {
    return std::find(g_record.states.begin(), g_record.states.end(), state) != g_record.states.end();
  }
  // Logs in until the offer and starts the download into d: its Begin's offset.
  uint64_t LoginAndBegin(FileDownload* d) {
    // Without this the second login would find the first one's LOGIN_STATE_PATCH_REQUIRED and go
    // on before the new offer is there.
    g_record.states.clear();
    ClientServices_Login("alice", "password");
    EXPECT_TRUE(PollUntil([] { return Saw(LOGIN_STATE_PATCH_REQUIRED); }));
    EXPECT_STREQ(ClientServices_GetTransferFileName(), "kel-patch.bin");
    EXPECT_EQ(ClientServices_GetTransferSize(), m_content.size());
    // A value Begin cannot return here, so an offset left unset is not mistaken for a start at 0.
    uint64_t offset = ~0ull;
    EXPECT_EQ(d->Begin(ClientServices_GetTransferFileName(), ClientServices_GetTransferDigest(),
                       ClientServices_GetTransferSize(), &offset),
              1);
    // Set before the reply: accepting lets the server send, and a piece handed over earlier would
    // be lost in StorePiece.
    g_download = d;
    ClientServices_ReplyTransfer(true, offset);
    return offset;
  }
  // Waits until the login is idle, so that the next login or the teardown does not meet one still
  // closing.
  void EndLogin() {
    g_download = nullptr;
    ClientServices_DisconnectLogin();
    PollUntil([] { return !ClientServices_IsLoginBusy(); });
  }
  std::string ServerLog() const { return ReadText(m_folder + "/log"); }

  LoginTestServer m_server;
  std::string m_folder;
  Bytes m_content;
};

}  // namespace

TEST_F(PatchDownloadLoopback, DownloadLandsInDownloadsWithItsMd5) {
  Start({});
  FileDownload d;
  EXPECT_EQ(LoginAndBegin(&d), 0u);
  ASSERT_TRUE(PollUntil([&] { return d.GetStatus() != FILE_DOWNLOAD_RUNNING; }));
  EXPECT_EQ(d.GetStatus(), uint32_t(FILE_DOWNLOAD_COMPLETE));
  // The file is looked up under its final name only after this call; the .partial must be gone by
  // then.
  d.Complete();
  EndLogin();
  EXPECT_EQ(ReadText(DownloadPath("kel-patch.bin")), std::string(m_content.begin(), m_content.end()));
  EXPECT_FALSE(std::ifstream(DownloadPath("kel-patch.bin.partial")).good());
  EXPECT_NE(ServerLog().find("transfer accepted"), std::string::npos);
}

TEST_F(PatchDownloadLoopback, CutHalfwayResumesAtTheNextLogin) {
  // 2,500 is no multiple of 700 (three pieces make 2,100, four 2,800), so the resume point lies
  // inside a piece.
  Start({"--patch-fault", "cut", "--patch-cut", "2500"});
  {
    FileDownload d;
    EXPECT_EQ(LoginAndBegin(&d), 0u);
    // The server closes the link after 2,500 bytes: the patch screen cancels, keeping the part.
    ASSERT_TRUE(PollUntil([] { return Saw(LOGIN_STATE_DISCONNECTED); }));
    // Losing the link does not end the download by itself: the status stays running until the
    // owner cancels.
    EXPECT_EQ(d.GetStatus(), uint32_t(FILE_DOWNLOAD_RUNNING));
    g_download = nullptr;
    d.Cancel();
    d.Close(false, false);
  }
  EXPECT_TRUE(std::ifstream(DownloadPath("kel-patch.bin.partial")).good());
  // The first FileDownload has left its scope, so this one depends only on what is on disk: 2,500
  // bytes there make Begin return 2500.
  FileDownload again;
  EXPECT_EQ(LoginAndBegin(&again), 2500u);
  ASSERT_TRUE(PollUntil([&] { return again.GetStatus() != FILE_DOWNLOAD_RUNNING; }));
  EXPECT_EQ(again.GetStatus(), uint32_t(FILE_DOWNLOAD_COMPLETE));
  again.Complete();
  EndLogin();
  EXPECT_EQ(ReadText(DownloadPath("kel-patch.bin")), std::string(m_content.begin(), m_content.end()));
  EXPECT_NE(ServerLog().find("transfer resumed at 2500"), std::string::npos);
}

TEST_F(PatchDownloadLoopback, AWrongMd5OrAPiecePastTheSizeFails) {
  for (const char* fault : {"md5", "past"}) {
    SCOPED_TRACE(fault);
    // Each fault needs a server of its own. On the first pass none has been started yet, so the
    // stop also has to accept an unused LoginTestServer.
    LoginTestServerStop(&m_server);
    Start({"--patch-fault", fault});
    FileDownload d;
    LoginAndBegin(&d);
    ASSERT_TRUE(PollUntil([&] { return d.GetStatus() != FILE_DOWNLOAD_RUNNING; }));
    EXPECT_EQ(d.GetStatus(), uint32_t(FILE_DOWNLOAD_FAILED));
    EndLogin();
    d.Close(true, false);
    EXPECT_FALSE(std::ifstream(DownloadPath("kel-patch.bin")).good());
  }
}
