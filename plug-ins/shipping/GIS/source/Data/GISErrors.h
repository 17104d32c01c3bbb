// GDAL's errors while a dispatcher lives: taken over by the error contexts
// that expect them (newest first), collected inside a collection scope and
// shown together when the outermost scope ends, or else shown at once in the
// module's error dialog.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "TXStringArray.h"

namespace Data {

class CGISErrorDispatcher {
 public:
  CGISErrorDispatcher();
  virtual ~CGISErrorDispatcher();
  CGISErrorDispatcher(const CGISErrorDispatcher&) = delete;
  CGISErrorDispatcher& operator=(const CGISErrorDispatcher&) = delete;
  // The routing of one error (what GDAL's handler calls).
  static void Route(int32_t errorClass, int32_t number, const char* message);
  // "CPLErr( %d ), err_no( %d )".
  static TXString CodeLine(int32_t errorClass, int32_t number);
};

class CGISErrorContext {
 public:
  CGISErrorContext();
  virtual ~CGISErrorContext();
  CGISErrorContext(const CGISErrorContext&) = delete;
  CGISErrorContext& operator=(const CGISErrorContext&) = delete;
  // true: the error is taken over.
  virtual bool HandleError(int32_t errorClass, int32_t number, const TXString& message) = 0;
};

// Counts the errors of failed point transformations.
class CTransformErrorContext : public CGISErrorContext {
 public:
  bool HandleError(int32_t errorClass, int32_t number, const TXString& message) override;
  int32_t GetOutOfRange() const { return fOutOfRange; }
  int32_t GetOther() const { return fOther; }

 private:
  int32_t fOutOfRange = 0;
  int32_t fOther = 0;
};

class CGISErrorHolder {
 public:
  CGISErrorHolder();
  ~CGISErrorHolder();
  CGISErrorHolder(const CGISErrorHolder&) = delete;
  CGISErrorHolder& operator=(const CGISErrorHolder&) = delete;

 private:
  bool fWasCollecting;
};

// The collected entries (three per error) of the open collection scopes.
const TXStringArray& CollectedErrors();

}  // namespace Data
