// The host's log service: lines of text on numbered channels at a level, and
// structured entries (an ordered set of named, typed fields). The sender keeps
// and destroys what it passes.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>

#include "HostServices.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YDMacros.h"

// The value of one field of a structured entry: a text for kind 0, otherwise
// the first bytes of the value field as the kind says.
class LogValue {
 public:
  enum EKind : int32_t {
    kText = 0,
    kNone = 1,
    kBool = 2,
    kInt64 = 3,
    kInt32 = 4,
    kInt64B = 5,
    kInt32B = 6,
    kInt32C = 7,
    kInt32D = 8,
    kReal = 9,
  };
  // Kind 0 and kind 1 both take no value, and a class has only one
  // constructor without arguments: that one gives kind 0 (an empty text),
  // and kind 1 ("no value") is built from the tag alone.
  struct NoValueTag {};
  LogValue() = default;  // an empty text
  LogValue(const TXString& text) : fText(text) {}
  LogValue(const char* utf8) : fText(utf8 ? TXString(utf8) : TXString()) {}
  explicit LogValue(NoValueTag) : fKind(kNone) {}
  static LogValue NoValue() { return LogValue(NoValueTag{}); }
  LogValue(bool v) : fKind(kBool) { fValue[0] = v ? 1 : 0; }
  LogValue(int64_t v, EKind kind = kInt64) : fKind(kind) { std::memcpy(fValue, &v, 8); }
  LogValue(int32_t v, EKind kind = kInt32) : fKind(kind) { std::memcpy(fValue, &v, 4); }
  LogValue(double v) : fKind(kReal) { std::memcpy(fValue, &v, 8); }

  int32_t GetKind() const { return fKind; }
  const TXString& GetText() const { return fText; }
  bool GetBool() const { return fValue[0] != 0; }
  int64_t GetInt64() const {
    int64_t v;
    std::memcpy(&v, fValue, 8);
    return v;
  }
  int32_t GetInt32() const {
    int32_t v;
    std::memcpy(&v, fValue, 4);
    return v;
  }
  double GetReal() const {
    double v;
    std::memcpy(&v, fValue, 8);
    return v;
  }

 private:
  TXString fText;
  uint8_t fValue[8] = {};
  int32_t fKind = kText;
};

// Field names ordered without regard to case: a name already present, in
// any case, keeps its entry.
using LogRecord = std::map<TXString, LogValue>;

class YD_EXPORT_TYPE ILogService : public IYDUnknown {
 public:
  virtual void LogText(uint16_t channel, uint8_t level, const char* text) = 0;
  virtual void LogRecord(uint16_t channel, const ::LogRecord& record) = 0;
};
