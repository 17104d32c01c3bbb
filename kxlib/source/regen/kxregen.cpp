// The regeneration records of the KX plug-in objects.
#include "kx/kxregen.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "kx/kxobjattr14.h"
#include "ModuleLink.h"

void kx_regen_request::init() { *this = kx_regen_request(); }

void kx_regen_status::reset() {
  index = -1;
  computed = 0;
  extra[0] = extra[1] = 0;
  for (auto& e : results) e.reset_code();
  value = 0;
}

double kx_paper_length_at_layer_scale(double paperMillimetres) {
  double scale = 1.0;
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  if (layer) {
    double s = 0;
    JD_GetLayerScale(gHostCallBack, layer, &s);
    if (s > 0) scale = s;
  }
  return paperMillimetres * scale;
}

kx_saved_host_variable::kx_saved_host_variable(int16_t number) : m_number(number) {
  m_read = gSDK && gSDK->GetHostVariable(number, m_value);
}

kx_saved_host_variable::~kx_saved_host_variable() {
  if (m_read && gSDK) gSDK->SetHostVariable(m_number, m_value);
}


