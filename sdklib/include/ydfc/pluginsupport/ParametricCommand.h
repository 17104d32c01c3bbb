// The steps every command that turns the selection into a parametric object
// shares: the selection rules common to all of them, the attribute hand-over
// from the first profile to the new object and the success test.
#pragma once

#include "HostTypes.h"

namespace YDFC::ExtensionSupport {

// An object a command may take: not locked, and of the active class or of a
// visible one.
bool PassesCommonSelectionRules(KDObjectHandle object);
// The source's attributes and the active class; a fill pattern, line style or
// line weight of 0 gives the document's default instead.
void HandOverAttributes(KDObjectHandle from, KDObjectHandle to);
// The object holds a surface (node type 113 or 114) among its members.
bool HasSurfaceMember(KDObjectHandle object);

}  // namespace YDFC::ExtensionSupport

namespace YDFC::ExtensionSupport {

// A parametric object of the host's path-capable kind (its format is named
// by the host's string 3 of list 8008).
bool IsPathCapableParametric(KDObjectHandle object);
// The first member of the object that is a piecewise NURBS curve, or null.
KDObjectHandle FirstCurveMember(KDObjectHandle object);
// The curve of a path-capable parametric path where the drawing shows it: a
// duplicate of its first curve member moved by the object's matrix, which the
// caller deletes; null for any other path or one without a curve.
KDObjectHandle PlacedPathCurve(KDObjectHandle path);

}  // namespace YDFC::ExtensionSupport

#include <functional>

class TRecordItem;
class TXString;

namespace YDFC::ExtensionSupport {

// The values new objects of a type receive: the fields of the type's default
// record (its format's first attached record) when it has one, else the
// format's field defaults. Read hands the current value of the named field
// to `use`; Write lets `assign` change it and stores it when it answers
// true. Both answer false for a field that cannot be read.
bool ReadFormatDefault(KDObjectHandle format, const TXString& field, const std::function<void(TRecordItem&)>& use);
bool WriteFormatDefault(KDObjectHandle format, const TXString& field,
                        const std::function<bool(TRecordItem&)>& assign);

}  // namespace YDFC::ExtensionSupport
