// The boolean polygon engine: polygons are added to group A or group B in
// drawing units, taken onto the engine's integer grid (dgrid times grid
// units per drawing unit, rounded), and an operation combines the groups
// with the even-odd rule. Each result is one ring: holes come back linked
// into their outer ring by a zero-width bridge. Result points are the
// engine's integer coordinates; divide by the grid and by the dgrid to get
// drawing units back.
//
// Vertices closer than the snapping margin (drawing units) to the vertex
// before them are merged into it, on the way in and on the way out.
// Smoothing works on group A alone and drops vertices closer than
// grid x smoothing aberration x dgrid units to their neighbours or to the
// line through them.
//
// Errors go through the error hook of the engine that is current (the one
// process-wide engine pointer, else the engine itself); the hook throws
// Bool_Engine_Error. Set the current engine before each operation; engines
// are therefore not for use on two threads at once.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class Bool_Engine_Error : public std::runtime_error {
 public:
  explicit Bool_Engine_Error(const std::string& what) : std::runtime_error(what) {}
};

class Bool_Engine {
 public:
  enum class Group { A, B };
  enum class Operation { Or, And, ExclusiveOr, ASubtractB, BSubtractA, Smoothen };
  struct Point {
    int64_t x = 0, y = 0;
  };
  using Polygon = std::vector<Point>;

  Bool_Engine();
  virtual ~Bool_Engine();
  Bool_Engine(const Bool_Engine&) = delete;
  Bool_Engine& operator=(const Bool_Engine&) = delete;

  // The process-wide engine the internals report through. An engine that
  // is deleted while current leaves none current.
  static void SetCurrent(Bool_Engine* engine);
  static Bool_Engine* Current();

  // ---- settings (defaults in brackets) ----
  void SetMarge(double marge);  // [0.001]
  double GetMarge() const { return fMarge; }
  void SetGrid(int64_t grid);  // [10000]
  int64_t GetGrid() const { return fGrid; }
  void SetDGrid(double dgrid);  // [1000]
  double GetDGrid() const { return fDGrid; }
  void SetCorrectionAberration(double aberration);  // [1]
  double GetCorrectionAberration() const { return fCorrectionAberration; }
  void SetCorrectionFactor(double factor);  // [500]
  double GetCorrectionFactor() const { return fCorrectionFactor; }
  void SetSmoothingAberration(double aberration);  // [1]
  double GetSmoothingAberration() const { return fSmoothingAberration; }
  void SetMaxLineMerge(double length);  // [1000]
  double GetMaxLineMerge() const { return fMaxLineMerge; }
  void SetRoundFactor(double factor);  // [1.5]
  double GetRoundFactor() const { return fRoundFactor; }

  // ---- input: one polygon at a time into a group ----
  void BeginPolygon(Group group);
  void AddPoint(double x, double y);
  void EndPolygon();
  // Forgets the groups and the results.
  void Clear();

  // Runs the operation on the groups; the results replace earlier ones and
  // the groups are emptied. Errors arrive as Bool_Engine_Error.
  void Run(Operation op);
  const std::vector<Polygon>& Results() const { return fResults; }

  // The error hook: throws Bool_Engine_Error with the text.
  virtual void Error(const std::string& text);

 private:
  void Report(const std::string& text);
  int64_t Snap(double v);
  int64_t MargeUnits() const;

  double fMarge = 0.001;
  int64_t fGrid = 10000;
  double fDGrid = 1000;
  double fCorrectionAberration = 1;
  double fCorrectionFactor = 500;
  double fSmoothingAberration = 1;
  double fMaxLineMerge = 1000;
  double fRoundFactor = 1.5;

  std::vector<Polygon> fGroupA, fGroupB;
  Polygon* fAdding = nullptr;
  std::vector<Polygon> fResults;
};
