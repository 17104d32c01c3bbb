// The records a KX plug-in object's recalculation hands to its drawing: the
// regeneration context, and the generation request and status the railing,
// grade and plant objects share.
#pragma once

#include <cstdint>
#include <memory>

#include "HostTypes.h"
#include "kx/kxerror.h"

struct regen_context {
  KDObjectHandle object = nullptr;
  double layer_scale = 1.0;
  uint8_t failed = 0;
  kxerror error;
  uint8_t draw = 0;
  uint8_t run_check = 0;  // when set, the settings check runs
  void* extra = nullptr;

  void init() { *this = regen_context(); }
  void set_object(KDObjectHandle h, double scale) {
    object = h;
    layer_scale = scale;
  }
};

struct kx_regen_request {
  KDObjectHandle context = nullptr;
  double scale = 1.0;
  bool failed = false;
  kxerror error;
  int16_t field = 0;
  bool check_first = false;

  void init();
  void set(KDObjectHandle h, double layerScale) {
    context = h;
    scale = layerScale;
  }
  void release() { error.reset_code(); }
};

// The generation status the railing, grade and plant objects hand to their
// drawing: the railing's geometry knows it as its check record (state, ok,
// reserved, three errors, unit length), the driver as this status (index,
// computed flag, two bytes, three results, a 64-bit value); they are one
// record, laid out and reset the way the driver reads it, the unit length
// its value.
struct kx_regen_status {
  int16_t index = -1;
  uint8_t computed = 0;
  uint8_t extra[2] = {0, 0};
  kxerror results[3];
  double value = 0;  // the drawing length of one paper millimetre
  double reals[3] = {1e100, 1e100, 1e100};

  // Index -1, the bytes 0, the errors ok with their parameters kept, the
  // value 0.
  void reset();
};

// The model length of one paper millimetre at the active layer's scale.
double kx_paper_length_at_layer_scale(double paperMillimetres);

// A host variable as it was when the drawing began, written back when the
// keeper goes, when it could be read (room for any value the host keeps
// under a number).
class kx_saved_host_variable {
 public:
  explicit kx_saved_host_variable(int16_t number);
  ~kx_saved_host_variable();
  kx_saved_host_variable(const kx_saved_host_variable&) = delete;
  kx_saved_host_variable& operator=(const kx_saved_host_variable&) = delete;

 private:
  int16_t m_number;
  bool m_read = false;
  alignas(16) unsigned char m_value[256] = {};
};

