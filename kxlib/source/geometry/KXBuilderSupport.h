// What the object builder's source files share.
#pragma once

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "kx/kxbuilder.h"

namespace kxbuilder {

inline CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
inline bool Zero(double x) { return x > -1e-10 && x < 1e-10; }
// A numbered error of the KX error file, only while the value is still ok.
inline void Fail(kxerror& err, int16_t number) {
  if (err.is_ok()) err.set(kKXErrors, number);
}
inline void Refused(kxerror& err, const char* operation, const char* code) {
  err.set_kx_error_54(TXString(operation), TXString(code));
}

}  // namespace kxbuilder
