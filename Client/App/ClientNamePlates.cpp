/*
 * Gives the name plates a callback that looks up the current world frame as their parent.
 */
#include "ClientNamePlates.h"

#include "NamePlates.h"
#include "WorldFrame.h"

namespace {

CSimpleFrame* PlateParent() { return CGWorldFrame::GetCurrent(); }

}  // namespace

void ClientNamePlatesInstall() { NamePlatesInstall(PlateParent); }

void ClientNamePlatesRemove() { NamePlatesInstall(nullptr); }
