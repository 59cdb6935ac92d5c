// The glue manager: runs the pre-game screens (login, realm list, character list).
// It owns the glue interface (its root frame, the glue strings and the layout list
// "Interface\GlueXML\GlueXML.toc"), reads region and language from "Kel.ini", and
// drives every network step between start-up and the world as one pending
// operation that it polls on each idle event. It talks to the screens only through
// the glue script events (GlueScriptEvents.h); the scripts choose the screen.
//
// Threads: main thread only, except ConnectionLogPrintf, which the login layer may
// call from its threads (its lines are queued under a lock and echoed to the
// console by the idle poll).
#pragma once

#include <cstdint>

class NetClient;
struct CHARACTER_CREATE_INFO;
struct CHARACTER_INFO;
struct CLIENTSERVICESHOOKS;
struct NETCLIENTHOOKS;
struct REALM_INFO;

enum GLUEOP : int32_t {
  GLUEOP_NONE = 0,
  GLUEOP_LOGIN = 1,
  GLUEOP_CONNECT = 2,
  GLUEOP_CHARACTER_LIST = 3,
  GLUEOP_REALM_LIST = 4,
  GLUEOP_CREATE_CHARACTER = 5,
  GLUEOP_DELETE_CHARACTER = 6,
  GLUEOP_ENTER_WORLD = 7,
  GLUEOP_LOGIN_FAILED = 8,
  GLUEOP_PATCH = 9,
};

#define GLUE_REGISTRY_KEY "Kelvoran\\Client"
#define GLUE_NAME_CHARS 64u

class CGlueMgr {
public:
  // Life cycle (the shell's game start and teardown). Initialize needs the script
  // interpreter and the client services; it loads the glue interface, reads
  // "Kel.ini", installs the services' hooks and, with an event context, registers
  // Idle for the idle event.
  static void Initialize();
  static void Destroy();
  // Fires SET_GLUE_SCREEN with the name.
  static void SetScreen(const char* name);
  static void LoadGlueUI(bool resetScripts);
  static void UnloadGlueUI();
  // The glue interface is built again on the next idle poll with no operation pending.
  static void RequestReload();
  static bool IsUIUnloaded();
  // The root frame's screen-size report; 1.
  static int32_t OnScreenSize(int32_t width, int32_t height);
  // The idle poll; 1.
  static int32_t Idle(const void* data, void* param);

  // From the client services and the login layer.
  static void LoginResponse(uint32_t state, uint32_t result, const char* text);
  static void UpdateQueuePosition(uint32_t position);
  static void QueueReset();
  // A piece of the file the login server offers, for the patch download.
  static void PatchData(const uint8_t* bytes, uint16_t count);
  // A line for "Logs\connection.log"; nothing before Initialize, after Destroy or
  // for a null or empty format. Any thread.
  static void ConnectionLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // The lost world connection's reaction (the connection's disconnected hook);
  // nothing while the screens are down.
  static void NetDisconnectHandler(NetClient* connection, int32_t reason);

  // From the glue script functions and the character list.
  static void DefaultServerLogin(const char* account, const char* password);
  static void AcceptTOS();
  static void StatusDialogClick();
  static void GetRealmList(bool showDialog);
  static void CancelRealmListQuery();
  static void ChangeRealm(const REALM_INFO* realm);
  static void GetCharacterList();
  // Sends the creation request of a designed character (nothing for none).
  static void CreateCharacter(const CHARACTER_CREATE_INFO* info);
  static void DeleteCharacter(uint64_t guid);
  static void EnterWorld();
  static void SetCurrentScreen(const char* name);
  static void QuitGame();
  static void ScreenshotCallback(int32_t result);
  static void DisconnectFromServer();

  static bool GetTOSRead();
  static bool GetShowTOSNotice();
  static bool GetTOSAccepted();
  static int32_t GetLocaleIndex();
  static int32_t GetRegion();
  static const char* GetAccountName();
  static const char* GetCurrentScreen();
  static int32_t GetPendingOp();
  // The shell's leave-world step after a refused character login.
  static void SetPendingOp(int32_t op);

  // The locale code of an index ("xxYY" outside the list), and the index of a code
  // (0 when unknown).
  static const char* LocaleCode(int32_t index);
  static int32_t LocaleIndex(const char* code);
  // Reads region and locale from an ini file of the file system; false (and region
  // and locale 0) when it cannot be read.
  static bool ReadConfig(const char* path);
  // The queue estimate, and UpdateQueuePosition at a given tick (the poll uses
  // the millisecond clock).
  static int32_t GetQueueEstimate();
  static void UpdateQueuePositionAt(uint32_t position, uint32_t now);
  // The queue-aware dialog text of the realm connection at a tick (at most 511
  // characters).
  static void QueueText(const char* status, uint32_t now, char* text, uint32_t chars);
};

// The glue manager's side of the client services' reports: the connection log,
// the login and realm-list states, the queue, the glue strings, the leave-world
// request, the offered file's pieces (the patch download) and the logout's answer (its
// wait in the game interface, or the refusal's game error). Each entry but the last
// does nothing (or answers null) while the glue manager is not running. The program
// installs it whole with ClientServicesSetHooks at start-up; glue tests do the same.
const CLIENTSERVICESHOOKS* GlueServicesHooks();

// The world connection's report of its loss (NetClient.h's table), whole: the glue
// manager's NetDisconnectHandler. The program installs it at start-up.
const NETCLIENTHOOKS* GlueNetClientHooks();

// What the glue manager asks of the shell when it enters the world: the loading
// screen, the world entry, the file reads and the caches (GlueShell.cpp). A test
// that records them links a double in their place (TestSupport/GlueShell).
void GlueShellLoadingScreenEnable(int32_t mapId);
bool GlueShellLoadingScreenIsShown();
void GlueShellLoadingScreenDisable();
bool GlueShellEnterWorld(uint32_t mapId, const float position[3]);
bool GlueShellReadsPending();
void GlueShellFlushCaches();
