// The host's database service: a connection opened from a text
// ("[sqlite]" followed by a file's full path opens that SQLite file, read
// only), statements run on it, and the rows of their results read cell by
// cell into value objects. Every operation answers 0 on success.
#pragma once

#include <cstdint>

#include "HostServices.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YDMacros.h"

// One cell of a result row; a fresh object per cell read (IID_IHostDBValue).
class YD_EXPORT_TYPE IHostDBValue : public IYDUnknown {
 public:
  virtual int32_t GetInt() = 0;
  virtual double GetReal() = 0;
  virtual TXString GetText() = 0;
  virtual bool IsNull() = 0;
};

class YD_EXPORT_TYPE IHostQueryResult : public IYDUnknown {
 public:
  // To the next row: 0 while there is one.
  virtual int32_t Step() = 0;
  virtual int32_t GetColumnCount() = 0;
  // Cell of the current row (columns from 0) into the value object.
  virtual int32_t GetValue(int32_t column, IHostDBValue* value) = 0;
};

class YD_EXPORT_TYPE IHostDatabase : public IYDUnknown {
 public:
  virtual int32_t Open(const TXString& connection) = 0;
  virtual int32_t Close() = 0;
  // One statement; its result is a new counted object the caller releases.
  virtual int32_t Execute(const TXString& statement, IHostQueryResult** out) = 0;
};
