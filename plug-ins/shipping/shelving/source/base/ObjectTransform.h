// Placements of host objects: an object's matrix in its own frame and in the
// world (through enclosing plug-in objects), the transform that makes loose
// drawing objects follow a moved furniture object, and a stopwatch that
// writes elapsed times to the trace.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "Geometry.h"
#include "HostTypes.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/tools/ResourceList.h"

namespace Shelving {

class RJObjectWithMatrix {
 public:
  explicit RJObjectWithMatrix(KDObjectHandle handle = nullptr) : fHandle(handle) {}
  virtual ~RJObjectWithMatrix() = default;
  virtual RJTransformMatrix GetMatrix() const;
  // The matrix followed by the world matrices of the enclosing plug-in
  // objects, innermost first.
  virtual RJTransformMatrix GetWorldMatrix() const;
  virtual void SetWorldMatrix(const RJTransformMatrix& world);
  virtual void SetMatrix(const RJTransformMatrix& m);
  // The matrix followed by m.
  virtual void ApplyMatrix(const RJTransformMatrix& m);

  KDObjectHandle GetHandle() const { return fHandle; }
  void SetHandle(KDObjectHandle handle) { fHandle = handle; }
  bool IsValid() const { return fHandle != nullptr; }
  // The nearest container that is a plug-in object, below the layer; null
  // when there is none.
  KDObjectHandle FindEnclosingParametric() const;

 private:
  KDObjectHandle fHandle;
};

// Applies the matrix to any drawing object by its kind: loci are placed at
// the matrix's offset, groups pass it to their members, 3D polygons move
// their vertices, objects of type 95 take the matrix as their placement, and
// every other object is transformed as a whole, except
// plug-in objects whose universal name is excluded (compared without case).
void TransformObject(KDObjectHandle object, const RJTransformMatrix& m);
void TransformObject(KDObjectHandle object, const RJTransformMatrix& m, const TXStringArray& excluded);
void TransformMembers(KDObjectHandle container, const RJTransformMatrix& m, const TXStringArray& excluded);
// Only the whole-object rule, whatever the kind.
void TransformPlaced(KDObjectHandle object, const RJTransformMatrix& m, const TXStringArray& excluded);

// The symbol definitions of the current document, as the fitting choices
// offer them.
class SymbolResourcesOfCurrentDocument : public YDFC::Tools::YDResourceList {
 public:
  SymbolResourcesOfCurrentDocument() { Build(kSymbolDefinitionType, true); }
  // The handles of every entry, in list order.
  std::vector<KDObjectHandle> GetHandles() const;

 private:
  static constexpr int16_t kSymbolDefinitionType = 16;
};

class RJStopWatch {
 public:
  RJStopWatch(const TXString& label, const TXString& prefix) : fLabel(label), fPrefix(prefix) { fStart = Now(); }
  virtual ~RJStopWatch() = default;
  void Restart(const TXString& label, const TXString& prefix);
  int32_t Lap();
  double ElapsedMs() const { return double(fElapsed); }
  double ElapsedSeconds() const { return fElapsed / 1000.0; }
  // Writes "prefix label: seconds s" to the trace when more than 0.1 ms went
  // by.
  void Report();
  // Milliseconds of processor time.
  static int32_t Now() { return int32_t(std::clock() * 1000.0 / CLOCKS_PER_SEC); }

 protected:
  // The clock read at the start and at each lap (a test gives its own).
  virtual int32_t Tick() const { return Now(); }
  // For a derived clock: starts the watch again on it.
  void StartNow() { fStart = Tick(); }

 private:
  int32_t fStart = 0;
  int32_t fElapsed = 0;
  TXString fLabel;
  TXString fPrefix;
};

}  // namespace Shelving
