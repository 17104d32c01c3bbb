// PartStateOf and DocumentStateOf for the host's hottest parts (records,
// memory handles): each call of a routine that reaches such a state would
// otherwise look its key up among every part's texts. The state found is
// kept per thread with the host and document it belongs to and a weak
// reference to it, so it is found again only when the host, the active
// document or the state itself changed (a state that went with its document
// or host is never answered, even when a new one takes its address).
#pragma once

#include <memory>
#include <string>

#include "ydhost/Host.h"

namespace ydhost {

template <class T>
class CachedState {
 public:
  explicit CachedState(const char* key) : fKey(key) {}
  // As PartStateOf(host, key).
  T& Part(Host& host) {
    if (fState && fHost == &host && !fWeak.expired()) return *fState;
    return Keep(host, nullptr, host.PartState(fKey));
  }
  // As DocumentStateOf(host, key): the active document's.
  T& OfDocument(Host& host) {
    Document* document = &host.Doc();
    if (fState && fHost == &host && fDocument == document && !fWeak.expired()) return *fState;
    return Keep(host, document, host.DocumentState(fKey));
  }

 private:
  T& Keep(Host& host, Document* document, std::shared_ptr<void>& slot) {
    if (!slot) slot = std::make_shared<T>();
    fHost = &host;
    fDocument = document;
    fWeak = slot;
    fState = static_cast<T*>(slot.get());
    return *fState;
  }
  std::string fKey;
  Host* fHost = nullptr;
  Document* fDocument = nullptr;
  std::weak_ptr<void> fWeak;
  T* fState = nullptr;
};

}  // namespace ydhost
