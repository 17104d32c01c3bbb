/*
 * Writes host and SDK values as text to a stream and compares pairs of them. Everything hangs on
 * the overloaded Dump, which picks a format by argument type and builds on the small point and row
 * writers below, or on another Dump overload. Each overload returns the stream, so a dump can sit
 * inside a longer output chain. Some overloads finish with std::endl, and an overload that reuses
 * one of those inherits its line breaks. The comparisons at the end keep no state; depending on
 * the type they are exact, tolerant, blind to case or blind to direction.
 */
#include "ValueDumps.h"

#include <cmath>

#include "Geometry.h"

namespace Shelving {

using YDFC::Math::YDPoint2D;

namespace {
std::ostream& Point2(std::ostream& out, double x, double y) { return out << "(" << x << ", " << y << ")"; }
std::ostream& Point3(std::ostream& out, double x, double y, double z) {
  return out << "(" << x << ", " << y << ", " << z << ")";
}
// Writes the first three numbers of a row, separated by spaces and each passed through ZeroIfTiny,
// so that rounding residue such as 3e-17 in a turned matrix reads as 0.
std::ostream& Row(std::ostream& out, const char* name, const double* row) {
  out << name << "(";
  for (int i = 0; i < 3; ++i) out << (i ? " " : "") << ZeroIfTiny(row[i]);
  return out << ")";
}
}  // namespace

std::ostream& Dump(std::ostream& out, const WorldRect& r) {
  // The vertical test is bottom > top because y grows upwards in world coordinates: left 0, top 5,
  // right 10, bottom 0 is a normal rectangle. One of no width or height is still printed with its
  // own numbers.
  if (r.right < r.left || r.bottom > r.top) return out << "(0, 0, 0, 0)" << std::endl;
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")" << std::endl;
}

std::ostream& Dump(std::ostream& out, const ShortRect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")" << std::endl;
}

std::ostream& Dump(std::ostream& out, const WorldPt3& p) { return Point3(out, p.x, p.y, p.z) << std::endl; }
std::ostream& Dump(std::ostream& out, const WorldPt& p) { return Point2(out, p.x, p.y) << std::endl; }
std::ostream& Dump(std::ostream& out, const ShortPoint& p) { return out << "(" << p.h << ", " << p.v << ")" << std::endl; }
std::ostream& Dump(std::ostream& out, const TXString& text) { return out << text.GetStdString() << std::endl; }

std::ostream& Dump(std::ostream& out, const YDFC::Math::YDPolygon3D& polygon) {
  out << "(" << "Vertex Count: " << polygon.GetVertexCount();
  for (size_t i = 0; i < polygon.GetVertexCount(); ++i) {
    const YDPoint3D& p = polygon.GetVertexAt(i);
    // Point3 returns the stream, so the std::endl falls after each vertex and a polygon of two
    // vertices takes three lines, the last holding just the closing parenthesis.
    Point3(out << ", Vertex " << i, p.x, p.y, p.z) << std::endl;
  }
  return out << ")" << std::endl;
}

std::ostream& Dump(std::ostream& out, const YDPoint3D& p) { return Point3(out, p.x, p.y, p.z) << std::endl; }

std::ostream& Dump(std::ostream& out, const TXStringArray& texts) {
  std::string joined = "TXStringArray(";
  for (size_t i = 0; i < texts.GetSize(); ++i) joined += (i ? ", " : "") + texts.GetAt(i).GetStdString();
  return out << joined << ")" << std::endl;
}

std::ostream& Dump(std::ostream& out, int32_t value) { return out << value << std::endl; }

std::ostream& Dump(std::ostream& out, const TransformMatrix& m) {
  out << "TransformMatrix: ";
  Row(out, "u", m.mat[0]) << ", ";
  Row(out, "v", m.mat[1]) << ", ";
  Row(out, "w", m.mat[2]) << ", ";
  return Row(out, "offset", m.mat[3]);
}

std::ostream& Dump(std::ostream& out, const YDTransformMatrix& m) {
  // The nested dump adds its own label, so the text starts with "YDTransformMatrix:
  // TransformMatrix: ".
  return Dump(out << "YDTransformMatrix: ", *m.GetHostMatrix());
}

std::ostream& Dump(std::ostream& out, const YDPolygon2D& polygon) {
  out << "(" << "Vertex Count: " << polygon.GetVertexCount();
  for (size_t i = 0; i < polygon.GetVertexCount(); ++i) {
    const YDPoint2D& p = polygon.GetVertexAt(i);
    Point2(out << ", Vertex " << i, p.x, p.y);
  }
  return out << ")";
}

std::ostream& Dump(std::ostream& out, const std::pair<double, double>& pair) {
  return Point2(out, pair.first, pair.second);
}

std::ostream& Dump(std::ostream& out, const YDLine2D& line) {
  out << "(";
  Point2(out, line.GetStart().x, line.GetStart().y) << ", ";
  return Point2(out, line.GetEnd().x, line.GetEnd().y) << ")";
}

std::ostream& Dump(std::ostream& out, const YDFC::Math::YDLine3D& line) {
  out << "(";
  // The 3D point dump ends its line, so the text breaks after each end point; the closing
  // parenthesis itself is followed by no line end.
  Dump(out, line.GetStart()) << ", ";
  return Dump(out, line.GetEnd()) << ")";
}

std::ostream& Dump(std::ostream& out, const YDRectangle2D& r) {
  out << "(";
  Point2(out, r.GetTopLeft().x, r.GetTopLeft().y) << ", ";
  return Point2(out, r.GetBottomRight().x, r.GetBottomRight().y) << ")";
}

std::ostream& Dump(std::ostream& out, const YDFC::Math::YDArc2D& arc) {
  return out << "((" << arc.GetCenter().x << ", " << arc.GetCenter().y << "), " << arc.GetRadius() << ", "
             << arc.GetStartAngle() << ", " << arc.GetSweepAngle() << ")";
}

std::ostream& Dump(std::ostream& out, const RGBColor& color) {
  // The conversion to unsigned makes a channel print as a number even where its type is a
  // character type.
  return out << "(red: " << unsigned(color.red) << ", green: " << unsigned(color.green)
             << ", blue: " << unsigned(color.blue) << ")";
}

bool SameRectangle(const YDRectangle2D& a, const YDRectangle2D& b) {
  return a.GetTopLeft() == b.GetTopLeft() && a.GetBottomRight() == b.GetBottomRight();
}

bool SameHostMatrix(const TransformMatrix& a, const TransformMatrix& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (!RJCompare::Equal(a.mat[r][c], b.mat[r][c], 1e-13)) return false;
  return true;
}

bool SameColor(const RGBColor& a, const RGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool SameTextArray(const TXStringArray& a, const TXStringArray& b) {
  // Comparing the sizes first also keeps b.GetAt(i) within range in the loop.
  if (a.GetSize() != b.GetSize()) return false;
  for (size_t i = 0; i < a.GetSize(); ++i)
    if (!a.GetAt(i).EqualNoCase(b.GetAt(i))) return false;
  return true;
}

bool SameSegment(const YDLine2D& a, const YDLine2D& b) {
  return (a.GetStart() == b.GetStart() && a.GetEnd() == b.GetEnd()) ||
         (a.GetStart() == b.GetEnd() && a.GetEnd() == b.GetStart());
}

bool DifferentSegment(const YDLine2D& a, const YDLine2D& b) { return !SameSegment(a, b); }

// The limit itself counts as tiny: 1e-6 gives 0 and 2e-6 is kept. Negative zero also comes out as
// plain 0, and a NaN passes through because the comparison is false for it.
double ZeroIfTiny(double x) { return std::fabs(x) <= 1e-6 ? 0 : x; }

}  // namespace Shelving
