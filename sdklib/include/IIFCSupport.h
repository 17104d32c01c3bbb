// The host's IFC support service {E2B50992-BE66-46A8-AA5E-48756374B462}: it
// tells IFC record formats apart from ordinary ones and serves their fields
// as text. Kind codes: 1, 2 and 3 for the three IFC record kinds, 0 none.
// Answers of 0 mean success where an operation answers a code. Field indexes
// are 0-based.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXStringFwd.h"
#include "YDTypes.h"

class YD_EXPORT_TYPE IIFCSupport : public IYDUnknown {
 public:
  // The kind code of the format of that name (0 when it is no IFC format).
  virtual int32_t GetFormatKind(const TXString& formatName, int32_t& kind) = 0;
  // The IFC entity name of a format.
  virtual int32_t GetFormatIFCName(KDObjectHandle format, TXString& out) = 0;
  // Formats and records alike: the handle is the caller's.
  virtual void GetFormatDisplayName(KDObjectHandle formatOrRecord, TXString& out, int32_t kindCode) = 0;
  virtual int32_t GetFieldCount(KDObjectHandle formatOrRecord, int32_t kindCode) = 0;
  // -1 when absent.
  virtual int32_t GetFieldIndex(KDObjectHandle formatOrRecord, const TXString& name, int32_t kindCode) = 0;
  virtual void GetFieldName(KDObjectHandle formatOrRecord, int32_t index, TXString& out, int32_t kindCode) = 0;
  virtual int16_t GetFieldType(KDObjectHandle formatOrRecord, int32_t index, int32_t kindCode) = 0;
  // The value of a record's field, or a format's default, as text.
  virtual int32_t GetFieldValueText(KDObjectHandle formatOrRecord, int32_t index, TXString& out, int32_t kindCode) = 0;
  // The raw field that holds field `index` of the IFC view.
  virtual int32_t MapFieldIndex(KDObjectHandle formatOrRecord, int32_t index, int32_t& out, int32_t kindCode) = 0;
};
