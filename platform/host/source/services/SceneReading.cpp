/*
 * Makes one import object for a read and hands it the options noted for the exchange module that
 * is registered at that moment. Construction finds the exchange, finds or loads the import module,
 * queries an object and then sets its options. A failure on the way leaves object null and the
 * reason in error, so test object before using it. The note is per-host state, written by
 * NoteExchangeOptions and matched by module pointer.
 */
#include "services/SceneReading.h"

#include <filesystem>

#include "common/ISceneexchange.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

struct ExchangeOptionsNote {
  const Module* exchange = nullptr;
  bool prepareTextures = false;
  bool allObjectsDirty = false;
};

ExchangeOptionsNote& Note(Host& host) { return PartStateOf<ExchangeOptionsNote>(host, "services.scene exchange options"); }

void Install(Host& host) {
  host.AddFreshProvider(kSceneImportClassID);
  // A module loaded again starts with its options cleared.
  host.AddUnloadListener([&host](Module* module) {
    // Unloading some other module must leave the note alone, hence the comparison.
    if (Note(host).exchange == module) Note(host) = ExchangeOptionsNote{};
  });
}
HostPart part("scene archive reading", &Install);

}  // namespace

void NoteExchangeOptions(Host& host, const Module* exchange, bool prepareTextures, bool allObjectsDirty) {
  Note(host) = ExchangeOptionsNote{exchange, prepareTextures, allObjectsDirty};
}

SceneReading::SceneReading(Session& s) : fHost(s.host) {
  const Registration* exchange = s.host.FindRegistration(Quorv::kSceneexchangeClassID);
  if (!exchange) {
    error = "no module offers the scene exchange";
    return;
  }
  const Registration* reg = s.host.FindRegistration(kSceneImportClassID);
  if (!reg) {
    // With the exchange at /a/b/x.so this gives /a/b/sceneimport.so.
    const std::filesystem::path path = std::filesystem::path(exchange->module->path).parent_path() / "sceneimport.so";
    std::string why;
    if (!s.host.Load(path.string(), &why)) {
      error = "the host's scene import is not there: " + why;
      return;
    }
    // A load can succeed without registering the class, so the lookup is repeated and checked.
    reg = s.host.FindRegistration(kSceneImportClassID);
    if (!reg) {
      error = "the host's scene import registered nothing";
      return;
    }
  }
  void* out = nullptr;
  {
    ModuleScope scope(s.host, nullptr);
    if (s.host.Query(kSceneImportClassID, &out) != 0 || !out) {
      error = "the host's scene import made no object";
      return;
    }
  }
  module = reg->module;
  object = static_cast<ISceneImport*>(static_cast<IYDUnknown*>(out));
  const ExchangeOptionsNote& note = Note(s.host);
  // A note made for a different module counts as none, and both options are then passed as false.
  const bool noted = note.exchange == exchange->module;
  ModuleScope scope(s.host, module);
  object->SetOptions(noted && note.prepareTextures, noted && note.allObjectsDirty);
}

SceneReading::~SceneReading() {
  if (!object) return;
  {
    ModuleScope scope(fHost, module);
    object->Release();
  }
  fHost.CollectReleased();
}

}  // namespace ydhost
