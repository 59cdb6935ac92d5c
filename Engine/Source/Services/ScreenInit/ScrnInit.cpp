/*
 * Connects the compositor to idle and paint events before starting the displays; shutdown removes
 * the handlers first, so no paint event comes while fonts are released.
 */
#include "Services/ScreenInit/ScrnInit.h"

#include "Evt/EvtApi.h"
#include "Services/PERF/Perf.h"
#include "Services/STOCK/ScrnStock.h"
#include "Services/Screen/Screen.h"

void ScrnInitialize(void*) {
  EventRegister(EVENT_ID_IDLE, ScrnIdleHandler);
  EventRegister(EVENT_ID_PAINT, ScrnPaintHandler);
  PerfInitialize();
  ScrnStockInitialize();
}

void ScrnDestroy() {
  EventUnregister(EVENT_ID_IDLE, ScrnIdleHandler);
  EventUnregister(EVENT_ID_PAINT, ScrnPaintHandler);
  PerfDestroy();
  ScrnStockDestroy();
}
