// Where the outline engine puts a glyph's contours: the object creator makes
// each contour a polyline inside one new group; the in-memory sink keeps the
// contours as polygons and reports each outer contour with its holes to a
// caller's listener. Both decide per character which contours are holes and
// attach each hole to the outer contour that most closely encloses it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "HostTypes.h"
#include "IFontoutlineConv.h"
#include "YDTypes.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Fontoutline {

using Yardlow::Math::IFontoutlineConvListener;

class IResultPoly {
 public:
  virtual ~IResultPoly() = default;
  virtual void GetBounds(WorldRect& out) = 0;
  virtual void AddVertex(const WorldPt& pt, int type, double radius) = 0;
  virtual int GetVertex(int index, WorldPt& pt, int& type) = 0;
  virtual void SetClosed(bool closed) = 0;
  virtual bool IsPointInside(const WorldPt& pt) = 0;
  virtual IResultPoly* Next() = 0;
  virtual IResultPoly* Prev() = 0;
  virtual void AddHole(IResultPoly* hole) = 0;
  virtual bool IsClockwise() = 0;
};

class IResultListener {
 public:
  virtual ~IResultListener() = default;
  virtual bool HasResults() = 0;
  virtual void BeginGlyph() = 0;
  virtual IResultPoly* NewPoly() = 0;
  virtual void AddPoly(IResultPoly* poly, const ColorRecord* colours, const int* fill) = 0;
  virtual void EndGlyph() = 0;
};

// Whether A contains B, each side compared with the relative tolerance;
// false when either is empty.
bool RectContains(const WorldRect& a, const WorldRect& b);
bool NearlyEqual(double a, double b);

// The two runs of one character: its clockwise and its counter-clockwise
// contours, each from its first to its last (iterated with Next).
struct Runs {
  IResultPoly* cwFirst = nullptr;
  IResultPoly* cwLast = nullptr;
  IResultPoly* ccwFirst = nullptr;
  IResultPoly* ccwLast = nullptr;
  void Clear() { *this = Runs{}; }
};

// Hole assignment between the runs; objectTest picks the object creator's
// outer test, otherwise the in-memory one.
void AssignHoles(Runs& runs, bool objectTest);

class CObjectCreatorResultListener;

class CObjectResultPoly : public IResultPoly {
 public:
  CObjectResultPoly(KDObjectHandle h, CObjectCreatorResultListener* owner) : fHandle(h), fOwner(owner) {}
  void GetBounds(WorldRect& out) override;
  void AddVertex(const WorldPt& pt, int type, double radius) override;
  int GetVertex(int index, WorldPt& pt, int& type) override;
  void SetClosed(bool closed) override;
  bool IsPointInside(const WorldPt& pt) override;
  IResultPoly* Next() override;
  IResultPoly* Prev() override;
  void AddHole(IResultPoly* hole) override;
  bool IsClockwise() override;

  KDObjectHandle Handle() const { return fHandle; }
  void Forget() { fHandle = nullptr; }

 private:
  KDObjectHandle fHandle;
  CObjectCreatorResultListener* fOwner;
};

class CObjectCreatorResultListener : public IResultListener {
 public:
  explicit CObjectCreatorResultListener(KDObjectHandle group) : fGroup(group) {}
  ~CObjectCreatorResultListener() override;
  bool HasResults() override;
  void BeginGlyph() override { fRuns.Clear(); }
  IResultPoly* NewPoly() override;
  void AddPoly(IResultPoly* poly, const ColorRecord* colours, const int* fill) override;
  void EndGlyph() override { AssignHoles(fRuns, true); }

  KDObjectHandle Group() const { return fGroup; }
  // The wrapper of a handle, made on first use; null for a null handle.
  CObjectResultPoly* WrapperOf(KDObjectHandle h);

 private:
  KDObjectHandle fGroup;
  std::map<KDObjectHandle, CObjectResultPoly*> fWrappers;
  std::vector<CObjectResultPoly*> fDiscarded;  // contours deleted for too few vertices
  Runs fRuns;
};

// Property 652 of a polyline: whether it runs clockwise; false in `usable`
// when the host does not answer it.
bool ReadClockwise(KDObjectHandle h, bool& usable);

class CListenerResultPoly : public IResultPoly {
 public:
  ~CListenerResultPoly() override;
  void GetBounds(WorldRect& out) override;
  void AddVertex(const WorldPt& pt, int type, double radius) override;
  int GetVertex(int index, WorldPt& pt, int& type) override;
  void SetClosed(bool closed) override { fPolygon.SetClosed(closed); }
  bool IsPointInside(const WorldPt& pt) override { return fPolygon.IsPointInside(pt.x, pt.y, 1e-7); }
  IResultPoly* Next() override { return fFront; }
  IResultPoly* Prev() override { return fBack; }
  void AddHole(IResultPoly* hole) override;
  bool IsClockwise() override { return fPolygon.IsClockwise(); }

  // Takes this contour out of its list, joining its neighbours.
  void Unlink();
  // Puts this contour directly in front of (toward the front of) `at`.
  void LinkInFrontOf(CListenerResultPoly* at);
  void Report(IFontoutlineConvListener& listener) const;

  YDFC::Math::YDPolygon2D fPolygon;
  CListenerResultPoly* fFront = nullptr;  // toward the front
  CListenerResultPoly* fBack = nullptr;   // toward the back
  CListenerResultPoly* fHoles = nullptr;  // front of the hole list
};

class CListenerResultListener : public IResultListener {
 public:
  ~CListenerResultListener() override;
  bool HasResults() override { return fHead.fFront != nullptr; }
  void BeginGlyph() override { fRuns.Clear(); }
  IResultPoly* NewPoly() override { return new CListenerResultPoly; }
  void AddPoly(IResultPoly* poly, const ColorRecord* colours, const int* fill) override;
  void EndGlyph() override { AssignHoles(fRuns, false); }
  void ReportTo(IFontoutlineConvListener& listener);

 private:
  CListenerResultPoly fHead;  // its front pointer is the front of the top-level list
  Runs fRuns;
};

}  // namespace Fontoutline
