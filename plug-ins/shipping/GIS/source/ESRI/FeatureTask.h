// The vector features of one layer of a feature or map service brought into
// the drawing: every feature meeting a web-mercator rectangle, its
// coordinates converted by the caller's transform, as loci, polylines and
// polygons in one new group.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ISDK.h"
#include "ESRI/CurlRequest.h"
#include "ESRI/ServersList.h"
#include "ESRI/WebContext.h"

namespace ESRI::Data {

// What a query answer holds: every coordinate in reading order, the points
// that become loci and the paths and rings that become polygon objects.
struct SFeatureGeometry {
  struct SPart {
    std::vector<size_t> indices;
    bool closed = false;
  };
  std::vector<double> xs, ys;
  std::vector<size_t> points;
  std::vector<SPart> parts;
};

class CFeatureTask {
 public:
  using TTransform = std::function<void(std::vector<double>& xs, std::vector<double>& ys)>;

  explicit CFeatureTask(CWebContext* context);
  virtual ~CFeatureTask();

  void SetTransform(TTransform transform) { fTransform = std::move(transform); }
  // The new group, or null when nothing was made. The box and the answer
  // are in web mercator (EPSG 3857).
  KDObjectHandle CreateFeatures(const SServiceRef& service, const double corner1[2], const double corner2[2],
                                int layerId);

  // The query's address and parameters.
  static void BuildQuery(const SServiceRef& service, const double corner1[2], const double corner2[2], int layerId,
                         TXString& address, TParams& params);
  // False when the answer is no JSON or names no known geometry kind.
  // The most vertices one polygon object receives; a longer path or ring
  // goes on in a new object.
  static constexpr size_t kMaxVertices = 10001;
  static bool ReadFeatures(const std::string& answer, SFeatureGeometry& out, YDFC::Tools::CGenericLogger* logger);

 private:
  CWebContext* fContext;
  std::unique_ptr<CCurlRequest> fRequest;
  TTransform fTransform;
};

}  // namespace ESRI::Data
