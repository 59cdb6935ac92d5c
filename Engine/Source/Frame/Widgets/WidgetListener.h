// Notifying the widgets' listener objects (game code's interface). Kept apart
// because the observers' event records and the frames' input records share names.
#pragma once

#include <cstdint>

class CObserver;

// The event is built on the stack for the one call: id and sender, and for a
// button's click the mouse button.
void WidgetNotifyListener(CObserver* observer, uint32_t id, void* sender);
void WidgetNotifyClick(CObserver* observer, uint32_t id, void* sender, uint32_t mouseButton);
