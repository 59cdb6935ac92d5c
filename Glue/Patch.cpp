// The patch download's steps in the glue manager's idle, its failures and the
// apply. The file lands in the per-user "Downloads" folder; the apply opens it
// there.
#include "Patch.h"

#include <cstring>
#include <new>

#include "CGlueMgrInternal.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleVar.h"
#include "FileDownload/FileDownload.h"
#include "GlueScriptEvents.h"
#include "Os/OsFile.h"
#include "Os/OsTime.h"
#include "SFile.h"
#include "SMem.h"
#include "SStr.h"
#include "SStrPos.h"

namespace {

const char kStoredArchive[] = FILE_DOWNLOAD_FOLDER "\\" PATCH_ARCHIVE_NAME;

FileDownload* s_download = nullptr;
// The server asked for the patch before offering the file: the download waits for it.
bool s_awaitingOffer = false;
uint32_t s_patchStartTick = 0;
uint32_t s_patchProgressTick = 0;
float s_patchProgress = 0.0f;
uint32_t (*s_tick)() = OsGetTickCount;

void FreeDownload() {
  if (!s_download) return;
  s_download->~FileDownload();
  SMemFree(s_download, __FILE__, __LINE__, 0);
  s_download = nullptr;
}

void LogRefused(const char* line) {
  CGlueMgr::ConnectionLogPrintf("PATCH: refused \"%s\" of %s: patches are never extracted or run", line,
                                PATCH_LIST_NAME);
  // Nothing is pending during the apply, so the idle would not write the line yet.
  GlueFlushConsoleStrings();
}

// A new download of the offer at hand, and the answer to the offer.
void BeginDownload() {
  s_download = new (SMemAlloc(sizeof(FileDownload), __FILE__, __LINE__, 0)) FileDownload;
  char name[FILE_DOWNLOAD_NAME_MAX + 1];
  Patch::StoredName(ClientServices_GetTransferFileName(), name, sizeof(name));
  const uint8_t* digest = ClientServices_GetTransferDigest();
  uint8_t md5[16] = {};
  if (digest) memcpy(md5, digest, sizeof(md5));
  uint64_t offset = 0;
  // 1: data wanted from offset (0 from the start); 0: complete already, or the
  // start failed, which the next poll reports.
  int32_t wanted = s_download->Begin(name, md5, ClientServices_GetTransferSize(), &offset);
  ClientServices_ReplyTransfer(wanted == 1, wanted == 1 ? offset : 0);
}

}  // namespace

void Patch::SetTickFunction(uint32_t (*tick)()) { s_tick = tick ? tick : OsGetTickCount; }

void Patch::StoredName(const char* offered, char* out, uint32_t chars) {
  SStrCopy(out, offered && SStrCmpI(offered, "Patch") == 0 ? PATCH_ARCHIVE_NAME : (offered ? offered : ""), chars);
}

float Patch::Progress() { return s_patchProgress; }

void Patch::Data(const uint8_t* bytes, uint16_t count) {
  if (s_download && bytes) s_download->Write(bytes, count);
}

void Patch::Shutdown() {
  FreeDownload();
  s_awaitingOffer = false;
  s_patchProgress = 0.0f;
}

void Patch::Start() {
  // The terms are shown again at the next start.
  if (CVar* readTOS = CVar_Lookup("readTOS")) CVar_Set(readTOS, "-1", true, false, false);
  GlueSignal(GLUE_CLOSE_STATUS_DIALOG);
  g_glue.pendingOp = GLUEOP_PATCH;
  CGlueMgr::SetScreen("patchdownload");
  s_patchStartTick = s_patchProgressTick = s_tick();
  s_patchProgress = 0.0f;
  FreeDownload();
  // A logon result may ask for the patch before the offer names it; a download of
  // no name would only fail.
  s_awaitingOffer = !ClientServices_HasTransferOffer();
  if (!s_awaitingOffer) BeginDownload();
}

void Patch::Poll() {
  if (s_awaitingOffer) {
    if (ClientServices_HasTransferOffer()) {
      s_awaitingOffer = false;
      BeginDownload();
    } else if (!ClientServices_IsLoginBusy()) {
      // The link ended without an offer: nothing can be downloaded.
      s_awaitingOffer = false;
      Fail(0, 0);
    }
    return;
  }
  if (!s_download) {
    g_glue.pendingOp = GLUEOP_NONE;
    return;
  }
  uint32_t status = s_download->GetStatus();
  if (status == FILE_DOWNLOAD_COMPLETE) {
    s_patchProgress = 1.0f;
    GlueSignal(GLUE_PATCH_DOWNLOADED);
    s_download->Complete();
    if (s_download->GetStatus() != FILE_DOWNLOAD_FAILED) {
      // The screen stays for the player to apply or cancel.
      g_glue.pendingOp = GLUEOP_NONE;
      FreeDownload();
      return;
    }
  } else if (status == FILE_DOWNLOAD_FAILED) {
    s_download->Close(true, false);
  } else {
    uint32_t now = s_tick();
    if (now - s_patchProgressTick < PATCH_PROGRESS_MS) return;
    s_patchProgressTick = now;
    s_patchProgress = s_download->GetProgress();
    GlueSignal(GLUE_PATCH_UPDATE_PROGRESS);
    if (!ClientServices_IsLoginBusy()) {
      Cancel();
      GlueOpenStatus("OKAY", GlueText("DISCONNECTED"));
    }
    return;
  }
  uint32_t kind = s_download->m_error, value = s_download->m_megabytesNeeded;
  FreeDownload();
  Fail(kind, value);
}

void Patch::Fail(uint32_t kind, uint32_t value) {
  ClientServices_DisconnectLogin();
  g_glue.pendingOp = GLUEOP_NONE;
  CGlueMgr::SetScreen("login");
  char text[1024];
  if (kind == PATCH_FAIL_DISK_FULL) {
    int32_t megabytes = value < 2 ? 2 : value > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(value);
    // The text is data: a format only when it takes the one number.
    const char* format = GlueText("PATCH_FAILED_DISK_FULL");
    if (SStrPosCheckArgs(format, "I"))
      SStrPosPrintf(text, sizeof(text), format, megabytes);
    else
      SStrCopy(text, format, sizeof(text));
  } else {
    SStrCopy(text, GlueText("PATCH_FAILED_MESSAGE"), sizeof(text));
  }
  GlueOpenStatus("OKAY", text);
}

void Patch::Cancel() {
  if (s_download) s_download->Cancel();
  FreeDownload();
  s_awaitingOffer = false;
  ClientServices_CancelTransfer();
  g_glue.pendingOp = GLUEOP_NONE;
  ClientServices_DisconnectLogin();
  CGlueMgr::SetScreen("login");
}

uint32_t Patch::Apply() {
  char path[4096];
  uint32_t kind = 0;
  SArchive* archive = nullptr;
  if (!OsFileResolvePath(kStoredArchive, "w", path, sizeof(path)) || !SArchiveOpen(path, 100, 0, &archive)) {
    kind = PATCH_FAIL_ARCHIVE;
  } else {
    if (!RunArchiveList(archive, LogRefused)) kind = PATCH_FAIL_LIST;
    SArchiveClose(archive);
  }
  if (kind) {
    Fail(kind, 0);
    OsDeleteFile(kStoredArchive);
    return kind;
  }
  CGlueMgr::QuitGame();
  return 0;
}
