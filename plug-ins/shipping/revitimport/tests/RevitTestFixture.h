// The import tests' fixture: the test program is the module, attached to a
// host stand-in in strict mode; helpers find the objects the import made.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRequestArgs.h"
#include "HostServices.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "revitimport/RevitEntity.h"
#include "revitimport/RevitExporter.h"
#include "revitimport/RevitImport.h"
#include "revitimport/RevitImportOptionsDlg.h"
#include "revitimport/RevitProgress.h"
#include "revitimport/RevitView.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Meshes.h"
#include "ydhost/Progress.h"
#include "ydhost/UI.h"

namespace revittest {

using namespace RevitImport;
constexpr double kFt = 304.8;

// The test program is the module: like the real one it brings the
// "RevitEntity" kind, so that the host asks the kind for its properties and
// regenerates its objects through it.
inline int ModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  ModuleInit(block);
  if (iid != kRevitEntityClass && action != kYDActionRegister) return 0;
  switch (action) {
    case kYDActionRegister:
      RegisterExtension(kRevitEntityClass, IID_ExtensionKindParametric, moduleInfo, true);
      break;
    case kYDActionCreate:
      inOut = new (std::nothrow) CExtObjRevitEntity(block);
      return inOut ? 0 : kYDEntryFailed;
    case kYDActionDelete:
      if (auto* entity = dynamic_cast<CExtObjRevitEntity*>(inOut)) delete entity;
      else return kYDEntryFailed;
      break;
    default:
      break;
  }
  return 0;
}

inline std::string Data(const char* name) { return std::string(REVIT_TEST_DATA) + "/" + name; }

// A host file identifier set to a path, as the import operations take it.
inline YCOMPtr<Yardlow::Filing::IFileIdentifier> FileOf(const std::string& path) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (file) file->Set(TXString(path.c_str()));
  return file;
}
// An import without dialogs of a path, with the options given (none: the
// default set).
inline bool ImportWith(RevitImport::CRevitImporter& importer, const std::string& path,
                       const RevitImport::SRevitImportOptions* options) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file = FileOf(path);
  if (!options) return importer.ImportFileWithOptions(file.Get(), nullptr);
  const Yardlow::Filing::SImportRevitFlags flags = RevitImport::FlagsOf(*options);
  return importer.ImportFileWithOptions(file.Get(), &flags);
}

class RevitImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    module = host.Attach("revitimporttest", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    // The module's script library starts the kit before any import.
    CRevitServices::Start();
  }
  void TearDown() override {
    EXPECT_TRUE(violations.empty()) << (violations.empty() ? std::string() : violations.front());
    CRevitServices::Stop();
    scope.reset();
  }
  ydhost::Document& Doc() { return host.Doc(); }
  std::vector<const ydhost::Object*> All(int16_t type) {
    std::vector<const ydhost::Object*> out;
    for (size_t id = 1; id < Doc().SlotCount(); ++id) {
      const ydhost::Object* o = Doc().Find(ydhost::ObjectId(id));
      if (o && o->type == type && o->links.list != ydhost::ListKind::None) out.push_back(o);
    }
    return out;
  }
  const ydhost::Object* Named(const std::string& name) {
    return Doc().Find(Doc().FindNamed(std::u16string(TXString(name.c_str()).GetData())));
  }
  // The "RevitEntity" objects in the order they were made: one for each
  // element's geometry and each family instance drawn as geometry, in the
  // order of the model's elements.
  std::vector<const ydhost::Object*> Entities() {
    std::vector<const ydhost::Object*> out;
    for (const ydhost::Object* o : All(ydhost::kParametricNode))
      if (YDFC::YDObjects::YDParametricObj::IsParametricOfName(ydhost::Document::HandleOf(o->id), TXString("RevitEntity")))
        out.push_back(o);
    return out;
  }
  std::vector<const ydhost::Object*> Members(const ydhost::Object* group) {
    std::vector<const ydhost::Object*> out;
    if (!group) return out;
    for (ydhost::ObjectId id : Doc().ListOf(group->id, ydhost::ListKind::Members)) out.push_back(Doc().Find(id));
    // A 3D element's "RevitEntity" object holds the element's group; a
    // family type's definition holds the entity its geometry was drawn in.
    if (group->type != 11 && out.size() == 1 && out[0] && (out[0]->type == 11 || out[0]->type == 86))
      return Members(out[0]);
    return out;
  }
  std::vector<std::u16string> Alerts() {
    std::vector<std::u16string> out;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts())
      if (!a.texts.empty()) out.push_back(a.texts[0]);
    return out;
  }
  // The box of every mesh vertex of an entity.
  void Bounds(const ydhost::Object* group, WorldPt3& low, WorldPt3& high) {
    low = {1e300, 1e300, 1e300};
    high = {-1e300, -1e300, -1e300};
    for (const ydhost::Object* m : Members(group))
      if (const ydhost::MeshData* mesh = ydhost::MeshOf(*m))
        for (const WorldPt3& v : mesh->vertices) {
          low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
          high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
        }
  }
  void Script(const std::string& steps) {
    ydhost::UIDialogScript script;
    std::string error;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
    ydhost::UIModel::Of(host).QueueScript(std::move(script));
  }
  bool Import(const char* file, SRevitImportOptions options) {
    CRevitImporter importer;
    return ImportWith(importer, Data(file), &options);
  }
  static SRevitImportOptions All3D2D(bool native) {
    SRevitImportOptions o;
    o.model3D = false;
    o.all3D2D = true;
    o.native = native;
    return o;
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
};

// A shell's area and (closed, outward faces) volume, in feet.
inline void Measure(const OdBmShell& s, double& area, double& volume) {
  area = volume = 0;
  for (size_t i = 0; i + 3 < s.faces.size(); i += 4) {
    const OdGePoint3d &a = s.points[size_t(s.faces[i + 1])], &b = s.points[size_t(s.faces[i + 2])],
                      &c = s.points[size_t(s.faces[i + 3])];
    OdGeVector3d u = b - a, v = c - a;
    double nx = u.y * v.z - u.z * v.y, ny = u.z * v.x - u.x * v.z, nz = u.x * v.y - u.y * v.x;
    area += std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
    volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
  }
}

}  // namespace revittest
