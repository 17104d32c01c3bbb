/*
 * Queries one layer of a service for the features meeting a rectangle and draws them in a group.
 * CreateFeatures runs the whole path: BuildQuery makes the request, ReadFeatures flattens the JSON
 * answer into two coordinate lists with indices into them, the caller's transform converts both
 * lists in one call, and the objects are built from the indices. The transform must therefore keep
 * the number and order of the coordinates. It has to be set before CreateFeatures, since without
 * it no object is made.
 */
#include "ESRI/FeatureTask.h"

#include <json/json.h>

#include <algorithm>
#include <stdexcept>

#include "ModuleLink.h"
#include "ESRI/ExportWebMapTask.h"
#include "ESRI/JsonAnswer.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/tools/CGenericLogger.h"

namespace ESRI::Data {

namespace {

enum EGeometryKind { kNone, kPoint, kPolyline, kPolygon, kMultipoint };

// The kind is stated once for the whole answer, not per feature. The object test comes first
// because looking up a name in a JSON value of another type is an error; a missing or unknown kind
// gives kNone, on which ReadFeatures gives up.
EGeometryKind KindOf(const Json::Value& answer) {
  if (!answer.isObject() || !answer["geometryType"].isString()) return kNone;
  const TXString kind(answer["geometryType"].asString());
  if (kind.EqualNoCase(TXString("esriGeometryPoint"))) return kPoint;
  if (kind.EqualNoCase(TXString("esriGeometryPolyline"))) return kPolyline;
  if (kind.EqualNoCase(TXString("esriGeometryPolygon"))) return kPolygon;
  if (kind.EqualNoCase(TXString("esriGeometryMultipoint"))) return kMultipoint;
  return kNone;
}

}  // namespace

CFeatureTask::CFeatureTask(CWebContext* context) : fContext(context), fRequest(new CCurlRequest(context)) {}

CFeatureTask::~CFeatureTask() = default;

// The corners are x, y pairs and may be any two opposite ones: (5,1) and (2,9) give xmin 2, ymin
// 1, xmax 5, ymax 9.
void CFeatureTask::BuildQuery(const SServiceRef& service, const double corner1[2], const double corner2[2],
                              int layerId, TXString& address, TParams& params) {
  address = service.GetURL() + TXString("/" + std::to_string(layerId) + "/query");
  Json::Value envelope(Json::objectValue);
  envelope["xmin"] = std::min(corner1[0], corner2[0]);
  envelope["ymin"] = std::min(corner1[1], corner2[1]);
  envelope["xmax"] = std::max(corner1[0], corner2[0]);
  envelope["ymax"] = std::max(corner1[1], corner2[1]);
  // Both numbers name web mercator: 102100 is Esri's own, 3857 the EPSG one.
  envelope["spatialReference"]["wkid"] = 102100;
  envelope["spatialReference"]["latestWkid"] = 3857;
  params.clear();
  params[TXString("f")] = TXString("json");
  params[TXString("returnGeometry")] = TXString("true");
  params[TXString("spatialRel")] = TXString("esriSpatialRelIntersects");
  params[TXString("geometry")] = ToCompactJson(envelope);
  params[TXString("inSR")] = TXString("3857");
  params[TXString("outFields")] = TXString("*");
  // Fixes the coordinate system of the answer, and so what fTransform receives; changing it means
  // changing the transform as well.
  params[TXString("outSR")] = TXString("3857");
}

// Adds to out without emptying it. True means that the geometry kind was recognised, even if no
// feature could be read.
bool CFeatureTask::ReadFeatures(const std::string& text, SFeatureGeometry& out, YDFC::Tools::CGenericLogger* logger) {
  Json::Value answer;
  if (!ParseJSONAnswer(text, answer)) return false;
  const EGeometryKind kind = KindOf(answer);
  if (kind == kNone) return false;
  // Stores one coordinate pair and returns its index: with four points already held, the new one
  // gets index 4.
  auto append = [&](const Json::Value& pair) {
    out.xs.push_back(pair[0].asDouble());
    out.ys.push_back(pair[1].asDouble());
    return out.xs.size() - 1;
  };
  for (const Json::Value& feature : answer["features"]) {
    // The try block stands inside the loop so that one malformed feature is logged and the next
    // ones are still read; coordinates stored before the failure stay in out.
    try {
      const Json::Value& g = feature["geometry"];
      if (kind == kPoint) {
        out.xs.push_back(g["x"].asDouble());
        out.ys.push_back(g["y"].asDouble());
        out.points.push_back(out.xs.size() - 1);
      } else if (kind == kMultipoint) {
        if (g.isMember("points"))
          for (const Json::Value& pair : g["points"]) out.points.push_back(append(pair));
      } else {
        // Whether a part is closed follows from the member found, not from the stated kind: rings
        // are closed, paths open. Paths win if both are present, and a feature with neither is
        // skipped.
        const bool rings = !g.isMember("paths") && g.isMember("rings");
        if (!g.isMember("paths") && !rings) continue;
        for (const Json::Value& line : g[rings ? "rings" : "paths"]) {
          SFeatureGeometry::SPart part;
          part.closed = rings;
          for (const Json::Value& pair : line) part.indices.push_back(append(pair));
          out.parts.push_back(std::move(part));
        }
      }
    } catch (const std::exception& e) {
      if (logger) logger->LogException(e);
    }
  }
  return true;
}

KDObjectHandle CFeatureTask::CreateFeatures(const SServiceRef& service, const double corner1[2],
                                            const double corner2[2], int layerId) {
  TXString address;
  TParams params;
  BuildQuery(service, corner1, corner2, layerId, address, params);
  DebugMessage(5, "ArcGIS: CreateFeatures ArcGIS/%s; serviceName=%s, layerId=%d, ulr=%s",
               service.GetTypeName().GetStdString().c_str(), service.GetName().GetStdString().c_str(), layerId,
               address.GetStdString().c_str());
  CCurlRequest request(fContext);
  std::string text;
  if (!request.Execute(address, params, nullptr, text).ok) return nullptr;
  std::shared_ptr<YDFC::Tools::CGenericLogger> logger = fContext ? fContext->GetLogger() : nullptr;
  SFeatureGeometry g;
  if (!ReadFeatures(text, g, logger.get())) return nullptr;
  // The indices pair xs[i] with ys[i], so lists of unequal length cannot be drawn.
  if (g.xs.empty() || g.xs.size() != g.ys.size()) return nullptr;
  KDObjectHandle groupHandle = nullptr;
  std::unique_ptr<YDFC::YDObjects::YDGroupObj> group;
  // The group is made with the first object, so an answer that yields none leaves no empty group
  // in the drawing and the result stays null.
  auto add = [&](KDObjectHandle object) {
    if (!group) {
      group = std::make_unique<YDFC::YDObjects::YDGroupObj>();
      groupHandle = group->GetHandle();
    }
    group->AddObject(object);
  };
  // An exception stops the drawing but not the result: objects added before it stay in the group,
  // whose handle is still returned.
  try {
    if (!fTransform) throw std::bad_function_call();
    fTransform(g.xs, g.ys);
    if (g.xs.size() != g.ys.size()) throw std::length_error("the transform changed the number of coordinates");
    for (size_t i : g.points) {
      YDFC::YDObjects::YDLocus2DObj locus(YDFC::Math::YDPoint2D(g.xs[i], g.ys[i]));
      add(locus.GetHandle());
    }
    for (const SFeatureGeometry::SPart& part : g.parts) {
      std::unique_ptr<YDFC::YDObjects::YDPolygon2DObj> polygon;
      size_t count = 0;
      // Ends the current object and resets the count, so the next vertex starts a new one. A path
      // of 25000 vertices becomes objects of 10001, 10001 and 4998.
      auto finish = [&] {
        polygon->SetClosed(part.closed);
        add(polygon->GetHandle());
        polygon.reset();
        count = 0;
      };
      for (size_t i : part.indices) {
        if (!polygon) polygon = std::make_unique<YDFC::YDObjects::YDPolygon2DObj>();
        polygon->AddCornerVertex(g.xs[i], g.ys[i]);
        if (++count == kMaxVertices) finish();
      }
      // When the last vertex just filled an object, polygon is already null here and no empty one
      // is added.
      if (polygon && count > 0) finish();
    }
  } catch (const std::exception& e) {
    if (logger) logger->LogException(e);
  }
  return groupHandle;
}

}  // namespace ESRI::Data
