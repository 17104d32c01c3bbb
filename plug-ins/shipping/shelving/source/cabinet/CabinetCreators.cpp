/*
 * Turns drawn outlines into cabinet objects. OutlineGeometryOf splits a drawing into an outline
 * starting at (0, 0) and a matrix that holds its place, and MakeCreator picks from the outline's
 * shape the creator that reads it as a plan, a front view or a side view. BuildInto then runs the
 * shared sequence, in which the subclass supplies the dimensions and the placement.
 * ConvertToCabinets drives this for a selection and deletes a source only after its cabinet has
 * been built.
 */
#include "CabinetCreators.h"

#include <cmath>

#include "CabinetShapeHelper.h"
#include "FurnitureSubModels.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectTransform.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Shelving {
namespace CabinetCreator {

namespace {
constexpr int16_t kRectangleObjectType = 3;
constexpr int16_t kPolygonObjectType = 5;
constexpr int16_t kExtrudeObjectType = 24;

RJTransformMatrix MatrixAt(double x, double y) {
  RJTransformMatrix m;
  m.SetOffset(x, y, 0);
  return m;
}
}  // namespace

// A rectangle drawn from (100, 50) to (700, 350) gives an outline from (0, 0) to (600, 300) and a
// matrix with the offset (100, 50). A null object gets type 0, matches no branch and ends as an
// empty outline.
CabinetShapeGeometry OutlineGeometryOf(KDObjectHandle object) {
  YDPolygon2D outline;
  double height = 0;
  const int16_t type = object ? gSDK->GetObjectType(object) : 0;
  if (type == kExtrudeObjectType) {
    YDFC::YDObjects::YDExtrudeObj extrude(object);
    if (KDObjectHandle profile = extrude.GetProfileHandle()) YDFC::YDObjects::YDPolygon2DObj(profile).GetPolygon(outline);
    height = extrude.GetHeight();
  } else if (type == kPolygonObjectType || type == kRectangleObjectType) {
    YDFC::YDObjects::YDPolygon2DObj(object).GetPolygon(outline);
  }
  // The search for the minimum starts from vertex 0, so an empty outline has to leave here.
  if (outline.GetVertexCount() == 0) return CabinetShapeGeometry(outline, RJTransformMatrix(), height);
  double minX = outline.GetVertexAt(0).x, minY = outline.GetVertexAt(0).y;
  for (size_t i = 1; i < outline.GetVertexCount(); ++i) {
    minX = std::min(minX, outline.GetVertexAt(i).x);
    minY = std::min(minY, outline.GetVertexAt(i).y);
  }
  for (size_t i = 0; i < outline.GetVertexCount(); ++i) {
    outline.GetVertexAt(i).x -= minX;
    outline.GetVertexAt(i).y -= minY;
  }
  // The vertices were moved through references, so the bounds are recomputed before the outline is
  // handed on.
  outline.RecalcBounds();
  return CabinetShapeGeometry(outline, MatrixAt(minX, minY), height);
}

bool IsUsableCabinetPlan(KDObjectHandle object) {
  if (!object) return false;
  const CabinetShapeHelper helper(OutlineGeometryOf(object).GetPath());
  if (helper.IsUsableRectangular()) return true;
  // An extrusion qualifies just as a rectangle, since its profile is a plan with a height of its
  // own and not a view of the front or side.
  return helper.IsUsableNonRectangular() && gSDK->GetObjectType(object) != kExtrudeObjectType;
}

bool AnyUsableCabinetPlan(const std::vector<KDObjectHandle>& objects) {
  for (KDObjectHandle object : objects)
    if (IsUsableCabinetPlan(object)) return true;
  return false;
}

std::unique_ptr<PrivateCabinetCreator> MakeCreator(bool rightAngle, KDObjectHandle object) {
  CabinetShapeGeometry geometry = OutlineGeometryOf(object);
  const CabinetShapeHelper helper(geometry.GetPath());
  // An object without an outline that encloses anything is left as it is
  // rather than replaced by a cabinet of no width or height.
  if (!geometry.GetPath().HasThreeDistinctVertices(1e-6)) return nullptr;
  if (helper.IsUsableRectangular()) {
    // Straightened: the lowest corner becomes the cabinet's origin and the
    // edge from it to the right corner its x axis. The turn is made about
    // that corner, so the cabinet covers the drawn rectangle.
    const double angle = helper.RotationAngle();
    const YDPoint2D pivot = helper.FirstVertexWhere([&](const YDPoint2D& v) { return helper.OnBottom(v); });
    // The shift has to come before the turn, so that the turn happens about the pivot. For a 600
    // by 300 rectangle turned by 30 degrees the lowest corner lies at (150, 0) in the outline;
    // with an offset of (100, 50) the cabinet's origin becomes (250, 50).
    RJTransformMatrix m = geometry.GetMatrix();
    m.TranslateLocal(pivot.x, pivot.y, 0);
    m.RotateLocalZ(angle);
    YDPolygon2D straight = helper.StraightenedOutline();
    // The matrix now carries the pivot's position, so it is taken out of the outline; otherwise it
    // would count twice.
    for (size_t i = 0; i < straight.GetVertexCount(); ++i) {
      straight.GetVertexAt(i).x -= pivot.x;
      straight.GetVertexAt(i).y -= pivot.y;
    }
    straight.RecalcBounds();
    return std::make_unique<RectangularCabinetCreator>(CabinetShapeGeometry(straight, m, geometry.GetHeight()));
  }
  // The view choice matters from here on; a rectangle has already been taken as a plan whatever
  // rightAngle says. Both of these creators store a Path2DGeometry, so the height read from the
  // object is not passed on.
  if (rightAngle) return std::make_unique<RightAngularCabinetCreator>(geometry);
  return std::make_unique<FrontAngularCabinetCreator>(geometry);
}

// The order matters: the model needs its object before the shape is applied, and PlaceObject comes
// last because the side view's placement reads the width from the finished model. The model is
// given pointers to fRegistry and fClassModel, which are declared before it and so are destroyed
// after it.
void PrivateCabinetCreator::BuildInto(KDObjectHandle object) {
  fObject = CabinetPluginObject(object);
  fModel.InitialiseFor(fObject, &fRegistry, &fClassModel);
  ApplyShape(fModel);
  fModel.SaveToObject(fObject);
  PlaceObject();
}

void RectangularCabinetCreator::ApplyShape(FurnitureModel& model) {
  const YDRectangle2D box = fGeometry.GetPath().GetBoundingBox();
  model.SetWidth(box.GetWidth());
  model.SetDepth(box.GetHeight());
  // A flat outline reports height 0, in which case the model keeps the height it was initialised
  // with.
  if (std::fabs(fGeometry.GetHeight()) > 1e-13) model.SetHeight(fGeometry.GetHeight());
}

void RectangularCabinetCreator::PlaceObject() { RJObjectWithMatrix(fObject.GetObjectHandle()).SetMatrix(fGeometry.GetMatrix()); }

namespace {
// The view's dimensions into the model's; the box's extents answered.
void ApplyView(const YDPolygon2D& outline, bool side, FurnitureModel& model, double& across, double& up) {
  const CabinetShapeHelper helper(outline);
  // The dimensions are computed in a temporary model and copied over field by field. A model
  // without view-dependent dimensions skips this, but the extents are still answered.
  if (ViewDependentDimensionsModel* view = model.GetViewDependentDimensionsModel()) {
    ViewDependentDimensionsModel computed;
    if (side)
      helper.ComputeSideDimensions(computed);
    else
      helper.ComputeFrontDimensions(computed);
    view->SetMode(computed.GetMode());
    view->SetLX(computed.GetLX());
    view->SetLY(computed.GetLY());
    view->SetRX(computed.GetRX());
    view->SetRY(computed.GetRY());
  }
  across = helper.Width();
  up = helper.Depth();
}
}  // namespace

// The outline's vertical extent is the cabinet's height here; the depth can't be read from a front
// view and stays as the model has it.
void FrontAngularCabinetCreator::ApplyShape(FurnitureModel& model) {
  double width = 0, height = 0;
  ApplyView(fGeometry.GetPath(), false, model, width, height);
  model.SetWidth(width);
  model.SetHeight(height);
}

void FrontAngularCabinetCreator::PlaceObject() {
  RJTransformMatrix m = fGeometry.GetMatrix();
  // Stands the cabinet's height along the drawing's y axis, so that its front view lies over the
  // outline.
  m.RotateLocalX(-90);
  RJObjectWithMatrix(fObject.GetObjectHandle()).SetMatrix(m);
}

void RightAngularCabinetCreator::ApplyShape(FurnitureModel& model) {
  double depth = 0, height = 0;
  ApplyView(fGeometry.GetPath(), true, model, depth, height);
  model.SetDepth(depth);
  model.SetHeight(height);
}

void RightAngularCabinetCreator::PlaceObject() {
  RJTransformMatrix m = fGeometry.GetMatrix();
  // With counter-clockwise angles positive, the two turns point the cabinet's depth along the
  // drawn x, its height along the drawn y and its width up out of the plan. The shift by the width
  // then brings the right side, at x = width, down onto the plan.
  m.RotateLocalZ(-90);
  m.RotateLocalY(-90);
  m.TranslateLocal(-fModel.GetWidth(), 0, 0);
  RJObjectWithMatrix(fObject.GetObjectHandle()).SetMatrix(m);
}

std::vector<KDObjectHandle> ConvertToCabinets(bool rightAngle, const std::vector<KDObjectHandle>& selection) {
  std::vector<KDObjectHandle> made;
  const TXString name(CabinetUniversalName::Name());
  for (KDObjectHandle source : selection) {
    // The creator copies the outline, so it no longer depends on the source when that is deleted
    // below. A source that gives no creator or no cabinet is skipped and stays in the drawing, so
    // the result can be shorter than the selection.
    std::unique_ptr<PrivateCabinetCreator> creator = MakeCreator(rightAngle, source);
    if (!creator) continue;
    gSDK->GetParametricTypeFormat(name, false);
    // Created with a default matrix; BuildInto sets the real placement.
    KDObjectHandle cabinet = gSDK->CreateSymbolInstance(name, TransformMatrix());
    if (!cabinet) continue;
    YDFC::YDObjects::YDObject(cabinet).AddToContainer(gSDK->GetActiveLayer());
    creator->BuildInto(cabinet);
    YDFC::YDObjects::YDObject::ResetObject(cabinet);
    gSDK->RecordNewObjectForUndo(cabinet);
    // The source has to be recorded while it still exists, hence before DeleteObject.
    gSDK->RecordObjectBeforeDelete(source);
    gSDK->DeleteObject(source, true);
    made.push_back(cabinet);
  }
  return made;
}

}  // namespace CabinetCreator
}  // namespace Shelving
