// The container templates that the whole program uses instead of the standard
// library's: intrusive lists, dynamic arrays, hash tables and handle tables.
#pragma once

#include "BTPLArray.h"
#include "BTPLExport.h"
#include "BTPLHash.h"
#include "BTPLHashKey.h"
#include "BTPLList.h"
