/*
 * Fills an event with an id and its sender, then calls OnEvent directly on a non-null observer.
 */
#include "EditBoxListener.h"

#include "Evt/CObserver.h"

namespace {

class CEditBoxEvent : public CEvent {
public:
  void* m_sender = nullptr;
};

}  // namespace

void EditBoxNotifyListener(CObserver* observer, uint32_t id, void* sender) {
  CEditBoxEvent event;
  event.m_type = id;
  event.m_sender = sender;
  observer->OnEvent(&event);
}
