// Text dumps of SDK and host values for diagnostics, and tolerant equality
// tests of such values. Each dump writes to the stream and returns it.
#pragma once

#include <ostream>
#include <utility>

#include "HostTypes.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDLine3D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/math/YDRectangle2D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Shelving {

// With a line end (and flush).
std::ostream& Dump(std::ostream& out, const WorldRect& r);  // all 0 when inverted
std::ostream& Dump(std::ostream& out, const ShortRect& r);
std::ostream& Dump(std::ostream& out, const WorldPt3& p);
std::ostream& Dump(std::ostream& out, const WorldPt& p);
std::ostream& Dump(std::ostream& out, const ShortPoint& p);
std::ostream& Dump(std::ostream& out, const TXString& text);
std::ostream& Dump(std::ostream& out, const YDFC::Math::YDPolygon3D& polygon);
std::ostream& Dump(std::ostream& out, const YDFC::Math::YDPoint3D& p);
std::ostream& Dump(std::ostream& out, const TXStringArray& texts);
std::ostream& Dump(std::ostream& out, int32_t value);
// Without a line end.
std::ostream& Dump(std::ostream& out, const TransformMatrix& m);  // |value| <= 1e-6 as 0
std::ostream& Dump(std::ostream& out, const YDFC::Math::YDTransformMatrix& m);
std::ostream& Dump(std::ostream& out, const YDFC::Math::YDPolygon2D& polygon);
std::ostream& Dump(std::ostream& out, const std::pair<double, double>& pair);
std::ostream& Dump(std::ostream& out, const YDFC::Math::YDLine2D& line);
std::ostream& Dump(std::ostream& out, const YDFC::Math::YDLine3D& line);
std::ostream& Dump(std::ostream& out, const YDFC::Math::YDRectangle2D& r);
std::ostream& Dump(std::ostream& out, const YDFC::Math::YDArc2D& arc);
std::ostream& Dump(std::ostream& out, const RGBColor& color);

bool SameRectangle(const YDFC::Math::YDRectangle2D& a, const YDFC::Math::YDRectangle2D& b);
// Every number within 1e-13.
bool SameHostMatrix(const TransformMatrix& a, const TransformMatrix& b);
bool SameColor(const RGBColor& a, const RGBColor& b);
// Same size and each pair equal ignoring case.
bool SameTextArray(const TXStringArray& a, const TXStringArray& b);
// Either way round.
bool SameSegment(const YDFC::Math::YDLine2D& a, const YDFC::Math::YDLine2D& b);
bool DifferentSegment(const YDFC::Math::YDLine2D& a, const YDFC::Math::YDLine2D& b);
double ZeroIfTiny(double x);

}  // namespace Shelving
