// Notifying an edit box's listener slot. Kept apart because the observers' event
// records and the frames' input records share names.
#pragma once

#include <cstdint>

class CObserver;

// The event an edit box's observer receives: built on the stack for one call.
void EditBoxNotifyListener(CObserver* observer, uint32_t id, void* sender);
