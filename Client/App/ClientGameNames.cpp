// The name filter's start and end, apart because its result codes share names
// with the client services' response codes.
#include "ClientGame.h"
#include "NameFilter.h"

void ClientNameFilterStart() { NameFilterInitialize(); }

void ClientNameFilterStop() { NameFilterDestroy(); }
