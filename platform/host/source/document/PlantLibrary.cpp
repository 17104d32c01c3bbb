// Host operations the plant module relies on: library documents supplied on
// request from the host's supply folder, extra geometry kept with a plug-in
// object, nested symbol folders, the change bracket, move records and the
// view projection, and the browser (the stand-in opens nothing; it records
// the address).
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/PlantLibrary.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

namespace fs = std::filesystem;
using namespace routines;

struct PlantLibraryState {
  fs::path supply;                 // where missing library files come from
};
PlantLibraryState& State(Host& host) { return PartStateOf<PlantLibraryState>(host, "plant.library"); }

// A name of one folder or file: no separator, not "." or "..", not empty.
bool PlainName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c == 0) return false;
  return true;
}

std::vector<std::u16string> Components(const std::u16string& path) {
  std::vector<std::u16string> out;
  std::u16string part;
  for (char16_t c : path) {
    if (c == u'\\' || c == u'/') {
      if (!part.empty()) out.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) out.push_back(part);
  return out;
}

bool LocateLibraryFile(int32_t kind, const TXString& relativeFolder, const TXString& fileName,
                       Yardlow::Filing::IFileIdentifier* file, bool& located) {
  located = false;
  Host& host = *Host::Current();
  const std::u16string name = Text(fileName);
  const std::vector<std::u16string> folders = Components(Text(relativeFolder));
  if (kind != 0 || !PlainName(name) || folders.empty()) return false;
  fs::path target = Roots(host).application;
  for (const std::u16string& f : folders) {
    if (!PlainName(f)) return false;
    target /= DiskPath(f);
  }
  target /= DiskPath(name);
  if (!InsideRoots(host, target)) return false;
  if (file) SetPathOf(file, target);
  std::error_code ec;
  if (fs::is_regular_file(target, ec)) return true;
  const fs::path& supply = State(host).supply;
  if (supply.empty()) return false;
  const fs::path source = supply / DiskPath(name);
  if (!fs::is_regular_file(source, ec)) return false;
  NoteFolderChange();
  fs::create_directories(target.parent_path(), ec);
  if (!fs::copy_file(source, target, fs::copy_options::skip_existing, ec) || ec) return false;
  located = true;
  return true;
}

bool IsSolidLike(int16_t type) {
  return type == kCSGTreeNode || type == kExtrudeNode || type == kSweepNode || type == kPoly3DNode;
}

bool AttachCustomObjectGeometry(KDObjectHandle object, KDObjectHandle geometry) {
  Document& doc = Doc();
  Object* o = Obj(object);
  Object* g = Obj(geometry);
  if (!o || !g || o == g || o->type != kParametricNode || !IsSolidLike(g->type)) return false;
  const ObjectId owner = o->id, kept = g->id;
  for (ObjectId a : doc.ListOf(owner, ListKind::Aux))
    if (a != kept && doc.Find(a) && doc.Find(a)->tag == kCustomGeometryTag) doc.Delete(a);
  doc.Unlink(kept);
  doc.LinkAtEnd(kept, owner, ListKind::Aux);
  doc.Change(kept).tag = kCustomGeometryTag;
  return true;
}

int32_t CreateSymbolFolders(const TXString& path, KDObjectHandle* created, int32_t capacity) {
  Document& doc = Doc();
  const std::vector<std::u16string> names = Components(Text(path));
  if (names.empty()) return 0;
  for (const std::u16string& n : names)
    if (!PlainName(n)) return 0;
  // Every name must be free or a symbol folder already.
  for (const std::u16string& n : names) {
    const Object* existing = doc.Find(doc.FindNamed(n));
    if (existing && existing->type != kFolderNode) return 0;
  }
  int32_t count = 0;
  ObjectId parent = 0;
  for (const std::u16string& n : names) {
    ObjectId id = doc.FindNamed(n);
    if (!id) {
      if (parent) {
        Object& f = doc.NewObject(kFolderNode, parent);
        doc.SetName(f.id, n);
        id = f.id;
      } else {
        id = doc.NewResource(kFolderNode, n).id;
      }
      if (created && count < capacity) created[count] = H(id);
      ++count;
    }
    parent = id;
  }
  return count;
}

void InstallPlantLibrary(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::LocateLibraryFile>(&LocateLibraryFile);
  sdk.On<YDFC::SDKOps::AttachCustomObjectGeometry>(&AttachCustomObjectGeometry);
  sdk.On<YDFC::SDKOps::CreateSymbolFolders>(&CreateSymbolFolders);
  // The host's undo logs every link and unlink of an open undo event, so a
  // move needs nothing more recorded.
  sdk.On<YDFC::SDKOps::RecordObjectBeforeMove>([](KDObjectHandle object) { Obj(object); });
  sdk.On<YDFC::SDKOps::RecordObjectAfterMove>([](KDObjectHandle object) { Obj(object); });
}
HostPart partPlantLibrary("plant library operations", &InstallPlantLibrary, 2);

// library-supply <folder>: where the host finds library files a module asks
// it to supply (relative paths from the session's output folder).
int CmdLibrarySupply(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: library-supply <folder>");
    return 1;
  }
  const fs::path p(args[0]);
  State(s.host).supply = p.is_relative() ? fs::absolute(fs::path(s.outDir) / p) : p;
  s.out << "library-supply " << args[0] << "\n";
  return 0;
}
SessionCommand supplyCmd("library-supply", "library-supply <folder>  where missing library files are supplied from",
                         &CmdLibrarySupply);

}  // namespace

void SetLibrarySupply(Host& host, const std::filesystem::path& folder) { State(host).supply = folder; }

}  // namespace ydhost
