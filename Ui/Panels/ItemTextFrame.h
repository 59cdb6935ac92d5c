// The item-text reader's least module: the object being read, the first reading's
// request to the server, and the events the scripts wait for (the pages come with
// the reader proper). Main thread only.
#pragma once

#include <cstdint>

// Opens the reader on an object (ITEM_TEXT_BEGIN); a second use of the open object
// or GUID 0 closes it (ITEM_TEXT_CLOSED). An item never read before is asked for
// first; the server's answer shows its page.
void ItemTextSetObject(uint64_t guid, bool refresh);
// The page of the open object is ready (ITEM_TEXT_READY); another GUID does nothing.
void ItemTextShowPage(uint64_t guid, bool translate);
// The object being read, 0 while closed.
uint64_t ItemTextFrameGetObject();
// The interaction with the object ended: the reader closes, the object stays stored.
void ItemTextFrameInteractionEnded();
void ItemTextFrameLeaveWorld();
