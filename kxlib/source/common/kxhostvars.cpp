// Host-variable writers with the optional bracket of variable 9871.
#include "kx/kxhostvars.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace {

void SetFlag(uint8_t value) {
  if (gSDK) gSDK->SetHostVariable(kx_host_variable_bracket, &value);
}

// Lowers the flag when the write is done, however it ends.
class Bracket {
 public:
  explicit Bracket(bool on) : fOn(on) {
    if (fOn) SetFlag(1);
  }
  ~Bracket() {
    if (fOn) SetFlag(0);
  }
  Bracket(const Bracket&) = delete;
  Bracket& operator=(const Bracket&) = delete;

 private:
  bool fOn;
};

template <class T>
bool Write(int16_t selector, const T& value, bool bracket) {
  Bracket b(bracket);
  return gSDK && gSDK->SetHostVariable(selector, &value);
}

}  // namespace

bool kx_set_host_variable(int16_t selector, int64_t value, bool bracket) { return Write(selector, value, bracket); }
void kx_set_host_variable_short(int16_t selector, int16_t value, bool bracket) { Write(selector, value, bracket); }
void kx_set_host_variable_int(int16_t selector, int32_t value, bool bracket) { Write(selector, value, bracket); }
void kx_set_host_variable_byte(int16_t selector, uint8_t value, bool bracket) { Write(selector, value, bracket); }
void kx_set_host_variable_bool(int16_t selector, bool value, bool bracket) {
  Write(selector, uint8_t(value ? 1 : 0), bracket && selector != kx_host_variable_bracket);
}
void kx_set_host_variable_string(int16_t selector, const TXString& value, bool bracket) {
  Write(selector, value, bracket);
}
void kx_set_host_variable_real(int16_t selector, double value, bool bracket) { Write(selector, value, bracket); }
