// The pieces of the snapping walk, for the routines and the tests.
#pragma once

#include <array>
#include <set>
#include <vector>

#include "HostTypes.h"
#include "pdfl/Pdfl.h"
#include "ydfc/math/YDPolygon2D.h"

namespace PDFLibrary {

// The page whose content is walked, as the library gives it: its crop box
// in default space (Wp by Hp points) and its default matrix.
struct SnapPage {
  SnapPage(const pdfl::Document& doc, int32_t page);
  double Wp = 0, Hp = 0;
  double cropBox[4] = {0, 0, 0, 0};  // left, top, right, bottom in default space
  pdfl::Matrix pageMatrix;
  // The default matrix concatenated with the element's, then with the given
  // one (the library's concatenation: the element's matrix acts first).
  pdfl::Matrix Accumulated(const pdfl::Matrix& element, const pdfl::Matrix& given = pdfl::Matrix{}) const;
};

// The frame the geometry is mapped onto: W by H drawing units, x from 0 to
// W, y from -H/2 to H/2.
struct PageFrame {
  explicit PageFrame(const WorldPt& frame) : W(frame.x), H(frame.y) {}
  double W = 0, H = 0;
  // A path space point through m (see SnapPage::Accumulated) onto the frame.
  YDFC::Math::YDPoint2D Map(const SnapPage& page, const pdfl::Matrix& m, double x, double y) const;
  // The page's crop box corners mapped (left top, right bottom).
  YDFC::Math::YDPoint2D CropCorner(const SnapPage& page, bool second) const;
};

// The curves already collected during one walk (operator and the three
// control points): a curve whose three points match those of exactly one
// earlier curve adds nothing; any other curve is collected.
class CurveList {
 public:
  bool Seen(int32_t op, const YDFC::Math::YDPoint2D (&points)[3]);
  void Clear() { fCurves.clear(); }

 private:
  std::vector<std::pair<int32_t, std::array<YDFC::Math::YDPoint2D, 3>>> fCurves;
};

// The curves collected so far by the running call, compared across every
// path of the page (forms too); the call empties it when it ends. Module
// state of the calling thread's library session, without a lock.
CurveList& SnapCurves();

// No matrix is passed down the walk: the library hands out every member with
// the whole matrix it is drawn with (see CollectPageGeometry).
std::vector<YDFC::Math::YDPolygon2D> PathToPolygons(const pdfl::Path& path, const SnapPage& page,
                                                    const PageFrame& frame);
std::vector<YDFC::Math::YDPolygon2D> ClipPolygons(const std::vector<YDFC::Math::YDPolygon2D>& paths,
                                                   const std::vector<YDFC::Math::YDPolygon2D>& clips,
                                                   const YDFC::Math::YDPoint2D& corner1,
                                                   const YDFC::Math::YDPoint2D& corner2);
bool EllipseTest(const YDFC::Math::YDPolygon2D& polygon, YDFC::Math::YDPoint2D& center, YDFC::Math::YDPoint2D& axis,
                 double& major, double& minor);
KDObjectHandle PolygonsToObjects(std::vector<YDFC::Math::YDPolygon2D> polygons);
void CollectPageGeometry(KDObjectHandle parent, const std::vector<pdfl::Element>& content, const SnapPage& page,
                         const PageFrame& frame);
void ReleaseSnapProgress();

}  // namespace PDFLibrary
