// The data tag's data-parameter service {7A117ECB-CF7A-4ED5-9A49-A1876C64493B}:
// reads one datum (a record field, an IFC property or a function code) from
// any object the way a data tag field reads it. Names are given without "#".
#pragma once

#include <cstdint>
#include <vector>

#include "HostServices.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Yardlow {

struct DataParamValue {
  int32_t type = 0;  // 0 none, 1 text, 2 integer, 3 real
  TXString text;
  int64_t integer = 0;
  double real = 0;
  double displayedReal = 1.7976931348623157e308;
};

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 to 14 below, 15 the owner's
// release.
class YD_EXPORT_TYPE IDataParamsHelper : public IYDUnknown {
 public:
  virtual bool ChooseParameter(const TXString& name1, const TXString& name2, const TXString& name3) = 0;
  virtual bool SetRecordField(const TXString& record, const TXString& field) = 0;
  virtual bool SetIFCProperty(const TXString& entity, const TXString& property) = 0;
  virtual bool SetIFCPropertySetProperty(const TXString& entity, const TXString& propertySet,
                                         const TXString& property) = 0;
  virtual bool SetFunction(const TXString& code) = 0;
  virtual void Clear() = 0;
  virtual DataParamValue GetValue(KDObjectHandle object) = 0;
  virtual void GetValues(const std::vector<KDObjectHandle>& objects, std::vector<DataParamValue>& out) = 0;
  virtual TXString GetValueText(DataParamValue& value) = 0;
  virtual DataParamValue GetValueOfText(const TXString& text) = 0;
  virtual int32_t GetValueType() = 0;
  virtual int32_t GetFunctionIndex() = 0;
};

}  // namespace Yardlow
