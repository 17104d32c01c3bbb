// The accessories of a settings text: the textures, fills, line types,
// symbols and classes that the stored attributes name travel beside the
// settings file as a carrier symbol, so that a settings file brought to
// another machine or read into another document finds its resources.
//
// The carriers go into a library file next to the settings file (its path
// with ".zubehoer" appended), written afresh with every settings text, and
// reading the settings text imports from that library what the document
// lacks before the text itself is read.
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxaccessories.h"
#include "kx/kxattrcollector.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "kx/kxklassenkram.h"
#include "kx/kxprofilesymbols.h"
#include "kx/kxvaluetable.h"
#include "../files/KXFileSupport.h"

namespace {

constexpr int16_t kSymbolDefinitionNode = 16;
constexpr int16_t kCarrierError = 29;  // carrier symbol or object not made
constexpr int16_t kExportError = 34;   // export beside the settings file failed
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

TXString NameOfResource(KDObjectHandle h) {
  TXString name;
  if (h) gSDK->GetObjectName(h, name);
  return name;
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

TXString ft12::accessory_file_path(const TXString& settingsPath) {
  if (settingsPath.IsEmpty()) return TXString();
  TXString path = settingsPath;
  path += ".zubehoer";
  return path;
}

void ft12::export_definition(KDObjectHandle definition, const TXString& name, const TXString& settingsPath,
                             kxerror& result) {
  const kx_file_path settings(settingsPath);
  const kx_file_path library(accessory_file_path(settingsPath));
  bool done = false;
  if (!settingsPath.IsEmpty() && settings.exists(Cb())) {
    YCOMPtr<Yardlow::Filing::IFileIdentifier> id = kxfiles::NewFileId();
    if (id && library.get_yd_file_identifier(Cb(), id.Get()).is_ok())
      done = gSDK->ExportSymbolToFile(definition, TXString(), id.Get(), true, nullptr, nullptr);
  }
  if (done || result.failed()) return;
  result.set(kKXErrors, kExportError);
  result.add_param(name);
  result.add_param(library.text());
}

// The host's library export takes a symbol's classes and definitions along,
// not the resources its objects' attributes name: each resource of the
// carrier goes into the library beside it.
void ft12::export_resource(KDObjectHandle resource, const TXString& settingsPath, kxerror& result) {
  const kx_file_path library(accessory_file_path(settingsPath));
  YCOMPtr<Yardlow::Filing::IFileIdentifier> id = kxfiles::NewFileId();
  if (resource && id && library.get_yd_file_identifier(Cb(), id.Get()).is_ok() &&
      gSDK->ExportResourceToFile(resource, id.Get(), true))
    return;
  if (result.failed()) return;
  result.set(kKXErrors, kExportError);
  result.add_param(NameOfResource(resource));
  result.add_param(library.text());
}

void ft12::zubehoer_speichern(kxerror& result, kx_file_id* file) {
  if (!m_io_target || !file || !gSDK) return;
  const TXString settingsPath = file->get_file_path();
  // The library holds the accessories of the latest write only.
  const kx_file_path library(accessory_file_path(settingsPath));
  if (!settingsPath.IsEmpty() && library.exists(Cb())) library.delete_file(Cb());

  DeleteNamed(kResourceCarrier);
  KDObjectHandle carrier = gSDK->CreateSymbolDefinition(kResourceCarrier);
  if (!carrier) CarrierError(result);
  int32_t added = 0;
  for (int32_t list = 0; carrier && list <= 5; ++list)
    for (const TXString& name : m_accessories[list]) {
      if (name.IsEmpty()) continue;
      if (Carry(list, IndexOf(name), carrier))
        ++added;
      else
        CarrierError(result);
      if (KDObjectHandle resource = gSDK->GetNamedObject(name)) export_resource(resource, settingsPath, result);
    }
  for (const TXString& name : m_accessories[6]) {
    KDObjectHandle def = gSDK->GetNamedObject(name);
    if (def && gSDK->GetObjectType(def) == kSymbolDefinitionNode) export_definition(def, name, settingsPath, result);
  }
  if (!m_accessories[7].empty()) {
    DeleteNamed(kClassCarrier);
    if (KDObjectHandle classes = gSDK->CreateSymbolDefinition(kClassCarrier)) {
      for (const TXString& name : m_accessories[7]) {
        const int32_t index = JD_FindClassIndex(Cb(), name);
        if (index <= 0) continue;
        KDObjectHandle h = JD_CreateRectangle(Cb(), Box(100));
        if (!h) {
          CarrierError(result);
          continue;
        }
        gSDK->SetObjectClass(h, index);
        gSDK->AddObjectToContainer(h, classes);
      }
      export_definition(classes, kClassCarrier, settingsPath, result);
      gSDK->DeleteObject(classes, false);
    } else {
      CarrierError(result);
    }
  }
  if (carrier) {
    if (added > 0) export_definition(carrier, kResourceCarrier, settingsPath, result);
    gSDK->DeleteObject(carrier, false);
  }
}

namespace {

// Resources of the library: asked without a conflict, import; on a
// conflict, only under a name the document does not hold.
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

void ft12::zubehoer_laden(kxerror& result, kx_file_id* file) {
  if (!m_io_target || !file || !gSDK) return;
  const kx_file_path library(accessory_file_path(file->get_file_path()));
  if (library.text().IsEmpty() || !library.exists(Cb())) return;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> id = kxfiles::NewFileId();
  if (!id) return;
  kxerror e = library.get_yd_file_identifier(Cb(), id.Get());
  if (e.failed()) {
    result = e;
    return;
  }
  auto importWhere = [&](int16_t type, auto&& wanted, auto&& after) {
    int32_t count = 0;
    const int32_t list = gSDK->BuildResourceListFromFile(type, id.Get(), count);
    for (int32_t i = 1; i <= count; ++i) {
      const TXString name = EntryName(list, i);
      if (name.IsEmpty() || gSDK->GetNamedObject(name) || !wanted(name)) continue;
      kx_resource_conflict_env env;
      env.name = name;
      LoadConflict conflict{name};
      KDObjectHandle h = name.Equal(kClassCarrier)
                             ? gSDK->ImportResourceFromList(list, i, &LoadConflictAnswer, &conflict)
                             : gSDK->ImportResourceFromList(list, i, &kx_resource_conflict_callback, &env);
      if (h) after(name, h);
    }
    gSDK->DeleteResourceList(list);
  };
  const auto any = [](const TXString&) { return true; };
  const auto keep = [](const TXString&, KDObjectHandle) {};
  for (int16_t type : kx_zubehoer_satz::kTypes) importWhere(type, any, keep);
  // The class carrier only brings its classes: it goes again at once.
  importWhere(
      kSymbolDefinitionNode, [](const TXString& name) { return !name.Equal(kResourceCarrier); },
      [](const TXString& name, KDObjectHandle h) {
        if (name.Equal(kClassCarrier)) gSDK->DeleteObject(h, true);
      });
}

void ft12::add_class_accessory(CallBackBlock* cb, const klassenkram14& value, kxerror& result) {
  if (!value.is_named_class()) return;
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

bool Holds(const std::vector<TXString>& list, const TXString& name) {
  if (name.IsEmpty()) return false;
  for (const TXString& n : list)
    if (n.Equal(name)) return true;
  return false;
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
    if (!Holds(m_stored_names, p.symbol) && !Holds(m_stored_names, p.definition)) gSDK->DeleteObject(p.object, false);
  for (const TXString& name : m_stored_names) {
    KDObjectHandle def = gSDK->GetNamedObject(name);
    if (!def || gSDK->GetObjectType(def) != kSymbolDefinitionNode) continue;
    kxerror e;
    symbol_in_profile_group_kopieren(e, pio, name, false);
    if (e.failed() && result.is_ok()) result = e;
  }
}
