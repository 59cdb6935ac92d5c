#include "IOUnit.h"

#include "SErr.h"

void IOUnit::AddRefChain(IORefcount* unit) {
  for (IORefcount* u = unit; u; u = u->m_next) ++u->m_refcount;
}

void IOUnit::ReleaseChain(IORefcount* unit) {
  IORefcount* u = unit;
  while (u) {
    // Read the link first: the unit's destructor may still use its next unit,
    // which keeps its reference until the loop reaches it.
    IORefcount* next = u->m_next;
    if (--u->m_refcount == 0) delete u;
    u = next;
  }
}
