// The KX object ids of the parametric objects KX code knows, and what hangs
// on them: names, creation, identity tests and format look-ups.
#include "kx/kxpiotable.h"
#include "kx/kxprofilesymbols.h"

#include <cmath>
#include <cstdio>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/HostMatrix.h"
#include "RecordHandlers.h"
#include "kx/kxerror.h"
#include "kx/kxhostvars.h"
#include "kx/kxpio.h"
#include "kx/kxstringfiles.h"

namespace {

// Index = id; null for the one gap (21).
const char* const kNames[kKXPioIdCount + 1] = {
    nullptr,
    "Taperextrude",
    "Pathextrude",
    "Window KX",
    "Door KX",
    "Stairs KX",
    "Stamp KX",
    "Light Well KX",
    "Grid KX",
    "Single Stamp KX",
    "PflanzenDB KX",
    "Building KX",
    "PflanzenDB Pfad KX",
    "Custom Building KX",
    "Reihenpflanzung Regen KX",
    "Verbandspflanzung Regen KX",
    "Break Opening KX",
    "Legend KX",
    "Stake Object",
    "Site Model Section Line KX",
    "Site Model Section KX",
    nullptr,
    "Excavation KX",
    "Guide Line KX",
    "urlmarker",
    "Baum KX",
    "Break Opening KX",
    "Proof of Masses KX",
    "Grade KX",
    "Title Block KX",  // the edition-specific title block
    "Repetitive Unit",
    "Hardscape",
    "HRX_ChainDim",
    "Edge Detail KX",
    "Fronda Plant KX",
    "Space",
    "Furniture Set",
    "Picture Frame KX",
    "Perpendicular Dimension KX",
    "balustrade",
    "Ordinate Dimension KX",
    "Scalebar KX",
    "Insulation KX",
    "Insulation Sloped KX",
    "Elevator KX",
    "Ramp KX",
};

// A host call that may re-enter a plug-in can leave the interface pointer
// cleared; the previous one is put back.
struct KeepSDK {
  ISDK* saved = gSDK;
  ~KeepSDK() {
    if (!gSDK) gSDK = saved;
  }
};

}  // namespace

void kx_get_pio_universal_name(int32_t id, TXString& out) {
  out.Clear();
  if (id >= 1 && id <= kKXPioIdCount && kNames[id]) {
    out = TXString(kNames[id]);
    return;
  }
  char text[48];
  std::snprintf(text, sizeof(text), "???Unknown PIO-ID %d???", id);
  out = TXString(text);
}

void kx_get_pio_universal_name_of(int32_t id, TXString& out) { kx_get_pio_universal_name(id, out); }

void kx_get_kx_pio_universal_name(CallBackBlock*, int32_t id, TXString& out) {
  out.Clear();
  if (id > 0) kx_get_pio_universal_name(id, out);
}

KDObjectHandle kx_create_pio_by_name(const TXString& universalName, bool byMatrix) {
  KeepSDK keep;
  if (byMatrix) {
    TransformMatrix identity;
    YDFC::Math::HostMatrixSetIdentityAll(identity);
    return JD_CreateCustomObjectWithMatrix(gHostCallBack, universalName, identity);
  }
  return kx_place_symbol_instance(gHostCallBack, universalName, WorldPt{0, 0}, 0.0, false);
}

KDObjectHandle kx_create_pio_by_id(int32_t id, bool byMatrix) {
  TXString name;
  kx_get_pio_universal_name(id, name);
  return kx_create_pio_by_name(name, byMatrix);
}

KDObjectHandle kx_create_pio_at_origin_by_name(const TXString& universalName, bool flag) {
  KeepSDK keep;
  return kx_place_symbol_instance(gHostCallBack, universalName, WorldPt{0, 0}, 0.0, flag);
}

KDObjectHandle kx_create_pio_at(CallBackBlock* cb, const TXString& universalName, const WorldPt3& point,
                                double rotation, bool) {
  KeepSDK keep;
  if (!gSDK) return nullptr;
  WorldPt3 at = point;
  if (KDObjectHandle container = gSDK->GetCurrentContainer()) {
    const double elevation = kx_get_object_variable_real(cb ? cb : gHostCallBack, container, 157);
    if (elevation != -9876.0 && std::isfinite(elevation)) at.z += elevation;
  }
  KDObjectHandle h = JD_CreateCustomObject(gHostCallBack, universalName, WorldPt{at.y, at.x}, rotation);
  if (h && at.z != 0) {
    // The plan routine places at z 0: the height follows through the matrix.
    TransformMatrix m{};
    gSDK->GetObjectMatrix(h, m);
    m.mat[3][2] = at.z;
    gSDK->SetObjectMatrix(h, m);
  }
  return h;
}

KDObjectHandle kx_create_pio_at_origin(int32_t id) {
  TXString name;
  kx_get_pio_universal_name(id, name);
  return kx_create_pio_at_origin_by_name(name, false);
}

bool kx_is_kx_pio(CallBackBlock* cb, KDObjectHandle object, int32_t id) {
  if (!object || id < 1) return false;
  TXString name;
  kx_get_pio_universal_name(id, name);
  return kx_pio_has_name(cb, object, name);
}

bool kx_is_kx_pio_1(CallBackBlock* cb, KDObjectHandle object) { return kx_is_kx_pio(cb, object, 1); }
bool kx_is_kx_pio_2(CallBackBlock* cb, KDObjectHandle object) { return kx_is_kx_pio(cb, object, 2); }

void kx_reselect_pios_named(CallBackBlock* cb, const TXString& name, KDObjectHandle root) {
  if (!root || !gSDK) return;
  if (kx_pio_has_name(cb, root, name)) {
    gSDK->SetObjectSelectionState(root, gSDK->IsObjectSelected(root));
    return;
  }
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(root); h; h = gSDK->GetNextObject(h))
    kx_reselect_pios_named(cb, name, h);
}

bool kx_find_parametric_record(CallBackBlock* cb, KDObjectHandle object, KDObjectHandle& record,
                               KDObjectHandle& format) {
  if (!object) return false;
  // Any object's records, not only a plug-in object's: the first whose
  // format is parametric.
  constexpr int16_t kRecord = 48;
  for (KDObjectHandle r = JD_FindAuxObject(cb, object, kRecord); r;
       r = JD_FindNextAuxObject(cb, JD_NextObject(cb, r), kRecord)) {
    KDObjectHandle f = JD_GetDefinition(cb, r);
    if (f && TFormatHandler(f).IsParametricFormat()) {
      record = r;
      format = f;
      return true;
    }
  }
  return false;
}

bool kx_get_pio_localized_name(CallBackBlock* cb, int32_t number, TXString& universalName, TXString& localizedName,
                               int32_t& version) {
  version = -1;
  universalName.Clear();
  localizedName.Clear();
  if (number < 1 || number > kKXPioIdCount) return false;
  kx_get_pio_universal_name(number, universalName);
  kx_get_string_nr(cb, localizedName, TXString("RUZovededIzedodizu1/Strings/14546 kKXLocalizedNamesOfPIOs.ydstrings"),
                   int16_t(number));
  if (universalName.IsEmpty()) return false;
  KDObjectHandle format = gSDK ? gSDK->GetNamedObject(universalName) : nullptr;
  if (format && gSDK->GetObjectType(format) == 47) {
    TFormatHandler handler(format);
    if (handler.IsParametricFormat()) version = handler.GetParametricVersion();
  }
  return true;
}

void kx_ext_props_call(kxerror& error, const char* routine, const char* call,
                       const std::function<int32_t(IExtendedProps&)>& body) {
  error.clear();
  YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps);
  if (!props) {
    error.set(TXString(kKXFileErrors), int16_t(81));
    error.add_param(routine);
    error.add_param("pExtProps");
    return;
  }
  if (const int32_t answer = body(*props); answer != 0) {
    error.set(TXString(kKXFileErrors), int16_t(62));
    error.add_param(routine);
    error.add_param(call);
    error.add_param(answer);
  }
}

void get_pio_code_ref(kxerror& error, CallBackBlock* cb, KDObjectHandle object, int32_t& codeRef) {
  error.clear();
  codeRef = -1;
  const TXString routine("get_pio_code_ref");
  if (!object || !gSDK || gSDK->GetObjectType(object) != 86) {
    error.set(TXString(kKXFileErrors), int16_t(55));
    error.add_param(routine);
    error.add_param("pio_instance");
    error.add_param(object ? "no PIO" : "NULL");
    return;
  }
  kx_ext_props_call(error, "get_pio_code_ref", "pExtProps->GetCodeRefID", [&](IExtendedProps& props) {
    int32_t value = -1;
    const int32_t answer = props.GetCodeRefID(object, value);
    if (answer == 0) codeRef = value;
    return answer;
  });
}
