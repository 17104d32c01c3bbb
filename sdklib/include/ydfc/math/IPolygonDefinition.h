// The host's polygon-definition object: a vertex list with vertex kinds, arc
// radii, hidden segments and a closed flag, through which 2D and 3D polygons
// cross the boundary. The host creates a fresh one for every query of
// IID_IPolygonDefinition. Operations are listed in slot order (the
// destructor, AddRef and Release take slots 0 to 2); the slots the SDK does
// not use hold placeholders that do nothing, so that every named operation
// stays at its slot for a host or caller built to those slots.
#pragma once

#include <cstdint>

#include "HostServices.h"
#include "HostTypes.h"
#include "IYDUnknown.h"
#include "TCountedRef.h"

class YD_EXPORT_TYPE IPolygonDefinition : public IYDUnknown {
 public:
  virtual void Clear() = 0;                                                      // 3
  virtual void AddVertex3D(const WorldPt3& pt) = 0;                              // 4
  virtual void AddArcVertex(const WorldPt& pt, double radius) = 0;               // 5
  virtual void UnusedSlot6() {}                                                  // 6
  virtual void AddVertex(const WorldPt& pt, int32_t vertexType) = 0;             // 7
  virtual void UnusedSlot8() {}                                                  // 8
  virtual void UnusedSlot9() {}                                                  // 9
  virtual void UnusedSlot10() {}                                                 // 10
  virtual void UnusedSlot11() {}                                                 // 11
  virtual void UnusedSlot12() {}                                                 // 12
  virtual void UnusedSlot13() {}                                                 // 13
  virtual void UnusedSlot14() {}                                                 // 14
  virtual void UnusedSlot15() {}                                                 // 15
  virtual void GetVertexCount(uint32_t* count) = 0;                              // 16
  virtual void UnusedSlot17() {}                                                 // 17
  virtual void GetClosed(bool* closed) = 0;                                      // 18
  virtual void SetClosed(bool closed) = 0;                                       // 19
  virtual void GetVertex3D(uint32_t index, WorldPt3* pt) = 0;                    // 20
  virtual void GetVertex(uint32_t index, WorldPt* pt) = 0;                       // 21
  virtual void UnusedSlot22() {}                                                 // 22
  virtual void UnusedSlot23() {}                                                 // 23
  virtual void GetVertexType(uint32_t index, int32_t* vertexType) = 0;           // 24
  virtual void UnusedSlot25() {}                                                 // 25
  virtual void GetArcRadius(uint32_t index, double* radius) = 0;                 // 26
  virtual void UnusedSlot27() {}                                                 // 27
  virtual int32_t IsVertexHidden(uint32_t index) = 0;                            // 28
  virtual void SetVertexHidden(uint32_t index, int32_t hidden) = 0;              // 29
  virtual void UnusedSlot30() {}                                                 // 30
  virtual void UnusedSlot31() {}                                                 // 31
  virtual void UnusedSlot32() {}                                                 // 32
  virtual void UnusedSlot33() {}                                                 // 33
  virtual void UnusedSlot34() {}                                                 // 34
  // Makes another polygon-definition object a hole of this one (it holds a
  // reference to it).
  virtual void AddHole(IPolygonDefinition* hole) = 0;                            // 35
};

// The name the 2D polygon code knows the interface by.
using IPolyDef = IPolygonDefinition;
using IPolyDefRef = YDFC::TCountedRef<IPolygonDefinition>;
