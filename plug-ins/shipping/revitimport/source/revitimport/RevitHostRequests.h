// The module's numbered host requests that take blocks of argument records.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"

namespace RevitImport {

// The import's bracket: 20861 before, 20862 after, with the value 10.
void SendImportBracket(int16_t request);
// The host's suggestion for a taken name (20985); empty when it has none.
TXString HostTextRequest20985(const TXString& name);
// Whether the host reports the name as taken (request 5626: the name in,
// a flag out); what it checks is the host's.
bool HostNameTaken5626(const TXString& name);
// A question to the user (20892): true for yes.
bool HostTextRequest20892(const TXString& text);
// A message for the host (20925).
bool HostTextRequest20925(const TXString& text);

// The host's state flag the progress dialog holds while it is open (21600
// sets it, 21601 reads it: true only when the host answered the record).
void SetHostFlag21600(bool flag);
bool GetHostFlag21601();
// The batch import's start (true) and end (false), request 21290.
void HostFlagRequest21290(bool running);
// The host's state flag the family-instance reader clears while it works
// (21292 sets it, 21293 reads it).
void SetHostFlag21292(bool flag);
bool GetHostFlag21293();
// An instance of a symbol definition placed with a host transform (the
// twelve values: the three axes, then the offset); null when the host
// placed none.
KDObjectHandle HostMatrixRequest21126(const TransformMatrix& matrix, KDObjectHandle definition);

// A host viewport's request context (request 20640): opened on a viewport,
// closed when the handler goes.
class TViewportObjHandler {
 public:
  explicit TViewportObjHandler(KDObjectHandle viewport);
  virtual ~TViewportObjHandler();
  TViewportObjHandler(const TViewportObjHandler&) = delete;
  TViewportObjHandler& operator=(const TViewportObjHandler&) = delete;
  bool IsOpen() const { return fContext != nullptr; }
  void Prepare();
  // True when the host took the object into the viewport.
  bool AddObject(KDObjectHandle object);
  void Update();
  void Finish();

 private:
  void* fContext = nullptr;
};

}  // namespace RevitImport
