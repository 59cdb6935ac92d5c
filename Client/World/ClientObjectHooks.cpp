#include "ClientObjectHooks.h"

#include "FrameScriptEvents.h"
#include "ObjectClientServices.h"
#include "ScriptEvents.h"
#include "Services/SysMsg/SysMsg.h"
#include "Tutorials.h"
#include "UnitClientHooks.h"

namespace {

void SysMsg(uint32_t severity, uint32_t category, const char* text) { SysMsgAdd(text, severity, category); }

void WatchUnit(uint64_t guid, bool watch) {
  if (watch)
    ScriptEventsWatchUnit(guid);
  else
    ScriptEventsUnwatchUnit(guid);
}

}  // namespace

// What is not built yet (the interface's target, party frames, sounds of units,
// reactions, the active mover, combat, spells, animations, unit effects, name
// plates, tracking, the world frame) stays null: the object classes then skip it.
void ClientObjectHooksInstall() {
  OBJECTCLIENTSERVICES services = {};
  services.sysMsgAdd = SysMsg;
  ObjectClientSetServices(&services);
  UNITCLIENTHOOKS hooks = {};
  hooks.signalEvent = FrameScript_SignalEvent;
  hooks.scriptEventsWatchUnit = WatchUnit;
  hooks.triggerTutorial = TriggerTutorial;
  UnitSetClientHooks(&hooks);
}

void ClientObjectHooksRemove() {
  UnitSetClientHooks(nullptr);
  ObjectClientSetServices(nullptr);
}
