// The reader without the scheduler: tests drive the completion pass themselves.
#pragma once

// AsyncFileReadInitialize without registering for the poll event.
void AsyncFileReadStart();
// AsyncFileReadDestroy without unregistering.
void AsyncFileReadStop();
