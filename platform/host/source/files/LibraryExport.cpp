// Exporting document resources into library files (into a folder: the
// library file of the resource's name in it). The library document is
// read whole, the resource is copied in (replacing one of the same name only
// when the caller asked for it), and the document is written back through a
// temporary file. A file that is not a readable library is never written.
#include <filesystem>

#include "document/AttachedDataBytes.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ISDK.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {
namespace fs = std::filesystem;
using namespace routines;

struct Replace {
  bool flag = false;
  Yardlow::ImportResourceCallback callBack = nullptr;
  void* context = nullptr;
  // Whether an existing resource of the file may be replaced.
  bool Allowed() const { return flag || (callBack && callBack(1, context) != 0); }
};

bool Fail(const std::string& why) {
  SetLibraryError(*Host::Current(), why);
  return false;
}

// The folder of that name in the library, made when missing; 0 when the name
// is held by something else.
ObjectId FolderIn(Document& library, const std::u16string& name) {
  if (ObjectId there = library.FindNamed(name)) return library.Find(there)->type == kFolderNode ? there : 0;
  return library.NewResource(kFolderNode, name).id;
}

bool Export(KDObjectHandle resource, Yardlow::Filing::IFileIdentifier* file, const std::u16string& folderName,
            const Replace& replace) {
  Object* o = Obj(resource);
  if (!o) return Fail("no resource to export");
  if (o->name.empty() || o->links.list == ListKind::Layers) return Fail("only named resources go into a library");
  fs::path path = file ? PathOf(file) : fs::path();
  if (path.empty()) return Fail("no library file to export into");
  std::error_code ec;
  // Into a folder: the library file of the resource's own name there. A
  // name that would leave the folder is refused.
  if (fs::is_directory(path, ec)) {
    const std::string name = ToUtf8(o->name);
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
      return Fail(name + " cannot name a library file");
    path /= name;
  }
  if (!fs::is_directory(path.parent_path(), ec)) return Fail("no folder for the library file " + path.string());
  Document library;
  std::string error;
  if (fs::exists(path, ec)) {
    if (!IsLibraryFile(path) && fs::file_size(path, ec) != 0) return Fail(path.string() + " is not a library file");
    if (!LoadLibraryFile(path, library, error)) return Fail(error);
  }
  if (ObjectId existing = library.FindNamed(o->name)) {
    if (!replace.Allowed()) return Fail(ToUtf8(o->name) + " is already in " + path.filename().string());
    library.Delete(existing);
  }
  ObjectId folder = 0;
  if (!folderName.empty() && !(folder = FolderIn(library, folderName)))
    return Fail("the folder name " + ToUtf8(folderName) + " is taken in " + path.filename().string());
  SyncAttachedDataNodes();
  if (!CopyResource(Doc(), o->id, library, {}, folder)) return Fail("cannot copy " + ToUtf8(o->name));
  if (!WriteLibraryFile(path, library, error)) return Fail(error);
  SetLibraryError(*Host::Current(), {});
  return true;
}

struct ExportNotices {
  std::vector<int32_t> prepared;
  std::vector<std::string> written;
  int copied = 0;
};

void InstallLibraryExport(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  sdk.On<ExportResourceToFile>([](KDObjectHandle r, Yardlow::Filing::IFileIdentifier* file, bool replace) -> uint8_t {
    return Export(r, file, {}, Replace{replace}) ? 1 : 0;
  });
  sdk.On<ExportResourceToFile_2>([](KDObjectHandle r, Yardlow::Filing::IFileIdentifier* file,
                                    Yardlow::ImportResourceCallback callBack, void* context) -> uint8_t {
    return Export(r, file, {}, Replace{false, callBack, context}) ? 1 : 0;
  });
  sdk.On<ExportSymbolToFile>([](KDObjectHandle def, const TXString& folder, Yardlow::Filing::IFileIdentifier* file,
                                bool replace, Yardlow::ImportResourceCallback callBack, void* context) -> bool {
    Object* o = Obj(def);
    if (o && o->type != kSymDefNode) return Fail("only a symbol definition exports as a symbol");
    return Export(def, file, Text(folder), Replace{replace, callBack, context});
  });
  sdk.On<PrepareResourceExport>([](int32_t index) {
    PartStateOf<ExportNotices>(*Host::Current(), "library.notices").prepared.push_back(index);
  });
  sdk.On<LibraryFileWritten>([](Yardlow::Filing::IFileIdentifier* file) {
    PartStateOf<ExportNotices>(*Host::Current(), "library.notices").written.push_back(PathOf(file).string());
  });
  sdk.On<LibraryFileCopied>([](const bool*) { ++PartStateOf<ExportNotices>(*Host::Current(), "library.notices").copied; });
}
HostPart partLibraryExport("library export", &InstallLibraryExport);

}  // namespace
}  // namespace ydhost

namespace ydhost {
namespace {

fs::path SessionPath(Session& s, const std::string& p) {
  fs::path path(p);
  return path.is_relative() ? fs::path(s.outDir) / path : path;
}

// library-export <resource> <file> [replace]: the document's resource into a
// library file.
int CmdLibraryExport(Session& s, const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && args[2] != "replace")) {
    s.Fail("usage: library-export <resource> <file> [replace]");
    return 1;
  }
  ObjectId id = s.host.Doc().FindNamed(FromUtf8(args[0]));
  if (!id) {
    s.Fail("no resource named " + args[0]);
    return 1;
  }
  Yardlow::Filing::IFileIdentifier* file = NewFileIdentifier(SessionPath(s, args[1]));
  bool done = Export(Document::HandleOf(id), file, {}, Replace{args.size() == 3});
  file->Release();
  if (!done) {
    s.Fail("library-export: " + LastLibraryError(s.host));
    return 1;
  }
  s.out << "exported " << args[0] << " into " << SessionPath(s, args[1]).string() << "\n";
  return 0;
}

// library-list <file> [type]: the resources of a library file.
int CmdLibraryList(Session& s, const std::vector<std::string>& args) {
  int32_t type = 0;
  if (args.empty() || args.size() > 2 || (args.size() == 2 && !ParseInteger(args[1], type))) {
    s.Fail("usage: library-list <file> [node type]");
    return 1;
  }
  Document library;
  std::string error;
  if (!LoadLibraryFile(SessionPath(s, args[0]), library, error)) {
    s.Fail("library-list: " + error);
    return 1;
  }
  for (ObjectId id : library.ListOf(0, ListKind::Resources)) {
    const Object* o = library.Find(id);
    if (type && o->type != type) continue;
    s.out << NodeTypeName(o->type) << " " << ToUtf8(o->name) << " (" << library.ListOf(id, ListKind::Members).size()
          << " members)\n";
  }
  return 0;
}

// library-import <file> <resource>: a resource of a library file into the
// document, with its content.
int CmdLibraryImport(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2) {
    s.Fail("usage: library-import <file> <resource>");
    return 1;
  }
  Document library;
  std::string error;
  if (!LoadLibraryFile(SessionPath(s, args[0]), library, error)) {
    s.Fail("library-import: " + error);
    return 1;
  }
  ObjectId id = library.FindNamed(FromUtf8(args[1]));
  if (!id || library.Find(id)->links.list == ListKind::Layers) {
    s.Fail("library-import: no resource named " + args[1]);
    return 1;
  }
  if (!CopyResource(library, id, s.host.Doc())) {
    s.Fail("library-import: the name " + args[1] + " is taken in the document");
    return 1;
  }
  s.out << "imported " << args[1] << "\n";
  return 0;
}

SessionCommand libraryExportCmd("library-export", "library-export <resource> <file> [replace]", &CmdLibraryExport);
SessionCommand libraryListCmd("library-list", "library-list <file> [node type]", &CmdLibraryList);
SessionCommand libraryImportCmd("library-import", "library-import <file> <resource>", &CmdLibraryImport);

}  // namespace
}  // namespace ydhost
