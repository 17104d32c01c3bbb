// Plant symbols: those of the document's plant symbol folders, those that
// the built-in catalogue and the plant documents (".ydx" files of the plant
// folder) offer, and the import of one into the plant symbol folder.
#include <vector>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PFLists.h"
#include "PFSymbols.h"
#include "kx/kxfilecalls.h"
#include "kx/kxfilepath.h"
#include "kx/kxfoldersearch.h"
#include "kx/kxhoststate.h"
#include "kx/kxpsarray.h"
#include "kx/kxstringfiles.h"

namespace {

constexpr int16_t kSymbolDefinition = 16;
constexpr int16_t kSymbolFolder = 92;
constexpr int32_t kPlantStandardFolder = 14;
constexpr int16_t kCatalogueSize = 189;

TXString StringOf(int16_t list, int16_t index) { return pflanze_3d_fr_list_string(list, index); }

YCOMPtr<Yardlow::Filing::IFileIdentifier> FileIdOf(const kx_file_path& path) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> id =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (id && path.get_yd_file_identifier(gHostCallBack, id.Get()).failed()) return {};
  return id;
}

template <class List>
bool HoldsKompl(const List& list, const TXString& kompl) {
  for (int i = 0; i < list.size(); ++i)
    if (list.at(i).m_str_kompl.Compare(kompl) == 0) return true;
  return false;
}
template <class List>
bool HoldsFile(const List& list, const TXString& file) {
  for (int i = 0; i < list.size(); ++i)
    if (list.at(i).m_tx_file_name.Compare(file) == 0) return true;
  return false;
}

}  // namespace

bool pflanze_3d_fr_plant_folder(kx_file_path& folder) {
  if (folder.get_from_standard_folder(gHostCallBack, 1, -1, kPlantStandardFolder).failed()) return false;
  folder.append(StringOf(11001, 1));
  return true;
}

void pflanze_3d_fr_create_plant_folder() {
  // The plant tool's account calls this KX routine kx_create_folder_path;
  // the KX library's own account, which defines its folder routines, names
  // it kx_create_folder_chain, and that name holds.
  kx_create_folder_chain(gHostCallBack, 1, -1, kPlantStandardFolder, StringOf(11001, 1), TXString(), TXString(),
                         TXString());
}

void pflanze_3d_fr_list_plant_documents(kx_ps_array& names) {
  names.remove_all();
  kx_file_path folder;
  if (!pflanze_3d_fr_plant_folder(folder)) return;
  // The plant tool's account fills the array with kx_ps_array::fill_from_folder;
  // the KX library's own account, which defines its folder searches, names
  // the search of one folder's files find_subfiles_in_folder, and that name
  // holds.
  find_subfiles_in_folder(gHostCallBack, &folder, &names);
  const TXString extension(".ydx");
  for (int i = names.size() - 1; i >= 0; --i) {
    TXString name;
    names.get_name(i, name);
    if (name.GetLength() < 4 || name.Right(4).Compare(extension) != 0) names.remove_items(i, 1);
  }
}

void pflanzen_3d_fr::rebuild_lists(pflanze_3d_fr_akt_doku_alle_array& document,
                                   pflanze_3d_fr_vorgabe_alle_array& defaults) {
  collect_document_plants(document, gSDK->GetSymbolLibrary(), false);
  build_defaults(defaults, document);
}

// The walk keeps its own stack of lists, so a deeply nested library cannot
// exhaust the call stack. Each level is a list being walked: the object at
// hand, the step it has reached, the next object of the list and the flag
// that holds for the rest of that list. For each object: its members are
// walked with the flag off; then a plant symbol folder's members are walked
// again with the flag on, while a folder of another name switches the flag
// off for the rest of its list; then a symbol definition is listed while
// the flag is on.
void pflanzen_3d_fr::collect_document_plants(pflanze_3d_fr_akt_doku_alle_array& document, KDObjectHandle first,
                                             bool inPlantFolder) {
  const TXString plantFolder = StringOf(11001, 2);
  enum Step { kTake, kFolder, kSymbol };
  struct Level {
    KDObjectHandle next;
    bool flag;
    KDObjectHandle current = nullptr;
    Step step = kTake;
  };
  std::vector<Level> stack{{first, inPlantFolder}};
  while (!stack.empty()) {
    const size_t at = stack.size() - 1;
    if (stack[at].step == kTake) {
      KDObjectHandle o = stack[at].next;
      if (!o) {
        stack.pop_back();
        continue;
      }
      stack[at].current = o;
      stack[at].next = gSDK->GetNextObject(o);
      stack[at].step = kFolder;
      if (KDObjectHandle members = gSDK->GetFirstMemberObject(o)) stack.push_back({members, false});
      continue;
    }
    KDObjectHandle o = stack[at].current;
    const int16_t type = gSDK->GetObjectType(o);
    TXString name;
    if (type == kSymbolFolder || type == kSymbolDefinition) gSDK->GetObjectName(o, name);
    if (stack[at].step == kFolder) {
      stack[at].step = kSymbol;
      if (type == kSymbolFolder) {
        if (name.Compare(plantFolder) == 0) {
          if (KDObjectHandle members = gSDK->GetFirstMemberObject(o)) stack.push_back({members, true});
          continue;
        }
        stack[at].flag = false;
      }
    }
    if (type == kSymbolDefinition && stack[at].flag) {
      pflanze_3d_fr_entry e;
      e.m_str_kompl = name;
      e.parse_kompl();
      document.append(e);
    }
    stack[at].step = kTake;
  }
}

void pflanzen_3d_fr::build_defaults(pflanze_3d_fr_vorgabe_alle_array& defaults,
                                    const pflanze_3d_fr_akt_doku_alle_array& document) {
  defaults.clear_and_reset();
  for (int16_t u = 1; u <= kCatalogueSize; ++u) {
    const TXString kompl = StringOf(12009, u);
    if (HoldsKompl(document, kompl) || HoldsKompl(defaults, kompl)) continue;
    pflanze_3d_fr_entry e;
    e.m_str_kompl = kompl;
    e.m_tx_file_name = StringOf(12010, u);
    e.parse_kompl();
    defaults.append(e);
  }
  kx_ps_array files;
  pflanze_3d_fr_list_plant_documents(files);
  kx_file_path folder;
  if (!pflanze_3d_fr_plant_folder(folder)) return;
  for (int i = 0; i < files.size(); ++i) {
    TXString file;
    files.get_name(i, file);
    if (HoldsFile(document, file) || HoldsFile(defaults, file)) continue;
    kx_file_path path = folder;
    path.append(file);
    if (!path.exists(gHostCallBack)) continue;
    YCOMPtr<Yardlow::Filing::IFileIdentifier> id = FileIdOf(path);
    if (!id) continue;
    int32_t count = 0;
    const int32_t list = gSDK->BuildResourceListFromFile(kSymbolDefinition, id.Get(), count);
    for (int32_t m = 1; m <= count; ++m) {
      pflanze_3d_fr_entry e;
      e.m_tx_file_name = file;
      gSDK->GetResourceListItemName(list, m, e.m_str_kompl);
      e.parse_kompl();
      defaults.append(e);
    }
    if (list) gSDK->DeleteResourceList(list);
  }
}

KDObjectHandle pflanze_3d_fr_plant_symbol_folder(bool create) {
  const TXString name = StringOf(11001, 2);
  int32_t index = 0;
  gSDK->GetIndexByName(name, index);
  KDObjectHandle folder = index > 0 ? gSDK->GetObjectByIndex(index) : nullptr;
  if (folder || !create) return folder;
  KDObjectHandle made[1] = {nullptr};
  if (gSDK->CreateSymbolFolders(name, made, 1) < 1 || !made[0]) return nullptr;
  gSDK->RecordNewObjectForUndo(made[0]);
  return made[0];
}

bool pflanzen_3d_fr::import_symbol(const TXString& symbolName, const TXString& fileName) {
  if (symbolName.IsEmpty() || gSDK->GetNamedObject(symbolName)) return false;
  // The name comes from stored records and list files: only a plain file
  // name of the plant folder is opened.
  if (!pflanze_3d_fr_is_plain_file_name(fileName)) return false;
  kx_file_path path;
  if (!pflanze_3d_fr_plant_folder(path)) return false;
  path.append(fileName);
  if (!path.exists(gHostCallBack)) {
    kx_file_path standard;
    standard.get_from_standard_folder(gHostCallBack, 1, -1, kPlantStandardFolder);
    TXString last;
    standard.get_file_name(last);
    TXString relative = last;
    relative += "\\";
    relative += StringOf(11001, 1);
    relative += "\\";
    YCOMPtr<Yardlow::Filing::IFileIdentifier> located =
        QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    bool found = false;
    gSDK->LocateLibraryFile(0, relative, fileName, located.Get(), found);
  }
  if (!path.exists(gHostCallBack)) return false;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> id = FileIdOf(path);
  if (!id) return false;
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceListFromFile(kSymbolDefinition, id.Get(), count);
  bool imported = false;
  for (int32_t i = 1; i <= count && !imported; ++i) {
    TXString item;
    gSDK->GetResourceListItemName(list, i, item);
    if (item.Compare(symbolName) != 0) continue;
    KDObjectHandle symbol = kx_import_resource_from_list(list, i, 0, TXString());
    if (!symbol) continue;
    KDObjectHandle folder = pflanze_3d_fr_plant_symbol_folder(true);
    if (folder) {
      gSDK->RecordObjectBeforeMove(symbol);
      gSDK->AddObjectToContainer(symbol, folder);
      gSDK->RecordObjectAfterMove(symbol);
    }
    imported = true;
  }
  if (list) gSDK->DeleteResourceList(list);
  return imported;
}
