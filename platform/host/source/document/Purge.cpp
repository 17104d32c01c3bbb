// What the purge of unused resources asks of the document: whether it may
// purge at all, the list that holds the symbol definitions and their
// folders (the resource list node), guarded record formats and how many
// documents share one, wall styles of walls and the active one, texture
// references of parts and classes, the current sketch style, and the
// refreshes after deleting. Class overrides (objects of type 122) and
// symbol entries (type 83 carries roofs here) are not modelled: the host
// answers that an object has none.
//
// Session commands lay out what a purge meets: new-layer, active-layer,
// new-resource (classes, formats, textures, wall styles, fills, folders),
// object-class, object-fill, guard-format, purge-allowed, and purge-log for
// what the purge was told.
#include <cstdlib>
#include <map>
#include <ostream>

#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/WallStyles.h"

namespace ydhost {
namespace {

using namespace routines;
namespace Info = YDFC::Routines::Info;

struct PurgeState {
  bool allowed = true;
  std::map<std::u16string, int32_t> guarded;  // guarded format name -> documents that use it
  int32_t activeWallStyle = 0;
  int32_t currentSketchStyle = 0;
  int layerListRefreshes = 0;
  int displayRefreshes = 0;
  int batchesFinished = 0;
  int refreshesAfterBatch = 0;
};
PurgeState& State() { return PartStateOf<PurgeState>(*Host::Current(), "document.purge"); }
PurgeState& StateOf(Host& host) { return PartStateOf<PurgeState>(host, "document.purge"); }

bool PurgeAllowed() { return State().allowed; }
// Routine 1088, told after a layer was deleted (the handle may be null).
void RefreshLayerList(KDObjectHandle) { ++State().layerListRefreshes; }
// Routine 325, the action after a batch of changed settings or objects.
void RefreshDocumentDisplay() { ++State().displayRefreshes; }

// Symbol entries (routines 540 and 545) are not modelled: an object has
// none.
int16_t GetSymbolEntryCount(KDObjectHandle) { return 0; }
bool GetSymbolEntry(KDObjectHandle, int16_t, void*, void*, void*, void*) { return false; }

// Routine 1095: the active wall style; routine 1096: an object's.
bool GetActiveWallStyle(int32_t* index) {
  const int32_t style = State().activeWallStyle;
  const Object* s = style > 0 ? Doc().Find(ObjectId(style)) : nullptr;
  Put(index, s && s->type == kWallStyleNode ? style : 0);
  return true;
}
bool GetObjectWallStyle(KDObjectHandle obj, int32_t* index) {
  const Object* o = Obj(obj);
  Put(index, o ? WallStyleOf(Doc(), *o) : 0);
  return o != nullptr;
}

bool IsGuardedRecordFormat(KDObjectHandle format) {
  const Object* f = ObjOf(format, {kFormatNode});
  return f && State().guarded.count(f->name) != 0;
}
bool GetGuardedFormatCount(const TXString& name, int32_t* count) {
  auto it = State().guarded.find(Text(name));
  if (it == State().guarded.end()) return false;
  Put(count, it->second);
  return true;
}

bool HasClassOverride(KDObjectHandle, int32_t) { return false; }
int32_t GetClassOverrideFill(KDObjectHandle, int32_t) { return 0; }
int32_t GetClassOverrideTexture(KDObjectHandle, int32_t) { return 0; }
void NoTextures(int32_t* a, int32_t* b, int32_t* c) { Put(a, 0), Put(b, 0), Put(c, 0); }
void GetClassOverrideTexturesA(KDObjectHandle, int32_t, int32_t* a, int32_t* b, int32_t* c) { NoTextures(a, b, c); }
void GetClassOverrideTexturesB(KDObjectHandle, int32_t, int32_t* a, int32_t* b, int32_t* c) { NoTextures(a, b, c); }

// A class keeps one texture here (the one the texture attribute sets, read
// through the wide interface); the further six references of a class
// (routines 406 and 407) are none.
void NoClassTextures(int32_t, void* a, void* b, void* c) {
  NoTextures(static_cast<int32_t*>(a), static_cast<int32_t*>(b), static_cast<int32_t*>(c));
}
// The document's sketch style is the current one the purge keeps.
int32_t GetDocumentSketchStyle() { return State().currentSketchStyle; }

void InstallPurge(Host& host) {
  host.SDK().On<YDFC::SDKOps::PurgeAllowed>(&PurgeAllowed);
  YD_ROUTINE_SET(host, Routine1088, RefreshLayerList);
  YD_ROUTINE_SET(host, Routine325, RefreshDocumentDisplay);
  YD_ROUTINE_SET(host, Routine540, GetSymbolEntryCount);
  YD_ROUTINE_SET(host, Routine545, GetSymbolEntry);
  YD_ROUTINE_SET(host, Routine1095, GetActiveWallStyle);
  YD_ROUTINE_SET(host, Routine1096, GetObjectWallStyle);
  YD_ROUTINE_SET(host, Routine568, IsGuardedRecordFormat);
  YD_ROUTINE_SET(host, Routine569, GetGuardedFormatCount);
  YD_ROUTINE_SET(host, Routine1239, HasClassOverride);
  YD_ROUTINE_SET(host, Routine1240, GetClassOverrideFill);
  YD_ROUTINE_SET(host, Routine1241, GetClassOverrideTexture);
  YD_ROUTINE_SET(host, Routine1242, GetClassOverrideTexturesA);
  YD_ROUTINE_SET(host, Routine1243, GetClassOverrideTexturesB);
  YD_ROUTINE_SET(host, Routine406, NoClassTextures);
  YD_ROUTINE_SET(host, Routine407, NoClassTextures);
  YD_ROUTINE_SET(host, Routine976, GetDocumentSketchStyle);

  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::SetDocumentSketchStyle>(
      [&host](int32_t index) { StateOf(host).currentSketchStyle = index == -2 ? 0 : index; });
  sdk.On<YDFC::SDKOps::FinishBatchChange>([&host]() { ++StateOf(host).batchesFinished; });
  sdk.On<YDFC::SDKOps::RefreshAfterBatchChange>([&host]() { ++StateOf(host).refreshesAfterBatch; });
}
// After the resource list node and the texture references it reads.
HostPart partPurge("purge", &InstallPurge, 2);

// Session commands.
Object* Labelled(Session& s, const std::string& label) {
  KDObjectHandle h = LabelledObject(s, label);
  return h ? s.host.Doc().Get(h) : nullptr;
}
std::map<std::string, KDObjectHandle>& Named(Session& s) { return Extensions::Of(s.host).named; }

// new-layer <label> [sheet]
int CmdNewLayer(Session& s, const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "sheet")) {
    s.Fail("usage: new-layer <label> [sheet]");
    return 1;
  }
  if (s.host.Doc().FindNamed(FromUtf8(args[0]))) {
    s.Fail("name taken: " + args[0]);
    return 1;
  }
  Object& layer = s.host.Doc().NewLayer(FromUtf8(args[0]), args.size() == 2 ? 2 : 1);
  Named(s)[args[0]] = H(&layer);
  return 0;
}
SessionCommand newLayerCmd("new-layer", "new-layer <label> [sheet]  a layer (design, or sheet: kind 2)", &CmdNewLayer);

// active-layer <layer>
int CmdActiveLayer(Session& s, const std::vector<std::string>& args) {
  // A layer by its name or by its label.
  Object* layer = args.size() == 1 ? s.host.Doc().Find(s.host.Doc().FindNamed(FromUtf8(args[0]))) : nullptr;
  if (!layer && args.size() == 1) layer = Labelled(s, args[0]);
  if (!layer || layer->type != kLayerNode) {
    s.Fail("usage: active-layer <layer>");
    return 1;
  }
  s.host.Doc().ChangeState().activeLayer = layer->id;
  return 0;
}
SessionCommand activeLayerCmd("active-layer", "active-layer <layer>", &CmdActiveLayer);

// layer-scale <scale>: the active layer's drawing scale (50 for 1:50).
int CmdLayerScale(Session& s, const std::vector<std::string>& args) {
  char* end = nullptr;
  const double scale = args.size() == 1 ? std::strtod(args[0].c_str(), &end) : 0;
  Object* layer = s.host.Doc().Find(s.host.Doc().State().activeLayer);
  if (args.size() != 1 || !end || *end || !(scale > 0) || !layer || !layer->layer) {
    s.Fail("usage: layer-scale <scale>");
    return 1;
  }
  layer->layer->scale = scale;
  return 0;
}
SessionCommand layerScaleCmd("layer-scale", "layer-scale <scale>  the active layer's scale (50 for 1:50)", &CmdLayerScale);

// new-resource <kind> <name> [in <folder>]: a class, record format,
// texture, wall style, gradient, image fill, background, symbol folder or
// symbol definition among the document's resources.
int CmdNewResource(Session& s, const std::vector<std::string>& args) {
  static const std::map<std::string, int16_t> kKinds = {
      {"class", kClassDefNode}, {"format", kFormatNode},     {"texture", 97},  {"wallstyle", kWallStyleNode},
      {"gradient", 120},        {"imagefill", 119},          {"background", 115}, {"folder", kFolderNode},
      {"symbol", kSymDefNode},
  };
  auto kind = args.size() >= 2 ? kKinds.find(args[0]) : kKinds.end();
  Object* folder = args.size() == 4 && args[2] == "in" ? Labelled(s, args[3]) : nullptr;
  if (kind == kKinds.end() || (args.size() != 2 && !(folder && folder->type == kFolderNode))) {
    s.Fail("usage: new-resource class|format|texture|wallstyle|gradient|imagefill|background|folder|symbol <name> "
           "[in <folder>]");
    return 1;
  }
  Document& doc = s.host.Doc();
  const std::u16string name = FromUtf8(args[1]);
  if (doc.FindNamed(name)) {
    s.Fail("name taken: " + args[1]);
    return 1;
  }
  ObjectId id = 0;
  if (kind->second == kClassDefNode)
    id = doc.NewClass(name);
  else if (kind->second == kWallStyleNode)
    id = Document::IdOf(CreateWallStyle(s.host, name));
  else
    id = doc.NewResource(kind->second, name).id;
  if (folder) {
    doc.Unlink(id);
    doc.LinkAtEnd(id, folder->id, ListKind::Members);
  }
  Named(s)[args[1]] = H(id);
  return 0;
}
SessionCommand newResourceCmd("new-resource",
                              "new-resource <kind> <name> [in <folder>]  a resource of the document", &CmdNewResource);

// object-class <object> <class>
int CmdObjectClass(Session& s, const std::vector<std::string>& args) {
  Object* o = args.size() == 2 ? Labelled(s, args[0]) : nullptr;
  const int32_t index = args.size() == 2 ? s.host.Doc().ClassIndexOf(FromUtf8(args[1])) : 0;
  if (!o || index == 0) {
    s.Fail("usage: object-class <object> <class>");
    return 1;
  }
  s.host.Doc().Change(o->id).classIndex = index;
  return 0;
}
SessionCommand objectClassCmd("object-class", "object-class <object> <class>", &CmdObjectClass);

// object-fill <object> <fill resource>: the object filled with a gradient,
// image fill or hatch (stored as the negated internal index).
int CmdObjectFill(Session& s, const std::vector<std::string>& args) {
  Object* o = args.size() == 2 ? Labelled(s, args[0]) : nullptr;
  Object* fill = args.size() == 2 ? Labelled(s, args[1]) : nullptr;
  if (!o || !fill) {
    s.Fail("usage: object-fill <object> <fill resource>");
    return 1;
  }
  s.host.Doc().Change(o->id).attrs.fillPattern = -int32_t(fill->id);
  return 0;
}
SessionCommand objectFillCmd("object-fill", "object-fill <object> <fill resource>", &CmdObjectFill);

// guard-format <name> <documents>: the format is guarded, shared by that
// many documents.
int CmdGuardFormat(Session& s, const std::vector<std::string>& args) {
  double n = 0;
  if (args.size() != 2 || !ParseNumber(args[1], n)) {
    s.Fail("usage: guard-format <name> <documents>");
    return 1;
  }
  StateOf(s.host).guarded[FromUtf8(args[0])] = int32_t(n);
  return 0;
}
SessionCommand guardFormatCmd("guard-format", "guard-format <name> <documents>", &CmdGuardFormat);

// purge-allowed yes|no
int CmdPurgeAllowed(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "yes" && args[0] != "no")) {
    s.Fail("usage: purge-allowed yes|no");
    return 1;
  }
  StateOf(s.host).allowed = args[0] == "yes";
  return 0;
}
SessionCommand purgeAllowedCmd("purge-allowed", "purge-allowed yes|no", &CmdPurgeAllowed);

// document-names <title>: the layers and symbol definitions by name, in
// list order.
void SymbolNames(const Document& doc, const std::vector<ObjectId>& list, std::string& out) {
  for (ObjectId id : list) {
    const Object* o = doc.Find(id);
    if (o && o->type == kSymDefNode) out += " " + ToUtf8(o->name);
    if (o && o->type == kFolderNode) SymbolNames(doc, doc.ListOf(id, ListKind::Members), out);
  }
}
int CmdDocumentNames(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: document-names <title>");
    return 1;
  }
  const Document& doc = s.host.Doc();
  std::string layers, symbols;
  for (ObjectId id : doc.ListOf(0, ListKind::Layers)) layers += " " + ToUtf8(doc.Find(id)->name);
  SymbolNames(doc, doc.ListOf(0, ListKind::Resources), symbols);
  s.out << args[0] << ": layers" << layers << ", symbols" << symbols << "\n";
  return 0;
}
SessionCommand documentNamesCmd("document-names", "document-names <title>  the layers and symbol definitions",
                                &CmdDocumentNames);

int CmdPurgeLog(Session& s, const std::vector<std::string>&) {
  const PurgeState& state = StateOf(s.host);
  s.out << "layer list refreshed " << state.layerListRefreshes << ", display refreshed " << state.displayRefreshes
        << ", batches finished " << state.batchesFinished << ", refreshed after batch " << state.refreshesAfterBatch
        << "\n";
  return 0;
}
SessionCommand purgeLogCmd("purge-log", "purge-log  the refreshes a purge asked for", &CmdPurgeLog);

}  // namespace

YDHOST_API void SetPurgeAllowed(Host& host, bool allowed) { StateOf(host).allowed = allowed; }
YDHOST_API void SetGuardedFormat(Host& host, const std::u16string& name, int32_t documents) {
  StateOf(host).guarded[name] = documents;
}
YDHOST_API void SetCurrentSketchStyle(Host& host, int32_t index) { StateOf(host).currentSketchStyle = index; }
YDHOST_API void SetActiveWallStyle(Host& host, int32_t index) { StateOf(host).activeWallStyle = index; }

}  // namespace ydhost
