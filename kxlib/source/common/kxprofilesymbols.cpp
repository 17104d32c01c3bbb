// Profile symbol labels, plug-in objects by matrix and legacy object names.
#include "kx/kxprofilesymbols.h"

#include <cstring>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxconversions.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjecttree.h"
#include "ydfc/tools/TaggedData.h"

namespace {

constexpr OSType kLabelTag = MakeOSType("KXip");
constexpr int16_t kSymbolInstance = 15;

struct LegacyName {
  const char* old;  // UTF-8; a name with an umlaut is tested in its two byte forms only
  bool umlaut;
  const char* current;
};

const LegacyName kLegacyNames[] = {
    {"slopeplan", false, "Grade KX"},
    {"T\xC3\xBCren KX", true, "Door KX"},
    {"Pflanze Fronda", false, "Fronda Plant KX"},
    {"Lichtschacht KX", false, "Light Well KX"},
    {"Einzelstempel KX", false, "Single Stamp KX"},
    {"Schlitze Durchbr KX", false, "Break Opening KX"},
    {"Legende KX", false, "Legend KX"},
    {"Mengennachweis KX", false, "Proof of Masses KX"},
    {"Kantenausbildung KX", false, "Edge Detail KX"},
    {"Geb\xC3\xA4ude KX", true, "Building KX"},
    {"Geb\xC3\xA4ude eigene Form KX", true, "Custom Building KX"},
    {"Gel\xC3\xA4ndeschnittlinie KX", true, "Site Model Section Line KX"},
    {"Gel\xC3\xA4ndeschnitt KX", true, "Site Model Section KX"},
    {"Baugrube Aufsch\xC3\xBCttung KX", true, "Excavation KX"},
    {"Slope insulation KX", false, "Insulation Sloped KX"},
    {"Railing", false, "balustrade"},
    {"Extentionline KX", false, "Guide Line KX"},
    {"Fenster KX", false, "Window KX"},
};

// The UTF-8 name with each umlaut as one byte of a code page: Mac Roman
// (0x8A, 0x9F) or ISO 8859-1 (0xE4, 0xFC).
std::string SingleByte(const char* utf8, bool macRoman) {
  std::string out;
  for (const char* p = utf8; *p; ++p) {
    if (std::strncmp(p, "\xC3\xA4", 2) == 0) {
      out += char(macRoman ? 0x8A : 0xE4);
      ++p;
    } else if (std::strncmp(p, "\xC3\xBC", 2) == 0) {
      out += char(macRoman ? 0x9F : 0xFC);
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// Each form passes through the same UTF-8 reading as the name did, so that
// a name read from an old single-byte text meets its own form. The old names
// with an umlaut come from such texts only: they are compared in the two
// byte forms, not in their UTF-8 spelling.
bool Matches(const TXString& name, const LegacyName& row) {
  if (!row.umlaut) return name.Equal(TXString(row.old));
  return name.Equal(TXString(SingleByte(row.old, true))) || name.Equal(TXString(SingleByte(row.old, false)));
}

}  // namespace

void kx_set_profile_symbol_label(KDObjectHandle instance, const TXString& label) {
  if (!instance || label.IsEmpty()) return;
  YDFC::Tools::CTaggedDataContainer(instance, kLabelTag).CreateTextTag(0, label);
}

void kx_get_profile_symbol_label(KDObjectHandle instance, TXString& label) {
  label.Clear();
  if (!instance) return;
  label = YDFC::Tools::CTaggedDataContainer(instance, kLabelTag).GetTag(YDFC::Tools::kTaggedDataByte, 0).GetText();
}

void kx_get_profile_symbol_info(KDObjectHandle instance, TXString& symbol, TXString& label) {
  symbol.Clear();
  label.Clear();
  if (!instance || !gSDK || gSDK->GetObjectType(instance) != kSymbolInstance) return;
  if (KDObjectHandle definition = gSDK->GetObjectDefinition(instance)) gSDK->GetObjectName(definition, symbol);
  kx_get_profile_symbol_label(instance, label);
}

KDObjectHandle kx_create_object_by_matrix(CallBackBlock* cb, const TXString& universalName,
                                          const TransformMatrix& matrix) {
  ISDK* saved = gSDK;
  // Routine 384 under the host's routine table's name (the profile
  // symbols' JD_CreateCustomObjectByMatrix).
  KDObjectHandle h = JD_CreateCustomObjectWithMatrix(cb ? cb : gHostCallBack, universalName, matrix);
  // Creation may re-enter the module and leave the interface pointer unset.
  if (!gSDK) gSDK = saved;
  return h;
}

void kx_update_legacy_pio_name(TXString& name) {
  if (name.IsEmpty()) return;
  for (const LegacyName& row : kLegacyNames) {
    if (Matches(name, row)) {
      name = TXString(row.current);
      return;
    }
  }
}

void kx_update_legacy_pio_name_pascal(unsigned char* pascal) {
  if (!pascal) return;
  TXString name(std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]));
  kx_update_legacy_pio_name(name);
  std::string out = name.GetStdString();
  if (out.size() > 255) out.resize(255);
  pascal[0] = static_cast<unsigned char>(out.size());
  std::memcpy(pascal + 1, out.data(), out.size());
}

namespace {

constexpr int16_t kSymbolType = 15;
constexpr int16_t kPioType = 86;
constexpr const char* kCopyRoutine = "symbol_in_profile_group_kopieren";

int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }

TXString DefinitionName(KDObjectHandle instance) {
  TXString name;
  KDObjectHandle definition = gSDK->GetObjectDefinition(instance);
  if (definition) gSDK->GetObjectName(definition, name);
  return name;
}

}  // namespace

void symbol_in_profile_group_kopieren(kxerror& error, KDObjectHandle pio, const TXString& symbol, bool deleteOthers) {
  error.clear();
  if (!pio || !gSDK) {
    error.set(TXString(kKXErrors), int16_t(7));
    error.add_param(kCopyRoutine);
    error.add_param("pio");
    return;
  }
  if (const int16_t type = TypeOf(pio); type != kPioType) {
    error.set(TXString(kKXErrors), int16_t(28));
    error.add_param(kCopyRoutine);
    error.add_param("<Type of PIO>");
    error.add_param(int32_t(type));
    return;
  }
  KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(pio);
  for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m;) {
    KDObjectHandle next = gSDK->GetNextObject(m);
    if (TypeOf(m) == kSymbolType && gSDK->GetObjectDefinition(m)) {
      if (DefinitionName(m).Equal(symbol)) return;
      if (deleteOthers) gSDK->DeleteObject(m, false);
    }
    m = next;
  }
  KDObjectHandle definition = gSDK->GetNamedObject(symbol);
  if (!definition) {
    error.set(TXString(kKXErrors), int16_t(28));
    error.add_param(kCopyRoutine);
    error.add_param("<Return value of GetNamedObject>");
    error.add_param("NULL");
    return;
  }
  KDObjectHandle instance = gSDK->CreateSymbolInstanceFromDef(definition, WorldPt{}, 0);
  if (!instance) {
    error.set(TXString(kKXErrors), int16_t(29));
    error.add_param(kCopyRoutine);
    return;
  }
  if (!symbol.IsEmpty()) kx_set_profile_symbol_label(instance, symbol);
  if (group) {
    gSDK->AddObjectToContainer(instance, group);
  } else if (!gSDK->SetCustomObjectProfileGroup(pio, instance)) {
    error.set(TXString(kKXErrors), int16_t(28));
    error.add_param(kCopyRoutine);
    error.add_param("<Return value of SetCustomObjectProfileGroup>");
    error.add_param("false");
  }
}

KDObjectHandle kx_find_labelled_symbol(KDObjectHandle pio, const TXString& label) {
  if (label.IsEmpty() || !pio || !gSDK) return nullptr;
  KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(pio);
  if (!group) return nullptr;
  for (KDObjectHandle h = group; h; h = gSDK->GetNextObject(h))
    if (KDObjectHandle found = kx_find_symbol_by_label(h, label)) return found;
  return nullptr;
}

KDObjectHandle kx_place_symbol_instance(CallBackBlock*, const TXString& symbol, const WorldPt& location,
                                        double rotation, bool flag) {
  if (!gSDK) return nullptr;
  ISDK* saved = gSDK;
  KDObjectHandle h = gSDK->CreateSymbolInstance(symbol, location, rotation, flag);
  if (!gSDK) gSDK = saved;
  return h;
}

KDObjectHandle kx_place_symbol_instance_3d(CallBackBlock* cb, const TXString& symbol, const WorldPt3& position,
                                           double rotation, bool flag) {
  KDObjectHandle h = kx_place_symbol_instance(cb, symbol, WorldPt{position.y, position.x}, rotation, flag);
  if (!h) return nullptr;
  double z = position.z;
  if (KDObjectHandle container = gSDK->GetCurrentContainer()) {
    const double lift = kx_get_object_variable_real(cb ? cb : gHostCallBack, container, 157);
    if (!kx_is_undefined(lift)) z += kx_document_units_to_mm(lift);
  }
  TransformMatrix m;
  gSDK->GetObjectMatrix(h, m);
  m.mat[3][0] = position.x;
  m.mat[3][1] = position.y;
  m.mat[3][2] = z;
  gSDK->SetObjectMatrix(h, m);
  return h;
}
