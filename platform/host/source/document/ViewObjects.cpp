// Saved views as objects (type 43): the view records that plug-ins create,
// copy and delete, their layer and class entries, the view matrix request,
// and the session command that saves a view of the document's layers and
// classes as a resource.
#include <cstdlib>
#include <cstring>
#include <string>

#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {
using namespace routines;

constexpr int16_t kSavedViewNode = 43;
constexpr short kViewMatrixRequest = 7008;

Object* ViewOf(KDObjectHandle h) {
  Object* o = Obj(h);
  if (o && o->type != kSavedViewNode) {
    Host::Current()->Violation("view operation on an object that is no view");
    return nullptr;
  }
  return o;
}
const ViewData& DataOf(Object& o) {
  static const ViewData kEmpty;
  return o.view ? *o.view : kEmpty;
}
// A view record that no list holds: its owner deletes it.
Object& NewFreeView() {
  Object& v = Doc().NewResource(kSavedViewNode, u"");
  Doc().Unlink(v.id);
  Own(v.view);
  return v;
}
void Entry(const std::vector<ViewEntry>& entries, uint64_t i, int32_t* index, int16_t* visibility) {
  if (i >= entries.size()) return;
  Put(index, entries[size_t(i)].index);
  Put(visibility, entries[size_t(i)].visibility);
}

void InstallViewObjects(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  sdk.On<CreateViewObject>([]() { return H(NewFreeView().id); });
  sdk.On<CopyViewObject>([](KDObjectHandle view) -> KDObjectHandle {
    Object* from = ViewOf(view);
    if (!from) return nullptr;
    ViewData data = DataOf(*from);
    Object& copy = NewFreeView();
    *copy.view = std::move(data);
    return H(copy.id);
  });
  sdk.On<DeleteViewObject>([](KDObjectHandle view) {
    if (Object* o = ViewOf(view)) Doc().Delete(o->id);
  });
  sdk.On<GetViewLayerCount>([](KDObjectHandle view) -> uint64_t {
    Object* o = ViewOf(view);
    return o ? DataOf(*o).layers.size() : 0;
  });
  sdk.On<GetViewLayerEntry>([](KDObjectHandle view, uint64_t i, int32_t* index, int16_t* visibility) {
    if (Object* o = ViewOf(view)) Entry(DataOf(*o).layers, i, index, visibility);
  });
  sdk.On<GetViewClassCount>([](KDObjectHandle view) -> uint64_t {
    Object* o = ViewOf(view);
    return o ? DataOf(*o).classes.size() : 0;
  });
  sdk.On<GetViewClassEntry>([](KDObjectHandle view, uint64_t i, int32_t* index, int16_t* visibility) {
    if (Object* o = ViewOf(view)) Entry(DataOf(*o).classes, i, index, visibility);
  });
  // in: the view reference itself; out: twelve doubles, the basis rows then
  // the offset.
  host.Requests()[kViewMatrixRequest] = [](void* in, void* out) {
    Object* o = ViewOf(static_cast<KDObjectHandle>(in));
    if (!o || !out) return false;
    std::memcpy(out, DataOf(*o).matrix.mat, sizeof(TransformMatrix));
    return true;
  };
}
HostPart partViewObjects("view objects", &InstallViewObjects);

// view-object NAME [x y z] [NAME=VISIBILITY]...: a saved view of every layer
// and class (visible unless given: -1 invisible, 0 visible, 2 greyed), its
// matrix offset at x y z.
int CmdViewObject(Session& s, const std::vector<std::string>& args) {
  if (args.empty()) {
    s.Fail("usage: view-object <name> [x y z] [<layer or class>=<visibility>]...");
    return 1;
  }
  Document& doc = s.host.Doc();
  std::u16string name = FromUtf8(args[0]);
  if (doc.FindNamed(name)) {
    s.Fail("view-object: the name " + args[0] + " is taken");
    return 1;
  }
  size_t next = 1;
  ViewData data;
  if (args.size() >= 4 && args[1].find('=') == std::string::npos) {
    for (int i = 0; i < 3; ++i) data.matrix.mat[3][i] = std::strtod(args[size_t(1 + i)].c_str(), nullptr);
    next = 4;
  }
  std::map<std::u16string, int16_t> given;
  for (size_t i = next; i < args.size(); ++i) {
    const size_t eq = args[i].find('=');
    if (eq == std::string::npos) {
      s.Fail("view-object: expected <name>=<visibility>, got " + args[i]);
      return 1;
    }
    given[FoldCase(FromUtf8(args[i].substr(0, eq)))] = int16_t(std::atoi(args[i].c_str() + eq + 1));
  }
  auto visibility = [&](const std::u16string& n) {
    auto it = given.find(FoldCase(n));
    return it == given.end() ? int16_t(0) : it->second;
  };
  for (ObjectId layer : doc.ListOf(0, ListKind::Layers))
    data.layers.push_back({int32_t(layer), visibility(doc.Find(layer)->name)});
  for (int32_t c : doc.ClassIndices()) data.classes.push_back({c, visibility(doc.ClassAt(c)->name)});
  Object& view = doc.NewResource(kSavedViewNode, name);
  view.view = std::make_shared<ViewData>(std::move(data));
  return 0;
}
SessionCommand viewObjectCmd("view-object",
                             "view-object <name> [x y z] [<layer or class>=<visibility>]...  saves a view object",
                             &CmdViewObject);

}  // namespace
}  // namespace ydhost
