// A fitting as a placement of a document symbol: the symbol's name and the
// matrix it is placed with. It is placed as an instance of the symbol, or
// exploded into a group holding copies of the symbol's content. Beside it,
// the copies of a symbol's content, in which the host's surface objects are
// replaced by plain ones.
#pragma once

#include <cstdint>
#include <functional>

#include "Geometry.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Shelving {

// A turn about the fitting's own offset (the second of the three angles)
// and a move.
struct FittingAdjustment {
  double angle = 0;
  YDFC::Math::YDPoint3D offset{0, 0, 0};
};

class Fitting {
 public:
  Fitting(const YDTransformMatrix& matrix, const TXString& symbolName) : fMatrix(matrix), fSymbolName(symbolName) {}
  virtual ~Fitting() = default;

  RJTransformMatrix GetMatrix() const { return fMatrix; }
  TXString GetSymbolName() const { return fSymbolName; }

  // A symbol definition of that name whose content is copied when placed
  // (its object variable 127 set).
  bool SymbolExists() const;
  // An instance placed with the matrix, in the container for placed fittings;
  // null when the symbol does not exist.
  KDObjectHandle PlaceSymbol() const;
  // A group of copies of the symbol's content placed with the matrix; its
  // machining objects are announced to the custom-part services. Null when
  // the document holds no definition of that name.
  KDObjectHandle ExplodeSymbol();
  // Turns the matrix about its own offset and moves it by the adjustment,
  // keeps it and applies it to the object.
  void ApplyTo(KDObjectHandle object, const FittingAdjustment& adjustment);
  // Applies the matrix unchanged.
  void ApplyTo(KDObjectHandle object) const;

 protected:
  void SetFittingMatrix(const YDTransformMatrix& m) { fMatrix = m; }
  RJTransformMatrix& MutableMatrix() { return fMatrix; }

 private:
  RJTransformMatrix fMatrix;
  TXString fSymbolName;
};

// A new group holding a copy of every member of the definition (or group);
// members whose copy has no type are left out. Its surface objects are then
// replaced. Null without a definition.
KDObjectHandle CopyDefinitionContent(const TXString& definitionName);
KDObjectHandle CopyDefinitionContent(KDObjectHandle definitionOrGroup);
// Every surface object (type 113) of the group, at any depth, is converted
// by the host and the result put into the group; one the host cannot convert
// is deleted.
void ReplaceConvertibleObjects(KDObjectHandle group);
// Hands every member of that type, at any depth, to the handler, which is
// expected to take it out of its group; the walk then starts again at the
// group's first member. A member the handler leaves in place is not handed
// over a second time: the walk would otherwise meet it again at every start
// and never end.
void ForEachMemberOfType(KDObjectHandle group, int16_t type, const std::function<void(KDObjectHandle)>& handler);

}  // namespace Shelving
