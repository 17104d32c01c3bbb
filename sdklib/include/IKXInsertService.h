// The door and window services of the distributor's plug-ins: each
// configures an object made for a wall insert from a request and says
// whether it is active. Queried by IID_IKXDoorInsertService and
// IID_IKXWindowInsertService; both have this one shape.
#pragma once

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YDMacros.h"

// What the importer hands the service for one insert: kind 3, the symbol
// name of the insert's family type, the window's elevation (0 for doors),
// and a result text the service may fill.
struct KXInsertRequest {
  int32_t kind = 3;
  TXString symbolName;
  double elevation = 0;
  TXString result;
};

class YD_EXPORT_TYPE IKXInsertService : public IYDUnknown {
 public:
  virtual void ConfigureInsert(KDObjectHandle object, KXInsertRequest& request) = 0;
  virtual bool IsActive() = 0;
};
