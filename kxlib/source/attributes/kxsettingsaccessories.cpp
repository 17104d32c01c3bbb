// The accessories of a settings text: the textures, fills, line types,
// symbols and classes that the stored attributes name travel beside the
// settings file as carrier symbols, so that a settings file brought to
// another machine or read into another document finds its resources.
//
// Writing exports the carriers into the settings location, the folder of
// the settings file, through the host, which takes along what the carriers'
// objects use; reading imports from the resources of that folder what the
// document lacks before the text itself is read.
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxaccessories.h"
#include "kx/kxattrcollector.h"
#include "kx/kxattrwalk.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "kx/kxhoststate.h"
#include "kx/kxklassenkram.h"
#include "kx/kxpreffiles.h"
#include "kx/kxprofilesymbols.h"
#include "kx/kxvaluetable.h"

namespace {

constexpr int16_t kSymbolDefinitionNode = 16;
constexpr int16_t kCarrierError = 29;  // carrier symbol or object not made
constexpr int16_t kExportError = 34;   // export into the settings location failed
const char* const kRoutine = "ft12::zubehoer_speichern";
const TXString kResourceCarrier("KX_dummysym123");
const TXString kClassCarrier("KX_dummysymXX");

CallBackBlock* Cb() { return gHostCallBack; }

void CarrierError(kxerror& result) {
  if (result.failed()) return;
  result.set(kKXErrors, kCarrierError);
  result.add_param(kRoutine);
}

int32_t IndexOf(const TXString& name) {
  int32_t index = 0;
  if (name.IsEmpty() || !gSDK || !gSDK->GetIndexByName(name, index)) return 0;
  return index;
}

void DeleteNamed(const TXString& name) {
  if (KDObjectHandle h = gSDK->GetNamedObject(name)) gSDK->DeleteObject(h, false);
}

WorldRect Box(double size) { return WorldRect{size, 0, 0, size}; }

// The object that carries one accessory, put into the carrier; null when
// none could be made.
KDObjectHandle Carry(int32_t list, int32_t index, KDObjectHandle carrier) {
  KDObjectHandle h = nullptr;
  if (list == 0) {
    if ((h = JD_CreateRectangle(Cb(), Box(5)))) gSDK->SetTextureRef(h, 3, index);
  } else if (list <= 4) {
    if ((h = JD_CreateOval(Cb(), WorldRect{5, -5, -5, 5}))) gSDK->SetFillPattern(h, -index);
  } else if ((h = JD_CreateRectangle(Cb(), Box(5)))) {
    gSDK->SetLineStyle(h, -index);
  }
  if (h) gSDK->AddObjectToContainer(h, carrier);
  return h;
}

}  // namespace

const kx_file_id* ft12::settings_file() const {
  return m_text_read || m_text_write ? static_cast<const kx_file_id*>(m_io_target) : nullptr;
}

TXString ft12::settings_path() const {
  const kx_file_id* file = settings_file();
  if (!file || file->get_file_path().IsEmpty()) return TXString();
  kx_file_path folder;
  kx_file_path(file->get_file_path()).get_parent_folder(&folder);
  return folder.text();
}

// The definition goes into the settings location, the folder that holds
// the settings file, not into the settings file itself: that file is opened
// for the settings text and written over right after the accessories, so
// whatever went into it would be lost, and reading collects the
// accessories from the resources of that folder.
void ft12::export_definition(KDObjectHandle definition, const TXString& name, kxerror& result) {
  const kx_file_path location(settings_path());
  if (!location.text().IsEmpty() && kx_export_resource_to_file(Cb(), definition, location, true)) return;
  if (result.failed()) return;
  result.set(kKXErrors, kExportError);
  result.add_param(name);
  result.add_param(location.text());
}

void ft12::zubehoer_speichern(kxerror& result) {
  if (!m_io_target || !gSDK) return;
  DeleteNamed(kResourceCarrier);
  KDObjectHandle carrier = gSDK->CreateSymbolDefinition(kResourceCarrier);
  if (!carrier) CarrierError(result);
  int32_t added = 0;
  for (int32_t list = 0; carrier && list <= 5; ++list)
    for (const TXString& name : accessory_names(list)) {
      if (name.IsEmpty()) continue;
      if (Carry(list, IndexOf(name), carrier))
        ++added;
      else
        CarrierError(result);
    }
  for (const TXString& name : accessory_names(6)) {
    KDObjectHandle def = gSDK->GetNamedObject(name);
    if (def && gSDK->GetObjectType(def) == kSymbolDefinitionNode) export_definition(def, name, result);
  }
  if (const std::vector<TXString> classNames = accessory_names(7); !classNames.empty()) {
    if (KDObjectHandle classes = gSDK->CreateSymbolDefinition(kClassCarrier)) {
      for (const TXString& name : classNames) {
        const int32_t index = gSDK->GetClassIndexByName(name);
        if (index <= 0) continue;
        KDObjectHandle h = JD_CreateRectangle(Cb(), Box(100));
        if (!h) {
          CarrierError(result);
          continue;
        }
        gSDK->SetObjectClass(h, index);
        gSDK->AddObjectToContainer(h, classes);
      }
      export_definition(classes, kClassCarrier, result);
      gSDK->DeleteObject(classes, false);
    } else {
      CarrierError(result);
    }
  }
  if (carrier) {
    if (added > 0) export_definition(carrier, kResourceCarrier, result);
    gSDK->DeleteObject(carrier, false);
  }
}

namespace {

// The class carrier: asked without a conflict, import; on a conflict, only
// under a name the document does not hold.
struct LoadConflict {
  TXString name;
};
int32_t LoadConflictAnswer(int32_t question, void* context) {
  const auto* c = static_cast<const LoadConflict*>(context);
  return kx_name_conflict_callback(c ? c->name : TXString(), question != 0);
}

TXString EntryName(int32_t list, int32_t i) {
  TXString name;
  gSDK->GetResourceListItemName(list, i, name);
  return name;
}

}  // namespace

void ft12::import_accessory_list(kxerror& result, zubehoerliste& list) { list.import_all(result); }

void ft12::import_accessory_lists(kxerror& result, kx_zubehoer_satz& lists) {
  for (int k = 0; k < kx_zubehoer_satz::kKinds; ++k) import_accessory_list(result, lists.list(k));
}

void ft12::zubehoer_laden(kxerror& result) {
  if (!m_io_target || !gSDK) return;
  int32_t location = -1;
  TXString folder;
  if (!kx_settings_location::locate(settings_file(), result, location, folder)) return;
  {
    kx_zubehoer_satz lists;
    lists.collect_from_folder(result, int16_t(location), folder);
    for (int k = 0; k < kx_zubehoer_satz::kKinds; ++k) lists.list(k).import_all(result);
  }
  if (result.failed()) return;
  zubehoerliste symbols;
  symbols.collect_from_yd_folder_and_subfolder(result, kSymbolDefinitionNode, int16_t(location), folder);
  for (int32_t i = 1; i <= symbols.count(); ++i) {
    const TXString name = EntryName(symbols.list_id(), i);
    if (name.IsEmpty() || name.Equal(kResourceCarrier) || gSDK->GetNamedObject(name)) continue;
    if (name.Equal(kClassCarrier)) {
      // The class carrier only brings its classes: it goes again at once.
      LoadConflict conflict{name};
      if (KDObjectHandle h = gSDK->ImportResourceFromList(symbols.list_id(), i, &LoadConflictAnswer, &conflict))
        gSDK->DeleteObject(h, true);
    } else {
      kx_import_resource_from_list(symbols.list_id(), i, 0, name);
    }
  }
  symbols.release_list();
}

void ft12::add_class_accessory(CallBackBlock* cb, const klassenkram14& value, kxerror& result) {
  // A class in use, of kind 3, in neither of the two modes that take their
  // class from elsewhere.
  constexpr int16_t kNamedKind = 3;
  if (!kx_test_bit(value.flags(), 0) || value.kind() != kNamedKind || value.active_mode() || value.as_object_mode())
    return;
  TXString name;
  value.get_class_name(cb, name);
  constexpr int16_t kClassAccessory = 2;
  register_accessory(result, name, kClassAccessory);
  if (m_text_write && m_io_target) add_class_name(name);
}

// ---- symbols kept in a plug-in object's profile group ----
namespace {

constexpr int16_t kInstanceNode = 15;
constexpr int16_t kGroupNode = 11;
constexpr size_t kMostKept = 10;

TXString NameOf(KDObjectHandle h) {
  TXString name;
  if (h) gSDK->GetObjectName(h, name);
  return name;
}

// The instance of that name among the owner's objects, depth first.
KDObjectHandle FindInstance(KDObjectHandle owner, const TXString& name) {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(owner); m; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectType(m) == kInstanceNode && NameOf(m).Equal(name)) return m;
    if (KDObjectHandle inner = FindInstance(m, name)) return inner;
  }
  return nullptr;
}

}  // namespace

// Depth first through the group and its member groups.
void ft12::collect_group_symbols(KDObjectHandle group, std::vector<placed_symbol>& out) {
  if (!group || !gSDK) return;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m && out.size() < kMostKept; m = gSDK->GetNextObject(m)) {
    const int16_t type = gSDK->GetObjectType(m);
    if (type == kInstanceNode) {
      if (KDObjectHandle def = gSDK->GetObjectDefinition(m)) out.push_back(placed_symbol{m, NameOf(m), NameOf(def)});
    } else if (type == kGroupNode) {
      collect_group_symbols(m, out);
    }
  }
}
void ft12::collect_profile_group_symbols(KDObjectHandle pio, std::vector<placed_symbol>& out) {
  if (pio && gSDK) collect_group_symbols(JD_GetCustomObjectProfileGroup(Cb(), pio), out);
}

void ft12::definition_name(TXString& name) const {
  if (name.IsEmpty() || !m_owner || !gSDK) return;
  KDObjectHandle instance = FindInstance(m_owner, name);
  if (KDObjectHandle def = instance ? gSDK->GetObjectDefinition(instance) : nullptr) name = NameOf(def);
}

void ft12::sync_profile_group_symbols(kxerror& result, KDObjectHandle pio) {
  if (!pio || !gSDK) return;
  // Symbols the stored settings no longer name leave the profile group;
  // those they name are put there, so they travel with the object.
  std::vector<placed_symbol> placed;
  collect_profile_group_symbols(pio, placed);
  for (const placed_symbol& p : placed)
    if (!holds_name(8, p.symbol) && !holds_name(8, p.definition)) gSDK->DeleteObject(p.object, false);
  for (const TXString& name : accessory_names(8)) {
    KDObjectHandle def = gSDK->GetNamedObject(name);
    if (!def || gSDK->GetObjectType(def) != kSymbolDefinitionNode) continue;
    kxerror e;
    symbol_in_profile_group_kopieren(e, pio, name, false);
    if (e.failed() && result.is_ok()) result = e;
  }
}
