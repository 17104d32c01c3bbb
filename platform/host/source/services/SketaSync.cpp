// The host's graphics sync service ({C15C61EF-…}): subscribers register by
// name for a scene number, and `ydhost run` replays a scene's operations to
// them on a delivery thread of its own. The operations describe the
// document's 3D objects (one tessellation, object and material each), so a
// module that keeps the scene shows the document. The commands start and stop
// the module's front end, play the scene, and read it back and dump it.
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>

#include "ISketaZenrender.h"
#include "document/ViewGeometry.h"
#include "ydhost/Document.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

// Keeps a table of named subscribers, each with a callback and a scene number, and feeds them
// graphics operations built from the document. A subscriber enters the table through Register,
// normally while the module's front end handles StartSync. CmdPlay then turns the document's
// surfaces into one list of operations and hands it to Deliver, which runs the callbacks on a
// separate thread and waits for it. Payloads are passed as bare pointers, so they must stay in
// place until Deliver returns. The commands that call the module hold a FrontEnd for as long as
// they use its object.
class SketaSyncService final : public HostCounted<ISketaSyncService> {
 public:
  bool IsRegistered(const TXString& name) override {
    std::lock_guard<std::mutex> lock(fMutex);
    return fSubscribers.count(name.GetStdString()) != 0;
  }
  bool Register(const TXString& name, std::function<void(Sketa::Operation&)>& callable,
                uint64_t sceneNumber) override {
    // An empty function is refused here because Deliver calls each stored callable without testing
    // it, and calling an empty std::function throws.
    if (!callable) return false;
    std::lock_guard<std::mutex> lock(fMutex);
    // A name holds one entry: registering it again replaces both its callable and its scene
    // number, so one name can't follow two scenes.
    fSubscribers[name.GetStdString()] = Subscriber{callable, sceneNumber};
    return true;
  }
  bool Unregister(const TXString& name) override {
    std::lock_guard<std::mutex> lock(fMutex);
    return fSubscribers.erase(name.GetStdString()) != 0;
  }
  // Every subscriber of the scene number gets the operations in order, on
  // one thread that is not the caller's; answers how many subscribers.
  size_t Deliver(uint64_t sceneNumber, std::vector<Sketa::Operation>& ops) {
    std::vector<std::function<void(Sketa::Operation&)>> targets;
    {
      // The callables are copied out under the lock and run after it is released. The mutex isn't
      // recursive, so a subscriber that calls Register or Unregister from its callback would
      // otherwise block forever. A subscriber removed during a delivery still gets the rest of it.
      std::lock_guard<std::mutex> lock(fMutex);
      for (auto& entry : fSubscribers)
        if (entry.second.scene == sceneNumber) targets.push_back(entry.second.callable);
    }
    // The thread borrows targets and ops by reference, which holds only because it is joined
    // before they go out of scope. Subscribers run one after another and get the same Operation
    // objects, so what one changes in them the next one sees.
    std::thread delivery([&targets, &ops] {
      for (auto& target : targets)
        for (Sketa::Operation& op : ops) target(op);
    });
    delivery.join();
    return targets.size();
  }

 private:
  struct Subscriber {
    std::function<void(Sketa::Operation&)> callable;
    uint64_t scene = 0;
  };
  std::mutex fMutex;
  std::map<std::string, Subscriber> fSubscribers;
};

// Both the installed service and CmdPlay get the instance through this one accessor, so a delivery
// reaches the subscribers that modules registered through the host.
SketaSyncService& ServiceOf(Host& host) { return PartStateOf<SketaSyncService>(host, "services.sketa.sync"); }

void InstallSketaSync(Host& host) { host.AddService(kSketaSyncServiceID, &ServiceOf(host)); }
HostPart partSketaSync("graphics sync service", &InstallSketaSync);

// The module's front end, counted for the command's length.
struct FrontEnd {
  explicit FrontEnd(Host& host) : host(host) {
    reg = host.FindRegistration(kSketaZenrenderClassID);
    void* out = nullptr;
    ModuleScope scope(host, nullptr);
    // The object stays null when the class isn't registered or the query answers other than 0, so
    // callers test object before they use it or reg. The cast goes through IYDUnknown so that the
    // step down to the derived interface is a typed one.
    if (reg && host.Query(kSketaZenrenderClassID, &out) == 0)
      object = static_cast<ISketa_Zenrender*>(static_cast<IYDUnknown*>(out));
  }
  ~FrontEnd() {
    if (!object) return;
    ModuleScope scope(host, reg->module);
    object->Release();
  }
  Host& host;
  const Registration* reg = nullptr;
  ISketa_Zenrender* object = nullptr;
};

// Count is the exact number of arguments, the scene included. On failure the usage text is already
// reported and id is left alone, so callers just return 1. Scene 7 becomes {0, 7}; the second half
// is the number that Deliver compares.
bool SceneNumber(Session& s, const std::vector<std::string>& args, const char* usage, size_t count, SketaId& id) {
  int32_t n = 0;
  if (args.size() != count || !ParseInteger(args[0], n) || n < 0) {
    s.Fail(usage);
    return false;
  }
  id = SketaId{0, uint64_t(n)};
  return true;
}

// sketa-start <scene> [<render mode>]
int CmdStart(Session& s, const std::vector<std::string>& args) {
  static const char* const usage = "usage: sketa-start <scene> [<render mode>]";
  SketaId scene;
  int32_t mode = 0;
  if (args.size() == 2 && !ParseInteger(args[1], mode)) {
    s.Fail(usage);
    return 1;
  }
  // With no arguments or with three, the expected count is 1, so the mismatch ends in the usage
  // message.
  if (!SceneNumber(s, args, usage, args.size() == 2 ? 2 : 1, scene)) return 1;
  FrontEnd front(s.host);
  if (!front.object) {
    s.Fail("no module offers the graphics-sync front end");
    return 1;
  }
  SketaSyncOptions options;
  int32_t code;
  {
    ModuleScope scope(s.host, front.reg->module);
    code = front.object->StartSync(scene, int16_t(mode), &options);
  }
  s.out << "sketa scene " << scene.second << (code == 0 ? " syncing" : " not registered") << "\n";
  return code == 0 ? 0 : 1;
}

// sketa-stop <scene>
int CmdStop(Session& s, const std::vector<std::string>& args) {
  SketaId scene;
  if (!SceneNumber(s, args, "usage: sketa-stop <scene>", 1, scene)) return 1;
  FrontEnd front(s.host);
  if (!front.object) {
    s.Fail("no module offers the graphics-sync front end");
    return 1;
  }
  // Declared after front, so it is destroyed first: this scope has ended when FrontEnd's
  // destructor opens its own to release the object.
  ModuleScope scope(s.host, front.reg->module);
  const int32_t code = front.object->StopSync(scene);
  s.out << "sketa scene " << scene.second << (code == 0 ? " stopped" : " still registered") << "\n";
  return 0;
}

// Per-vertex normals: the mean of the faces around each vertex.
std::vector<std::array<double, 3>> Normals(const view::Surface& surface) {
  std::vector<std::array<double, 3>> n(surface.vertices.size(), {0, 0, 0});
  for (size_t t = 0; t + 2 < surface.triangles.size(); t += 3) {
    const WorldPt3& a = surface.vertices[surface.triangles[t]];
    const WorldPt3& b = surface.vertices[surface.triangles[t + 1]];
    const WorldPt3& c = surface.vertices[surface.triangles[t + 2]];
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    // The cross product is added at its full length, twice the triangle's area, so larger faces
    // weigh more. A right triangle in the xy plane with legs of 1 adds (0, 0, 1), one with legs of
    // 2 adds (0, 0, 4). Counterclockwise corners seen from above give a normal pointing up.
    const double f[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    for (size_t k = 0; k < 3; ++k)
      for (int i = 0; i < 3; ++i) n[surface.triangles[t + k]][i] += f[i];
  }
  for (auto& v : n) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A vertex that no face uses, or whose faces cancel out, keeps the normal (0, 0, 0) instead of
    // being divided by zero.
    if (l > 0) v[0] /= l, v[1] /= l, v[2] /= l;
  }
  return n;
}

// sketa-play <scene>: the document's 3D objects as one update of the scene.
int CmdPlay(Session& s, const std::vector<std::string>& args) {
  SketaId scene;
  if (!SceneNumber(s, args, "usage: sketa-play <scene>", 1, scene)) return 1;
  const std::vector<view::Surface> surfaces = view::Surfaces(s.host.Doc());
  // The payloads live until the delivery ends.
  std::vector<SketaIdPayload> ids;
  std::vector<SketaTessellationPartsPayload> parts;
  std::vector<SketaAddObjectPayload> objects;
  std::vector<SketaMaterialsPayload> materials;
  std::vector<SketaModifyMaterialPayload> colours;
  // Operations point at elements of these vectors, so none may reallocate while the list is built.
  // Each surface adds two ids, its tessellation and its material, and one entry to each of the
  // others; a further push_back per surface needs a larger reserve here.
  ids.reserve(surfaces.size() * 2);
  parts.reserve(surfaces.size());
  objects.reserve(surfaces.size());
  materials.reserve(surfaces.size());
  colours.reserve(surfaces.size());
  SketaRenderSettingsReply reply;
  std::vector<Sketa::Operation> ops;
  // The payload travels untyped: kind alone tells a subscriber what to cast it to, so each kind
  // must be paired with its own payload type.
  auto op = [&](int32_t kind, void* payload) {
    Sketa::Operation o;
    o.kind = kind;
    o.scene = scene;
    o.payload = payload;
    ops.push_back(o);
  };
  op(kBeginUpdate, nullptr);
  for (size_t i = 0; i < surfaces.size(); ++i) {
    const view::Surface& surface = surfaces[i];
    // The three ids share the surface's number and differ in the first half, so surface 12 gives
    // {1, 12}, {2, 12} and {3, 12} without a clash. Each thing is added before an operation refers
    // to it: the tessellation before its object, the material before its colour and its
    // assignment.
    const SketaId tess{1, surface.id}, object{2, surface.id}, material{3, surface.id};
    ids.push_back({tess});
    op(kAddTessellation, &ids.back());
    SketaTessellationPart part;
    for (const WorldPt3& p : surface.vertices) part.positions.push_back({p.x, p.y, p.z});
    part.normals = Normals(surface);
    for (size_t t = 0; t + 2 < surface.triangles.size(); t += 3)
      part.triangles.push_back({surface.triangles[t], surface.triangles[t + 1], surface.triangles[t + 2]});
    parts.push_back({tess, {part}, 0});
    op(kSetTessellationParts, &parts.back());
    objects.push_back({object, tess});
    op(kAddObject, &objects.back());
    ids.push_back({material});
    op(kAddMaterial, &ids.back());
    const RGBColor c = PaletteColor(surface.fillColor);
    // Palette components run to 65535 and are scaled to the range 0 to 1.
    colours.push_back({material, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 0, 0, 0});
    op(kModifyMaterial, &colours.back());
    materials.push_back({object, {{material}}});
    op(kSetObjectMaterials, &materials.back());
  }
  // A question inside the update: a subscriber writes its answer into reply during the delivery,
  // and it is read below once Deliver has joined the thread. Without subscribers reply keeps its
  // initial values.
  op(kQueryRenderSettings, &reply);
  op(kEndUpdate, nullptr);
  const size_t subscribers = ServiceOf(s.host).Deliver(scene.second, ops);
  // Three surfaces make 21 operations: six each, plus the begin, the query and the end. A document
  // without surfaces still sends those three.
  s.out << "sketa scene " << scene.second << ": " << ops.size() << " operations, " << surfaces.size()
        << " objects to " << subscribers << " subscribers; render mode " << reply.renderMode << "\n";
  return 0;
}

// sketa-dump <scene> <folder>: the stored scene read back and dumped.
int CmdDump(Session& s, const std::vector<std::string>& args) {
  SketaId scene;
  if (!SceneNumber(s, args, "usage: sketa-dump <scene> <folder>", 2, scene)) return 1;
  std::filesystem::path folder(args[1]);
  if (folder.is_relative()) folder = std::filesystem::path(s.outDir) / folder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Made absolute before the current directory changes below; a relative path would afterwards
  // resolve against the dump folder itself.
  folder = std::filesystem::absolute(folder, ec);
  FrontEnd front(s.host);
  if (!front.object) {
    s.Fail("no module offers the graphics-sync front end");
    return 1;
  }
  ModuleScope scope(s.host, front.reg->module);
  SketaScene* stored = nullptr;
  // A successful acquire is paired with the ReleaseScene below, so a new early return between them
  // must release the scene too.
  if (!front.object->AcquireScene(scene, &stored) || !stored) {
    s.Fail("sketa-dump: scene " + std::to_string(scene.second) + " is not stored");
    return 1;
  }
  size_t parts = 0;
  for (const auto& entry : stored->tessellations) parts += entry.second.parts.size();
  // Counted while the scene is held, since stored isn't touched after ReleaseScene.
  const size_t objects = stored->objects.size(), materials = stored->materials.size();
  // The module writes the summary into the current directory: the session
  // makes that the dump's folder for the call, so the summary lands beside
  // the part files and not wherever the session was started.
  const std::filesystem::path was = std::filesystem::current_path(ec);
  std::filesystem::current_path(folder, ec);
  front.object->DumpScene(stored, TXString((folder.string() + "/").c_str()));
  // The current directory belongs to the whole process, so it is put back right after the call. An
  // empty path means it couldn't be read, and there is nothing to return to.
  if (!was.empty()) std::filesystem::current_path(was, ec);
  front.object->ReleaseScene(scene);
  s.out << "sketa scene " << scene.second << ": " << objects << " objects, " << parts << " parts, " << materials
        << " materials; dumped into " << folder.string() << "\n";
  return 0;
}

SessionCommand startCmd("sketa-start", "sketa-start <scene> [<render mode>]  the module's graphics-sync front end "
                                       "subscribes the scene",
                        &CmdStart);
SessionCommand stopCmd("sketa-stop", "sketa-stop <scene>", &CmdStop);
SessionCommand playCmd("sketa-play", "sketa-play <scene>  the document's 3D objects delivered as the scene's "
                                     "operations on the sync service's thread",
                       &CmdPlay);
SessionCommand dumpCmd("sketa-dump", "sketa-dump <scene> <folder>  the stored scene dumped as text and OBJ files",
                       &CmdDump);

}  // namespace
}  // namespace ydhost
