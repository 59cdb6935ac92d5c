// The loading screen: while the world loads the main thread stays in the loaders,
// so this full-window layer (9.0) shows the destination map's picture and a
// progress bar and paints and presents a frame itself whenever one of its three
// progress sources rises. While shown it swallows keys, typed characters and mouse
// buttons and moves (priority 8.0). Main thread only.
#pragma once

#include <cstdint>

void LoadingScreenInitialize();
void LoadingScreenDestroy();
void LoadingScreenEnable(int32_t mapId);
// The transfer forms show the transport's crossing when the active player rides the
// transport of that entry and its route can be prepared, else the map's picture.
void LoadingScreenEnableTransfer(int32_t transportEntry, int32_t legMapId, int32_t mapId);
void LoadingScreenEnableTransportLeg(int32_t transportEntry, int32_t leg);
void LoadingScreenDisable();
bool LoadingScreenIsShown();
void LoadingScreenSetSeeThrough(bool seeThrough);

// Progress sinks of the file reads, the world loader and the interface loader, in
// the forms their loaders call back (the user value is ignored).
void LoadingScreenOnFileProgress(float fraction, uint32_t userValue);
void LoadingScreenOnWorldProgress(float fraction, void* param);
void LoadingScreenOnInterfaceProgress(float fraction, int parameter);

// The combined fraction of the three sources, clamped to 0..1 (NaN gives 0).
float LoadingScreenTotal(float interfaceProgress, float fileProgress, float worldProgress);
float LoadingScreenGetTotal();
// The centred 4:3 area of the window for an aspect compensation a (x0, x1, y0, y1).
void LoadingScreenArea(float aspectCompensation, float area[4]);
// A bar row's quad in the 4:3 area at a total progress (left, bottom, right, top).
void LoadingScreenBarQuad(uint32_t row, float total, float quad[4]);
int32_t LoadingScreenCurrentMap();
// The input swallower's handler (ends every event it gets).
int32_t LoadingScreenSwallow(const void* data, void* param);

// What the loading screen needs of the object manager above it.
struct LOADINGSCREENHOOKS {
  // The taxi path of the active player's transport when that transport is the
  // object with the entry. Null: no route is prepared.
  bool (*transportQuery)(int32_t transportEntry, uint32_t* path);
};
// Installs the table (copied); null restores the empty one.
void LoadingScreenSetHooks(const LOADINGSCREENHOOKS* hooks);
const LOADINGSCREENHOOKS& LoadingScreenHooks();

// Presents a painted frame: the device's (GxScenePresent, LoadingScreenPresent.cpp).
// A test that watches the frames links a double in its place (TestSupport/LoadingScreen).
void LoadingScreenPresent();
