// The host's resource lists: numbered lists of the named resources of one
// object type, collected from the active document, from the content folders
// of a folder specifier and their subfolders (application tree, then user
// tree), from one
// resource file, or from an open document (ResourcePopups.h keeps the list of
// open documents). A resource file is a library document (LibraryFiles.h),
// whose resources are imported with their content, or a text file of lines
// "<object type>\t<name>[\t<folder>]" ('#' starts a comment line) that names
// empty resources.
// List IDs count up from 1 per host; an unknown ID answers the empty value.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "document/Routines.h"
#include "text/HostText.h"
#include "ISDK.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/ResourcePopups.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {
namespace fs = std::filesystem;
using namespace routines;

struct Entry {
  ObjectId object = 0;  // a document resource; 0 for one in a file
  std::u16string name;
  std::u16string folder;
  int16_t type = 0;
  fs::path library;  // the library document it comes from, if any
  bool separator = false;  // the "-" between the document's and the library's entries
};
struct ListState {
  std::map<int32_t, std::vector<Entry>> lists;
  int32_t lastID = 0;
  size_t deleted = 0;
};
ListState& ListsState() { return PartStateOf<ListState>(*Host::Current(), "resource.lists"); }

std::vector<Entry>* ListOf(int32_t id) {
  auto& lists = ListsState().lists;
  auto it = lists.find(id);
  return it == lists.end() ? nullptr : &it->second;
}
Entry* EntryOf(int32_t id, int32_t index1) {
  std::vector<Entry>* l = ListOf(id);
  return l && index1 >= 1 && size_t(index1) <= l->size() ? &(*l)[size_t(index1 - 1)] : nullptr;
}

int32_t NewList(std::vector<Entry> entries, int32_t& count) {
  ListState& s = ListsState();
  count = int32_t(entries.size());
  s.lists[++s.lastID] = std::move(entries);
  return s.lastID;
}

// Lines longer than this, or files with more entries, are cut off there.
constexpr size_t kMaxLine = 1024;
constexpr size_t kMaxEntries = 100000;
// Folders below a content folder that are looked into, and files read.
constexpr int kMaxDepth = 8;
constexpr size_t kMaxFiles = 10000;

void ReadResourceFile(const fs::path& path, int16_t type, std::vector<Entry>& out) {
  if (IsLibraryFile(path)) {
    Document library;
    std::string error;
    if (!LoadLibraryFile(path, library, error)) {
      SetLibraryError(*Host::Current(), error);
      return;
    }
    for (const LibraryEntry& e : LibraryResources(library, type))
      if (out.size() < kMaxEntries) out.push_back(Entry{0, e.name, e.folder, type, path});
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (out.size() < kMaxEntries && std::getline(in, line)) {
    if (line.size() > kMaxLine) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    char* end = nullptr;
    long t = std::strtol(line.c_str(), &end, 10);
    if (end != line.c_str() + tab || t != type) continue;
    std::string rest = line.substr(tab + 1), folder;
    size_t tab2 = rest.find('\t');
    if (tab2 != std::string::npos) {
      folder = rest.substr(tab2 + 1);
      rest.resize(tab2);
    }
    if (rest.empty()) continue;
    out.push_back(Entry{0, FromUtf8(rest), FromUtf8(folder), type});
  }
}

std::u16string FolderNameOf(const Object& o) {
  Object* owner = o.links.list == ListKind::Members ? Doc().Find(o.links.owner) : nullptr;
  return owner && owner->type == 92 ? owner->name : std::u16string();
}

void CollectDocument(ObjectId owner, ListKind list, int16_t type, std::vector<Entry>& out) {
  for (ObjectId id : Doc().ListOf(owner, list)) {
    Object* o = Doc().Find(id);
    if (!o) continue;
    // Image resources (119) are named images here.
    const bool image = type == 119 && o->type == 14 && !o->name.empty();
    if (o->type == type || image) out.push_back(Entry{id, o->name, FolderNameOf(*o), type});
    if (o->type == 92 || o->type == 54) CollectDocument(id, ListKind::Members, type, out);
  }
}

std::vector<Entry> DocumentResources(int16_t type) {
  std::vector<Entry> out;
  CollectDocument(0, ListKind::Resources, type, out);
  // The resource root and its folders hang off the header.
  if (Doc().Header()) CollectDocument(Doc().Header(), ListKind::Aux, type, out);
  return out;
}

// Folder selector 164 asks for the document's text styles: it names no
// library folder, so it lists the document only, as folder kind 0 does.
constexpr int32_t kDocumentTextStyles = 164;

// Folder kind 0 lists the document only; any other kind lists the document's
// resources, then an entry named "-", then the resources of the library
// files of the folder. The "-" names no resource: it has no object, and
// importing it imports nothing.
int32_t Build(int16_t type, int32_t folderSpec, const TXString& subFolder, int32_t& count) {
  if (folderSpec == 0 || folderSpec == kDocumentTextStyles) return NewList(DocumentResources(type), count);
  std::vector<Entry> entries = DocumentResources(type);
  Entry separator;
  separator.name = u"-";
  separator.type = type;
  separator.separator = true;
  entries.push_back(std::move(separator));
  for (bool user : {false, true}) {
    fs::path dir = StandardFolder(*Host::Current(), folderSpec, user, Text(subFolder));
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    // The folder and its subfolders, to a bounded depth and number of files
    // (links to folders are not followed).
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end && files.size() < kMaxFiles; it.increment(ec)) {
      if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
      if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) ReadResourceFile(f, type, entries);
  }
  return NewList(std::move(entries), count);
}

// The entry's resource under a name: copied with its content from its
// library document, or a new empty one. A library that no longer reads
// imports nothing.
KDObjectHandle Make(const Entry& e, const std::u16string& name) {
  if (e.library.empty()) return H(&Doc().NewResource(e.type, name));
  Document library;
  std::string error;
  if (!LoadLibraryFile(e.library, library, error)) {
    SetLibraryError(*Host::Current(), error);
    return nullptr;
  }
  for (const LibraryEntry& found : LibraryResources(library, e.type))
    if (found.name == e.name) {
      SetLibraryError(*Host::Current(), {});
      return H(CopyResource(library, found.object, Doc(), name));
    }
  SetLibraryError(*Host::Current(), ToUtf8(e.name) + " is no longer in " + e.library.filename().string());
  return nullptr;
}

KDObjectHandle Import(int32_t id, int32_t index1, Yardlow::ImportResourceCallback callBack, void* context) {
  Entry* e = EntryOf(id, index1);
  if (!e || e->separator) return nullptr;
  if (e->object && Doc().Find(e->object)) return H(e->object);
  if (ObjectId existing = Doc().FindNamed(e->name)) {
    // A name conflict: the caller decides; 0 keeps the document's resource.
    int32_t answer = callBack ? callBack(1, context) : 0;
    if (answer == 0) return H(existing);
    std::u16string name;
    for (int n = 2; name.empty() || Doc().FindNamed(name); ++n) name = e->name + u"-" + FromUtf8(std::to_string(n));
    return Make(*e, name);
  }
  return Make(*e, e->name);
}

// The document's resource takes the content of a copy made for it (members,
// auxiliary objects and data), keeping its own identity and name, so what
// refers to it sees the new content; the emptied copy goes.
KDObjectHandle ReplaceContent(ObjectId existing, KDObjectHandle made) {
  Object* copy = Obj(made);
  if (!copy) return nullptr;
  Document& doc = Doc();
  const ObjectId copyId = copy->id;
  for (ListKind list : {ListKind::Members, ListKind::Aux})
    for (ObjectId child : doc.ListOf(existing, list)) doc.Delete(child);
  ObjectData data = *doc.Find(copyId);
  {
    Object& target = doc.Change(existing);
    data.name = target.name;
    static_cast<ObjectData&>(target) = data;
  }
  for (ListKind list : {ListKind::Members, ListKind::Aux})
    for (ObjectId child : doc.ListOf(copyId, list)) {
      doc.Unlink(child);
      doc.LinkAtEnd(child, existing, list);
    }
  doc.Delete(copyId);
  return H(existing);
}

// An import whose name conflicts are settled by a call-back that sees the
// name (Yardlow::ImportResourceNameCallback). Without a call-back the
// document's resource is kept. Only a resource of the entry's own type is
// replaced or answered as kept: a name held by something else (a layer, a
// class, another kind of resource) is never overwritten, the entry then
// comes in under a numbered name as on a rename.
KDObjectHandle ImportNamed(int32_t id, int32_t index1, Yardlow::ImportResourceNameCallback callBack, void* context) {
  Entry* e = EntryOf(id, index1);
  if (!e || e->separator) return nullptr;
  if (e->object && Doc().Find(e->object)) return H(e->object);
  const ObjectId existing = Doc().FindNamed(e->name);
  if (!existing) return Make(*e, e->name);
  const Entry entry = *e;  // the call-back may build or delete lists
  TXString name(entry.name);
  const int16_t answer = callBack ? callBack(name, context) : Yardlow::kImportConflictKeep;
  const bool sameKind = Doc().Find(existing) && Doc().Find(existing)->type == entry.type;
  switch (answer) {
    case Yardlow::kImportConflictKeep:
      return sameKind ? H(existing) : nullptr;
    case Yardlow::kImportConflictReplace:
      if (sameKind) return ReplaceContent(existing, Make(entry, Doc().FreeNameLike(entry.name)));
      [[fallthrough]];
    case Yardlow::kImportConflictRename: {
      std::u16string wanted = answer == Yardlow::kImportConflictRename ? Text(name) : std::u16string();
      if (wanted.empty()) wanted = entry.name;
      if (Doc().FindNamed(wanted)) wanted = Doc().FreeNameLike(wanted);
      return Make(entry, wanted);
    }
    default:
      return nullptr;
  }
}

// The document's object of a list entry: a document resource, or a library
// entry once it was imported; null for one only in a file.
KDObjectHandle GetResourceFromList(int32_t id, int32_t index1) {
  Entry* e = EntryOf(id, index1);
  return e && e->object && Doc().Find(e->object) ? H(e->object) : nullptr;
}

// The numbered routine that frees a list: the wide interface's operation.
void DeleteResourceListRoutine(int32_t id) {
  Host* h = Host::Current();
  if (!h) return;
  if (const auto* del = h->SDK().Get<YDFC::SDKOps::DeleteResourceList>()) (*del)(id);
}

void InstallResourceLists(Host& host) {
  using namespace YDFC::SDKOps;
  YD_ROUTINE_SET(host, GetResourceFromList, GetResourceFromList);
  YD_ROUTINE_SET(host, DeleteResourceList, DeleteResourceListRoutine);
  SDKHandlers& sdk = host.SDK();
  sdk.On<BuildResourceList>(&Build);
  sdk.On<BuildResourceListEx>(&Build);
  sdk.On<BuildResourceListFromFile>([](int16_t type, Yardlow::Filing::IFileIdentifier* file, int32_t& count) {
    std::vector<Entry> entries;
    fs::path p = file ? PathOf(file) : fs::path();
    if (!p.empty()) ReadResourceFile(p, type, entries);
    return NewList(std::move(entries), count);
  });
  // An open document is a resource file; the active one is the host's own.
  sdk.On<BuildResourceListFromOpenFile>([](int16_t type, int64_t reference, int32_t& count) {
    std::vector<Entry> entries;
    if (const OpenDocument* d = ResourcePopups::Of(*Host::Current()).FindOpenDocument(reference)) {
      if (d->active)
        entries = DocumentResources(type);
      else
        ReadResourceFile(d->path, type, entries);
    }
    return NewList(std::move(entries), count);
  });
  sdk.On<DeleteResourceList>([](int32_t id) {
    if (ListsState().lists.erase(id))
      ++ListsState().deleted;
    else if (Host* h = Host::Current())
      h->Violation("DeleteResourceList of an unknown list " + std::to_string(id));
  });
  sdk.On<GetResourceListCount>([](int32_t id) -> int32_t {
    std::vector<Entry>* l = ListOf(id);
    return l ? int32_t(l->size()) : 0;
  });
  sdk.On<GetResourceListItem>([](int32_t id, int32_t index) -> KDObjectHandle {
    Entry* e = EntryOf(id, index);
    return e && e->object && Doc().Find(e->object) ? H(e->object) : nullptr;
  });
  // The wide interface's entry: the document's resource, or the resource of
  // a library document loaded into the document for it (a document resource
  // of its name is kept and answered). An entry a list file only names has
  // nothing to load: it has no resource.
  sdk.On<YDFC::SDKOps::GetResourceFromList>([](int32_t id, int32_t index) -> KDObjectHandle {
    Entry* e = EntryOf(id, index);
    if (!e) return nullptr;
    if (e->object && Doc().Find(e->object)) return H(e->object);
    return e->library.empty() ? nullptr : Import(id, index, nullptr, nullptr);
  });
  sdk.On<GetResourceListItemObjectName>([](int32_t id, int32_t index, TXString& out) {
    if (Entry* e = EntryOf(id, index)) SetText(out, e->object && Doc().Find(e->object) ? Doc().Find(e->object)->name : e->name);
  });
  sdk.On<GetResourceListItemName>([](int32_t id, int32_t index, TXString& out) {
    if (Entry* e = EntryOf(id, index)) SetText(out, e->name);
  });
  sdk.On<GetResourceListItemFolderName>([](int32_t id, int32_t index, TXString& out) {
    if (Entry* e = EntryOf(id, index)) SetText(out, e->folder);
  });
  // Both operations add a resource to a list and answer non-zero on success.
  auto addToList = [](int32_t id, KDObjectHandle h) -> int32_t {
    std::vector<Entry>* l = ListOf(id);
    Object* o = Obj(h);
    if (!l || !o) return 0;
    l->push_back(Entry{o->id, o->name, FolderNameOf(*o), o->type});
    return int32_t(l->size());
  };
  sdk.On<AddResourceToList>(addToList);
  sdk.On<AddToResourceList>(addToList);
  sdk.On<DeleteResourceListItem>([](int32_t id, int32_t index) -> int32_t {
    std::vector<Entry>* l = ListOf(id);
    if (!EntryOf(id, index)) return 0;
    l->erase(l->begin() + (index - 1));
    return 1;
  });
  sdk.On<ImportResourceListItem>([](int32_t id, int32_t index) { return Import(id, index, nullptr, nullptr); });
  sdk.On<ImportResourceFromList>(&Import);
  sdk.On<ImportResourceFromList_2>(&ImportNamed);
  // The rule answers as the name call-back does; an answer out of the
  // call-back's range is none of its codes, so the import is cancelled.
  sdk.On<ImportResourceFromList_3>([](int32_t id, int32_t index, Yardlow::ImportResourceRuleCallback rule,
                                      const kx_resource_conflict_env* record) -> KDObjectHandle {
    struct Ask {
      Yardlow::ImportResourceRuleCallback rule;
      const kx_resource_conflict_env* record;
    } ask{rule, record};
    auto answer = [](TXString& name, void* context) -> int16_t {
      const auto* a = static_cast<const Ask*>(context);
      const int32_t code = a->rule(name, a->record);
      return code >= INT16_MIN && code <= INT16_MAX ? int16_t(code) : int16_t(-1);
    };
    return ImportNamed(id, index, rule ? +answer : nullptr, &ask);
  });
}
HostPart partResourceLists("resource lists", &InstallResourceLists);

// resource-list <object type> <file>: the resources of that type in a
// resource file (below the output folder when the path is relative), as a
// list scripts can import from.
int CmdResourceList(Session& s, const std::vector<std::string>& args) {
  int32_t type = 0;
  if (args.size() != 2 || !ParseInteger(args[0], type) || type < 0 || type > 32767) {
    s.Fail("usage: resource-list <object type> <file>");
    return 1;
  }
  fs::path path(args[1]);
  if (path.is_relative()) path = fs::path(s.outDir) / path;
  std::vector<Entry> entries;
  ReadResourceFile(path, int16_t(type), entries);
  int32_t count = 0;
  const int32_t id = NewList(std::move(entries), count);
  s.out << "resource list " << id << ":";
  for (int32_t i = 1; i <= count; ++i) s.out << (i > 1 ? "," : "") << " " << i << " " << ToUtf8(EntryOf(id, i)->name);
  s.out << "\n";
  return 0;
}
SessionCommand resourceListCmd("resource-list", "resource-list <object type> <file>  a list of a resource file's resources",
                               &CmdResourceList);

}  // namespace

int32_t BuildDocumentResourceList(int16_t type, int32_t& count) { return NewList(DocumentResources(type), count); }

// Lists the current host holds, and lists deleted so far (tests).
YDHOST_API size_t LiveResourceLists() { return ListsState().lists.size(); }
YDHOST_API size_t DeletedResourceLists() { return ListsState().deleted; }

}  // namespace ydhost
