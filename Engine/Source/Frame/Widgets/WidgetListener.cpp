/*
 * Delivers widget notifications by a direct OnEvent call, so the observer finishes before the
 * widget continues and must not keep the event's address, which is no longer valid once the call
 * returns.
 */
#include "WidgetListener.h"

#include "Evt/CObserver.h"

namespace {

class CWidgetEvent : public CEvent {
public:
  void* m_sender = nullptr;
};

class CSimpleButtonClickEvent : public CWidgetEvent {
public:
  uint32_t m_button = 0;
};

}  // namespace

// The observer is used without a check, so callers with no listener must not call this.
void WidgetNotifyListener(CObserver* observer, uint32_t id, void* sender) {
  CWidgetEvent event;
  event.m_type = id;
  event.m_sender = sender;
  observer->OnEvent(&event);
}

void WidgetNotifyClick(CObserver* observer, uint32_t id, void* sender, uint32_t mouseButton) {
  CSimpleButtonClickEvent event;
  event.m_type = id;
  event.m_sender = sender;
  event.m_button = mouseButton;
  observer->OnEvent(&event);
}
