// The scripting engine's object measures: the extents of an object's box in
// X (length), Y (width) and Z (height), in document units.
#include "IYardscript.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "services/ProgramVariables.h"

namespace ydhost {
namespace {

using namespace routines;

class Yardscript final : public HostCounted<Yardlow::IYardscript> {
 public:
  bool CallObjectNumberRoutine(int32_t routine, KDObjectHandle object, double& out) override {
    Host::Current()->Record("service", "IYardscript routine " + std::to_string(routine), routine);
    Object* o = Obj(object);
    WorldCube cube;
    if (!o || !geom::Cube(Doc(), *o, cube)) return false;
    double mm;
    switch (routine) {
      case 192: mm = cube.maxX - cube.minX; break;
      case 198: mm = cube.maxY - cube.minY; break;
      case 189: mm = cube.maxZ - cube.minZ; break;
      default:
        Host::Current()->Unimplemented("script routine " + std::to_string(routine));
        return false;
    }
    out = mm * ProgramNumber(152) / 25.4;
    return true;
  }
  void SetNewestObject(KDObjectHandle object) override {
    Object* o = Obj(object);
    Host::Current()->Record("service", "IYardscript newest object " + std::to_string(o ? o->id : 0), 302);
  }
};

void InstallYardscript(Host& host) {
  static Yardscript script;
  host.AddService(Yardlow::IID_IYardscript, &script);
}

HostPart partYardscript("scripting engine measures", &InstallYardscript);

}  // namespace
}  // namespace ydhost
