#include "kx/kxformat.h"

TXString& kx_format_real(TXString& out, const TXString& format, const double& value) {
  return kx_format(out, format, value);
}
