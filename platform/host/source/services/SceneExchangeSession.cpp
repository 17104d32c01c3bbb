// `ydhost run` commands of the scene exchange: they lay out what the scene
// shows beside the document (extrudes, symbols, camera, lights, background,
// textures, custom streams), export the document through the exchange
// module's object and read an archive back through the host's own scene
// import (services/SceneReading.h) into a JSON dump of what arrived.
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "common/IMeshAccess.h"
#include "common/ISceneexchange.h"
#include "document/Routines.h"
#include "document/SceneDocument.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"
#include "services/SceneReading.h"

namespace ydhost {
namespace {

using namespace routines;
using Json = nlohmann::ordered_json;
using namespace Quorv;

// The map from label to handle lives in the host's Extensions, so it outlasts a single command.
// CmdExtrude, CmdSymbol and CmdPlaceSymbol write their new object here under args[0]; a label
// given twice then points at the later object, while the earlier one stays in the document.
std::map<std::string, KDObjectHandle>& Named(Session& s) { return Extensions::Of(s.host).named; }

// Gives null when LabelledObject finds no handle, so callers need a single test of the pointer
// before they touch the object.
Object* Labelled(Session& s, const std::string& label) {
  KDObjectHandle h = LabelledObject(s, label);
  return h ? s.host.Doc().Get(h) : nullptr;
}

// Appends to out without clearing it, and on a failure leaves the numbers read up to then. Callers
// therefore pass an empty vector and drop it when the answer is false. A missing argument counts
// as a failure, so from + count may reach past the end of args.
bool Numbers(const std::vector<std::string>& args, size_t from, size_t count, std::vector<double>& out) {
  for (size_t i = from; i < from + count; ++i) {
    double v = 0;
    if (i >= args.size() || !ParseNumber(args[i], v)) return false;
    out.push_back(v);
  }
  return true;
}

// A web target passes through untouched, since joining it to a folder would break it. A relative
// name lands under the session's output folder (with outDir "out", "a.json" becomes "out/a.json")
// and an absolute path stays as it is. CmdImport resolves its source this way too, so it finds
// what CmdExport wrote under the same name.
std::string OutPath(Session& s, const std::string& name) {
  if (name.find("http://") != std::string::npos || name.find("https://") != std::string::npos) return name;
  std::filesystem::path path(name);
  if (path.is_relative()) path = std::filesystem::path(s.outDir) / path;
  return path.string();
}

// scene-extrude <label> <bottom> <top> <x> <y> <x> <y> <x> <y> ...
int CmdExtrude(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  // One label, two heights and at least three points make 1 + 2 + 6 = 9 arguments. Further points
  // add two each, so a valid count is odd and an even one means a coordinate without its partner.
  if (args.size() < 9 || args.size() % 2 == 0 || !Numbers(args, 1, args.size() - 1, v)) {
    s.Fail("usage: scene-extrude <label> <bottom> <top> <x> <y> <x> <y> <x> <y> ...");
    return 1;
  }
  Document& doc = s.host.Doc();
  Object& extrude = doc.NewObject(kExtrudeNode);
  extrude.bottom = v[0];
  extrude.top = v[1];
  // The id is taken before the next NewObject and stands for the extrude from here on: as the
  // parent of the profile and for the label.
  const ObjectId id = extrude.id;
  Object& profile = doc.NewObject(kPolygonNode, id);
  // The points start at v[2], after the two heights. WorldPt is filled with y before x here: the
  // input pair 2 5 becomes WorldPt{5, 2}. WorldPt3 in CmdPlaceSymbol takes x first, so the two
  // must not be written alike.
  for (size_t i = 2; i + 1 < v.size(); i += 2) profile.verts.push_back(Vertex{WorldPt{v[i + 1], v[i]}});
  profile.closed = true;
  Named(s)[args[0]] = H(id);
  s.out << "extrude " << args[0] << " from " << v[0] << " to " << v[1] << "\n";
  return 0;
}

// scene-symbol <definition> <member label>...: the members move into a new symbol definition
int CmdSymbol(Session& s, const std::vector<std::string>& args) {
  if (args.size() < 2) {
    s.Fail("usage: scene-symbol <definition> <member label>...");
    return 1;
  }
  Document& doc = s.host.Doc();
  // Every label is resolved before the definition is made, so an unknown one ends the command with
  // the document unchanged. Ids are gathered instead of pointers, as the loop that moves the
  // members works by id.
  std::vector<ObjectId> members;
  for (size_t i = 1; i < args.size(); ++i) {
    Object* m = Labelled(s, args[i]);
    if (!m) {
      s.Fail("no object \"" + args[i] + "\"");
      return 1;
    }
    members.push_back(m->id);
  }
  const ObjectId definition = doc.NewResource(kSymDefNode, FromUtf8(args[0])).id;
  for (ObjectId m : members) {
    // A member has to leave the list it stands in before it is linked into the definition. Linking
    // at the end keeps the members in the order of the arguments.
    doc.Unlink(m);
    doc.LinkAtEnd(m, definition, ListKind::Members);
  }
  Named(s)[args[0]] = H(definition);
  s.out << "symbol definition " << args[0] << " with " << members.size() << " objects\n";
  return 0;
}

// scene-place-symbol <label> <definition> <x> <y> [rotation]
int CmdPlaceSymbol(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  // The definition is looked up once there are at least four arguments, which also makes args[1]
  // certain to exist. A label that is unknown, or that names something other than a symbol
  // definition, ends in the same usage message as a wrong count.
  Object* definition = args.size() >= 4 ? Labelled(s, args[1]) : nullptr;
  if (!definition || definition->type != kSymDefNode || args.size() > 5 || !Numbers(args, 2, args.size() - 2, v)) {
    s.Fail("usage: scene-place-symbol <label> <definition> <x> <y> [rotation]");
    return 1;
  }
  // The id is copied before NewObject, and the definition pointer is not used after it.
  const ObjectId def = definition->id;
  Object& symbol = s.host.Doc().NewObject(kSymbolNode);
  symbol.definition = def;
  symbol.location = WorldPt3{v[0], v[1], 0};
  // With four arguments v holds just x and y and the rotation is 0; a fifth argument becomes v[2].
  // The field is in degrees, as the placing request 21126 in RevitRequests.cpp also fills it.
  symbol.rotation = v.size() > 2 ? v[2] : 0;
  Named(s)[args[0]] = H(&symbol);
  s.out << "symbol " << args[0] << " of " << args[1] << "\n";
  return 0;
}

// scene-camera <eye x y z> <target x y z> [perspective|orthogonal]
int CmdCamera(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  // The last word is compared here, before anything is stored, so a misspelt projection adds no
  // camera.
  if ((args.size() != 6 && args.size() != 7) || !Numbers(args, 0, 6, v) ||
      (args.size() == 7 && args[6] != "perspective" && args[6] != "orthogonal")) {
    s.Fail("usage: scene-camera <eye x> <y> <z> <target x> <y> <z> [perspective|orthogonal]");
    return 1;
  }
  scene::SceneCamera c;
  for (int k = 0; k < 3; ++k) {
    // The six numbers are the eye in v[0] to v[2] and the target in v[3] to v[5].
    c.eye[k] = v[size_t(k)];
    c.target[k] = v[size_t(k) + 3];
  }
  c.perspective = args.size() == 6 || args[6] == "perspective";
  // Cameras add up over the session's commands; the number printed is the count after this one, so
  // the first camera reports 1.
  scene::Settings(s.host).cameras.push_back(c);
  s.out << "camera " << scene::Settings(s.host).cameras.size() << "\n";
  return 0;
}

// scene-light none | <type> <x> <y> <z> [<r> <g> <b> [<brightness>]]
int CmdLight(Session& s, const std::vector<std::string>& args) {
  // This form empties the list, whereas the other form appends to it. It is tested first because
  // "none" would not parse as a type number.
  if (args.size() == 1 && args[0] == "none") {
    scene::Settings(s.host).lights.clear();
    s.out << "lights 0\n";
    return 0;
  }
  std::vector<double> v;
  int32_t type = 0;
  // The accepted counts 4, 7 and 8 leave 3, 6 or 7 numbers in v: position, position with colour,
  // or both with a brightness. Brightness can thus be given only along with a colour, and a
  // negative one is refused.
  if ((args.size() != 4 && args.size() != 7 && args.size() != 8) || !ParseInteger(args[0], type) ||
      !Numbers(args, 1, args.size() - 1, v) || (v.size() == 7 && v[6] < 0)) {
    s.Fail("usage: scene-light none | <type> <x> <y> <z> [<r> <g> <b> [<brightness>]]");
    return 1;
  }
  scene::SceneLight l;
  l.type = type;
  for (int k = 0; k < 3; ++k) l.position[k] = v[size_t(k)];
  // Without colour arguments the light keeps the defaults of SceneLight, and likewise for
  // brightness below.
  if (v.size() >= 6)
    for (int k = 0; k < 3; ++k) l.color[k] = float(v[size_t(k) + 3]);
  if (v.size() == 7) l.brightness = v[6];
  scene::Settings(s.host).lights.push_back(l);
  s.out << "light " << scene::Settings(s.host).lights.size() << "\n";
  return 0;
}

// scene-background none | color r g b | gradient r g b r g b | picture <file>
int CmdBackground(Session& s, const std::vector<std::string>& args) {
  scene::SceneBackground b;
  std::vector<double> v;
  // Guards the reads of args[0] in the chain below. Each form checks its word and count before
  // Numbers runs, so v is filled by at most one branch.
  bool ok = !args.empty();
  if (ok && args[0] == "none" && args.size() == 1) {
    b.kind = 0;
  } else if (ok && args[0] == "color" && args.size() == 4 && Numbers(args, 1, 3, v)) {
    b.kind = 2;
    for (int k = 0; k < 3; ++k) b.first[k] = float(v[size_t(k)]);
  } else if (ok && args[0] == "gradient" && args.size() == 7 && Numbers(args, 1, 6, v)) {
    b.kind = 3;
    for (int k = 0; k < 3; ++k) {
      b.first[k] = float(v[size_t(k)]);
      b.second[k] = float(v[size_t(k) + 3]);
    }
  } else if (ok && args[0] == "picture" && args.size() == 2) {
    b.kind = 4;
    // The path is stored as typed and is not looked at here, unlike the picture in CmdTexture.
    b.picture = args[1];
  } else {
    s.Fail("usage: scene-background none | color <r> <g> <b> | gradient <r> <g> <b> <r> <g> <b> | picture <file>");
    return 1;
  }
  // The whole background is replaced, so the last command wins and nothing of an earlier kind is
  // left behind. A wrong call returns before this and keeps the former one.
  scene::Settings(s.host).background = b;
  s.out << "background " << args[0] << "\n";
  return 0;
}

// scene-texture <label> <image file>: the object's material shows the image
int CmdTexture(Session& s, const std::vector<std::string>& args) {
  Object* o = args.size() == 2 ? Labelled(s, args[0]) : nullptr;
  if (!o) {
    s.Fail("usage: scene-texture <label> <image file>");
    return 1;
  }
  std::error_code error;
  // The overload with an error code reports trouble with the path as false instead of throwing. A
  // folder is refused here as well.
  if (!std::filesystem::is_regular_file(args[1], error)) {
    s.Fail("scene-texture: no picture " + args[1]);
    return 1;
  }
  // An empty file or random bytes would give a material without a picture,
  // exported without a word: the texture is refused where it enters.
  int width = 0, height = 0, channels = 0;
  // stbi_info reads the size and channel count from the file's header without decoding the pixels,
  // so a large picture costs little here.
  if (!stbi_info(args[1].c_str(), &width, &height, &channels) || width <= 0 || height <= 0) {
    // The reason may be null, and adding a null pointer to a std::string is undefined, hence the
    // fallback text.
    s.Fail("scene-texture: " + args[1] + " is no picture that can be read (" +
           (stbi_failure_reason() ? stbi_failure_reason() : "unknown format") + ")");
    return 1;
  }
  // The picture is kept beside the document, keyed by the object's id. Another call for the same
  // object replaces the path.
  scene::Settings(s.host).textures[o->id] = args[1];
  s.out << "texture of " << args[0] << "\n";
  return 0;
}

// scene-fill <label> <pattern> [<fill colour index>]: pattern 0 leaves the
// outline only; the colour becomes both fill colours, so that the fill shows
// it whichever of the two its pattern paints in
int CmdFill(Session& s, const std::vector<std::string>& args) {
  Object* o = args.size() == 2 || args.size() == 3 ? Labelled(s, args[0]) : nullptr;
  int32_t pattern = 0, color = 0;
  // The pattern may be any integer that parses, while the colour is an index from 0 to 255.
  // Without a third argument color stays 0 but is never applied.
  if (!o || !ParseInteger(args[1], pattern) || (args.size() == 3 && (!ParseInteger(args[2], color) || color < 0 ||
                                                                     color > 255))) {
    s.Fail("usage: scene-fill <label> <pattern> [<fill colour index>]");
    return 1;
  }
  Object& changed = s.host.Doc().Change(o->id);
  changed.attrs.fillPattern = pattern;
  // While these two bits are set, the fill comes from the class, so they are cleared for the
  // object's own pattern and colours to count. The cast is needed because ~ works on int. Both
  // bits go even when no colour is given; the object then shows the fill colours it already holds.
  changed.attrs.byClass &= uint8_t(~(kFillColorsByClass | kFillPatternByClass));
  if (args.size() == 3) changed.attrs.colors.fillFore = changed.attrs.colors.fillBack = uint16_t(color);
  s.out << "fill of " << args[0] << ": " << pattern << "\n";
  return 0;
}

// scene-custom <name> <text>
int CmdCustom(Session& s, const std::vector<std::string>& args) {
  if (args.size() < 2) {
    s.Fail("usage: scene-custom <name> <text>");
    return 1;
  }
  // The text arrives split into arguments and is joined again with single spaces: the arguments a,
  // b and c give "a b c".
  std::string text = args[1];
  for (size_t i = 2; i < args.size(); ++i) text += " " + args[i];
  // Streams are appended without a look at the names, so the same name given twice makes two
  // streams.
  scene::Settings(s.host).customStreams.emplace_back(args[0], text);
  s.out << "custom stream " << args[0] << "\n";
  return 0;
}

// A fresh object of the module's class, released (and destroyed) at the end.
template <class Interface>
struct ModuleObject {
  ModuleObject(Host& host, const YDIID& id) : host(host) {
    // The registration is kept for its module, under whose scope CmdExport and the destructor call
    // the object. If there is none, or Query fails, object stays null, and users must test it
    // before they use object or reg.
    reg = host.FindRegistration(id);
    void* out = nullptr;
    ModuleScope scope(host, nullptr);
    // The void pointer is read back as IYDUnknown first and then cast down to the interface. A
    // direct cast from void* would skip any adjustment between base and derived class.
    if (reg && host.Query(id, &out) == 0) object = static_cast<Interface*>(static_cast<IYDUnknown*>(out));
  }
  ~ModuleObject() {
    if (!object) return;
    {
      // Release runs as a call into the module that owns the object. The inner block closes that
      // scope before CollectReleased, so the host collects outside the module.
      ModuleScope scope(host, reg->module);
      object->Release();
    }
    host.CollectReleased();
  }
  Host& host;
  const Registration* reg = nullptr;
  Interface* object = nullptr;
};

void InstallFresh(Host& host) { host.AddFreshProvider(kSceneexchangeClassID); }
HostPart freshPart("scene exchange objects", &InstallFresh);

// exchange-export <target> [version <n>] [prepare] [normals] [full-size] [all-dirty]
int CmdExport(Session& s, const std::vector<std::string>& args) {
  int32_t version = 2;
  bool prepare = false, normals = false, fullSize = false, allDirty = false, ok = !args.empty();
  for (size_t i = 1; ok && i < args.size(); ++i) {
    // The number is consumed together with its word. "version" at the end, or followed by
    // something that is no integer, matches no later branch and ends in the usage message.
    if (args[i] == "version" && i + 1 < args.size() && ParseInteger(args[i + 1], version)) ++i;
    else if (args[i] == "prepare") prepare = true;
    else if (args[i] == "normals") normals = true;
    else if (args[i] == "full-size") fullSize = true;
    else if (args[i] == "all-dirty") allDirty = true;
    else ok = false;
  }
  if (!ok) {
    s.Fail("usage: exchange-export <target> [version <n>] [prepare] [normals] [full-size] [all-dirty]");
    return 1;
  }
  ModuleObject<ISceneexchange> exchange(s.host, kSceneexchangeClassID);
  if (!exchange.object) {
    s.Fail("no module offers the scene exchange");
    return 1;
  }
  const std::string target = OutPath(s, args[0]);
  // The source has to outlive the export, and its counts are read again for the output line after
  // the module is done.
  std::unique_ptr<ISceneSource> source = scene::MakeSceneSource(s.host);
  bool done;
  {
    ModuleScope scope(s.host, exchange.reg->module);
    ISceneexchange* x = exchange.object;
    // The chain stops at the first call that answers false; the later settings are then not made
    // and ExportScene is skipped. NoteExchangeOptions and Deinitialize stand outside the chain and
    // run in either case.
    done = x->Initialize(version) && x->SetPrepareTextures(prepare) && x->SetWriteNormals(normals) &&
           x->SetFullSizeTextures(fullSize) && x->SetAllObjectsDirty(allDirty);
    NoteExchangeOptions(s.host, exchange.reg->module, prepare, allDirty);
    done = done && x->ExportScene(target.c_str(), source.get());
    x->Deinitialize();
  }
  // The outcome shows as "done" or "failed" in the output; the command returns 0 for both.
  s.out << "exchange-export " << args[0] << ": " << (done ? "done" : "failed") << " (" << source->GetObjectCount()
        << " objects, " << source->GetCameraCount() << " cameras)\n";
  return 0;
}

// What arrives through the import handler, as JSON.
class MeshRecorder : public IMeshAccess {
 public:
  explicit MeshRecorder(Json& list, IMaterialProvider* materials) : fList(list), fMaterials(materials) {}
  int32_t AddMesh(IMeshData* mesh) override {
    // An index of -1 marks a mesh without levels of detail, for which Add writes no "index" key.
    Add(mesh, -1);
    return 0;
  }
  int32_t AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& thresholds) override {
    // Of several levels just the first is recorded, with its threshold as "index", or 0 if no
    // thresholds came. An empty list or a null first level records nothing and still answers 0.
    if (!lods.empty() && lods[0]) Add(lods[0], thresholds.empty() ? 0 : int64_t(thresholds[0]));
    return 0;
  }

 private:
  void Add(IMeshData* mesh, int64_t index) {
    Json m;
    m["meshType"] = mesh->GetMeshType();
    if (index >= 0) m["index"] = index;
    m["flags"] = mesh->GetFlags();
    m["vertices"] = mesh->GetVertexCount();
    m["primitives"] = mesh->GetPrimitiveCount();
    m["uvs"] = mesh->GetUVCount();
    Json box = Json::array();
    // The first vertex sets both corners and later ones widen them: (1, 2, 0) and (3, -1, 0) give
    // 1, -1, 0 to 3, 2, 0. Starting from the zeros would pull the origin into every box; they
    // remain only for a mesh without vertices.
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0}, v[3];
    for (uint32_t i = 0; i < mesh->GetVertexCount(); ++i) {
      mesh->GetVertex(i, v);
      for (int k = 0; k < 3; ++k) {
        lo[k] = i == 0 ? v[k] : std::min(lo[k], v[k]);
        hi[k] = i == 0 ? v[k] : std::max(hi[k], v[k]);
      }
    }
    m["bounds"] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    float rgba[4] = {0, 0, 0, 0};
    uint64_t material = 0;
    bool h = false, vv = false;
    // The attribute calls differ by mesh type, but each branch ends with rgba and material set for
    // the common output below. The other variables in a branch are there because the call demands
    // them.
    if (mesh->GetMeshType() == kMeshPlanar) {
      float weight = 0, background[4];
      int32_t type = 0, pattern[4];
      double o[2], ia[2], ja[2], height = 0;
      bool r = false, mi = false, f = false, flow[2] = {false, false}, use = false;
      mesh->GetPlanarAttributes(rgba, weight, material, type, o, ia, ja, r, mi, f, flow, pattern, background, height,
                                true, use);
    } else if (mesh->GetMeshType() == kMeshWire) {
      float weight = 0, fill[4];
      // For a wire mesh this call is made for the material; its fill colour is dropped, and the
      // colour in the dump is that of the line, from the next call.
      mesh->GetSolidAttributes(fill, material, h, vv);
      mesh->GetLineAttributes(rgba, weight);
      m["lineWeight"] = weight;
    } else {
      mesh->GetSolidAttributes(rgba, material, h, vv);
    }
    m["color"] = {rgba[0], rgba[1], rgba[2], rgba[3]};
    m["materialID"] = material;
    // SetMaterial picks the material that the getters below answer for, so it must come first. Id
    // 0 means no material. When the provider is missing or refuses the id, "materialID" is still
    // written but the "material" part is left out.
    if (material != 0 && fMaterials && fMaterials->SetMaterial(material)) {
      float rgb[3];
      Json mat;
      if (fMaterials->GetColor(rgb)) mat["color"] = {rgb[0], rgb[1], rgb[2]};
      mat["opacity"] = fMaterials->GetOpacity();
      TextureImage t;
      if (fMaterials->GetColorTexture(t)) {
        mat["texture"] = {t.width, t.height, t.channels};
        // Its first texel as the provider hands it, to show the channel order.
        if (t.pixels && t.channels > 0) {
          const auto* texel = static_cast<const uint8_t*>(t.pixels);
          // Copies one byte per channel, so a picture of three channels gives three numbers from 0
          // to 255.
          mat["firstTexel"] = std::vector<int>(texel, texel + t.channels);
        }
      }
      const void* px = nullptr;
      int32_t w = 0, hh = 0, bpp = 0, row = 0;
      bool transparent = true, opaque = false;
      if (fMaterials->GetMaskTexture(px, w, hh, bpp, row, transparent, opaque)) mat["mask"] = {w, hh};
      m["material"] = mat;
    }
    fList.push_back(m);
  }
  // A reference to the caller's array, which must live as long as the recorder. AddObject reads it
  // after both providers have run.
  Json& fList;
  IMaterialProvider* fMaterials;
};

// Gathers what the import hands over during the call, copying values into the dump at once, so
// nothing in it depends on the providers afterwards. CmdImport adds the code and writes the
// result.
class DumpHandler : public ISceneImportHandler {
 public:
  void AddObject(IObjectProvider* object) override {
    Json o;
    // A 64-bit id takes at most 16 hex digits and the closing zero, well within 32 characters.
    char id[32];
    std::snprintf(id, sizeof id, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object->GetObjectId())));
    o["id"] = id;
    o["isOccluder"] = object->IsOccluder();
    o["isDirty"] = object->IsDirty();
    if (ILightProvider* light = object->GetLightProvider()) {
      double p[4];
      float c[4];
      light->GetLightPosition(p);
      light->GetLightColor(c);
      o["light"] = {{"type", light->GetLightType()},
                    {"active", light->IsActive()},
                    {"position", {p[0], p[1], p[2], p[3]}},
                    {"color", {c[0], c[1], c[2], c[3]}}};
    }
    Json meshes = Json::array();
    MeshRecorder recorder(meshes, object->GetMaterialProvider());
    // Meshes of both provider kinds go into one list, those of kind 0 first. A kind without a
    // provider is passed over.
    for (int32_t kind : {0, 2})
      if (IMeshDataProvider* provider = object->GetMeshDataProvider(kind)) provider->ProvideMeshes(&recorder);
    o["meshes"] = meshes;
    Json instances = Json::array();
    // A null list and an empty one look the same in the dump: an empty "instances" array.
    if (const std::vector<ObjectInstance>* list = object->GetInstances()) {
      for (const ObjectInstance& in : *list) {
        Json i;
        i["visID"] = in.visID;
        i["layerID"] = in.layerID;
        i["refID"] = in.refID;
        i["vis"] = in.vis;
        // Elements 12 to 14 of the transform hold the offset; its rotation and scale are not
        // dumped. An instance without a transform has no "translation" key.
        if (in.transform) i["translation"] = {in.transform[12], in.transform[13], in.transform[14]};
        instances.push_back(i);
      }
    }
    o["instances"] = instances;
    dump["objects"].push_back(o);
  }
  void AddCamera(ICameraProvider* camera) override {
    double e[3], t[3], u[3];
    camera->GetEyeLocation(e);
    camera->GetControlLocation(t);
    camera->GetUpVector(u);
    dump["cameras"].push_back({{"eye", {e[0], e[1], e[2]}},
                               {"target", {t[0], t[1], t[2]}},
                               {"up", {u[0], u[1], u[2]}},
                               {"perspective", camera->GetProjectionKind() != 0}});
  }
  void AddCustomStream(ICustomStream* stream) override {
    const auto* data = static_cast<const char*>(stream->GetData());
    // The length is passed along because the data need not end in a zero and may contain some.
    dump["customStreams"].push_back(
        {{"name", stream->GetName()}, {"size", stream->GetSize()}, {"data", std::string(data, stream->GetSize())}});
  }
  // The three arrays exist from the start, so an import that delivers nothing still dumps empty
  // lists and CmdImport can count them.
  Json dump = {{"objects", Json::array()}, {"cameras", Json::array()}, {"customStreams", Json::array()}};
};

// exchange-import <target> <dump file> [objects <n>] [custom <n>]
int CmdImport(Session& s, const std::vector<std::string>& args) {
  int32_t objects = -1, custom = -1;
  bool ok = args.size() >= 2, customOnly = false, limited = false;
  // Options are read in pairs. A word left over at the end never enters the loop; it makes the
  // count odd, which the test after the loop refuses.
  for (size_t i = 2; ok && i + 1 < args.size(); i += 2) {
    if (args[i] == "objects" && ParseInteger(args[i + 1], objects)) limited = true;
    else if (args[i] == "custom" && ParseInteger(args[i + 1], custom)) customOnly = true;
    else ok = false;
  }
  if (!ok || args.size() % 2 != 0) {
    s.Fail("usage: exchange-import <target> <dump file> [objects <n>] [custom <n>]");
    return 1;
  }
  SceneReading import(s);
  if (!import.object) {
    s.Fail(import.error);
    return 1;
  }
  const std::string target = OutPath(s, args[0]);
  const bool remote = target.find("://") != std::string::npos;
  std::error_code error;
  // Looked up before the import but acted on after it, so that the module is still asked and its
  // code can stand in the message. A target with "://" in it is not looked for on disk.
  const bool missing = !remote && !std::filesystem::exists(target, error);
  DumpHandler handler;
  int32_t code;
  {
    ModuleScope scope(s.host, import.module);
    // With both limits given, "custom" decides and "objects" is ignored. The starting values of -1
    // are never passed on, since each number is used only when its option was read.
    code = customOnly ? import.object->ImportCustomStreams(target.c_str(), &handler, custom)
           : limited  ? import.object->ImportWithLimit(target.c_str(), &handler, objects)
                      : import.object->Import(target.c_str(), &handler);
  }
  handler.dump["code"] = code;
  // The module's answer to a file that is not there stands in the error; no
  // dump is written, as there was nothing to read.
  if (missing) {
    s.Fail("exchange-import: no file " + target + " (the import answered code " + std::to_string(code) + ")");
    return 1;
  }
  const std::string out = OutPath(s, args[1]);
  std::ofstream file(out);
  if (!file) {
    s.Fail("cannot write " + out);
    return 1;
  }
  file << handler.dump.dump(2) << "\n";
  // A file the import could not read (empty, random bytes, no archive, an
  // archive beyond the caps) was refused by the module, with its alert: the
  // dump shows the code, and the run is told as of a violation (a warning,
  // a failure under --strict), since the session meant an import.
  if (code != 0)
    s.host.Violation("exchange-import: " + target + " was not imported (the import answered code " +
                     std::to_string(code) + ")");
  s.out << "exchange-import " << args[0] << ": code " << code << ", " << handler.dump["objects"].size()
        << " objects, " << handler.dump["cameras"].size() << " cameras, " << handler.dump["customStreams"].size()
        << " custom streams; wrote " << out << "\n";
  return 0;
}

// These objects tie a command's name and usage text to its function when they are constructed. The
// usage text is also written out in the function's own Fail message, so a change to the arguments
// has to be made in both places.
SessionCommand extrudeCmd("scene-extrude", "scene-extrude <label> <bottom> <top> <x> <y> <x> <y> <x> <y> ...",
                          &CmdExtrude);
SessionCommand symbolCmd("scene-symbol", "scene-symbol <definition> <member label>...", &CmdSymbol);
SessionCommand placeSymbolCmd("scene-place-symbol", "scene-place-symbol <label> <definition> <x> <y> [rotation]",
                              &CmdPlaceSymbol);
SessionCommand cameraCmd("scene-camera", "scene-camera <eye x> <y> <z> <target x> <y> <z> [perspective|orthogonal]",
                         &CmdCamera);
SessionCommand lightCmd("scene-light", "scene-light none | <type> <x> <y> <z> [<r> <g> <b> [<brightness>]]", &CmdLight);
SessionCommand backgroundCmd("scene-background",
                             "scene-background none | color <r> <g> <b> | gradient <r> <g> <b> <r> <g> <b> | picture <file>",
                             &CmdBackground);
SessionCommand textureCmd("scene-texture", "scene-texture <label> <image file>", &CmdTexture);
SessionCommand fillCmd("scene-fill", "scene-fill <label> <pattern> [<fill colour index>]", &CmdFill);
SessionCommand customCmd("scene-custom", "scene-custom <name> <text>", &CmdCustom);
SessionCommand exportCmd("exchange-export",
                         "exchange-export <target> [version <n>] [prepare] [normals] [full-size] [all-dirty]",
                         &CmdExport);
SessionCommand importCmd("exchange-import", "exchange-import <target> <dump file> [objects <n>] [custom <n>]",
                         &CmdImport);

}  // namespace
}  // namespace ydhost
