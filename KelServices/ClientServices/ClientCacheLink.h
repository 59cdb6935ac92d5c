// The record caches' link to the world connection (DBCacheNet.h's table), whole: it
// reaches the connection only while the client services hold one, so before they
// start and after they end the caches' queries and handlers go nowhere. Main thread
// only.
#pragma once

struct DBCACHEHOOKS;

const DBCACHEHOOKS* ClientServicesCacheHooks();
