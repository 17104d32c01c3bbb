// The host's polygon collection and polygon subtraction services. A
// collection is a list of polygon definitions (IPolygonDefinition) that the
// host fills; the subtraction takes a subject and a clip polygon, both closed
// outlines, and answers the pieces of the subject outside the clip. The same
// service offsets a curve (the curve operations of the irrigation paths).
#pragma once

#include <cstdint>

#include "HostServices.h"
#include "IYDUnknown.h"
#include "ydfc/math/IPolygonDefinition.h"

class YD_EXPORT_TYPE IPolygonCollection : public IYDUnknown {
 public:
  virtual void Clear() = 0;
  virtual uint32_t GetCount() = 0;
  // Counted: the caller releases it; null beyond the list.
  virtual IPolygonDefinition* GetPolygon(uint32_t index) = 0;
  // Appends a copy of the polygon.
  virtual void AddPolygon(IPolygonDefinition* polygon) = 0;
};

// The curves an offset answers: their count through GetCount (0 on
// success), each curve by index (counted: the caller releases it; null
// beyond the list); the list is closed before its release.
class YD_EXPORT_TYPE ICurveResultList : public IYDUnknown {
 public:
  virtual int32_t GetCount(uint32_t& count) = 0;
  virtual IPolygonDefinition* GetCurve(uint32_t index) = 0;
  virtual void Close() = 0;
};

class YD_EXPORT_TYPE IPolygonSubtraction : public IYDUnknown {
 public:
  // The host's three polygon operations, in its order: the union, the
  // intersection and the difference of the subject and the clip, into out
  // (replacing its content): 0 on success, any other value when an argument
  // is missing or the operation fails (out is then left empty). Arcs count
  // as their chords.
  virtual int32_t Unite(IPolygonDefinition* subject, IPolygonDefinition* clip, IPolygonCollection* out) = 0;
  virtual int32_t Intersect(IPolygonDefinition* subject, IPolygonDefinition* clip, IPolygonCollection* out) = 0;
  // The subject minus the clip.
  virtual int32_t Subtract(IPolygonDefinition* subject, IPolygonDefinition* clip, IPolygonCollection* out) = 0;
  // The curve moved sideways by a signed distance (positive to the left of
  // its direction), answered in a new result list (counted: the caller
  // closes and releases it) as one curve of the same openness, corners
  // mitred: 0 on success, another value for a missing argument, a curve of
  // fewer than two distinct points or a distance that is not finite (out is
  // then null). options is reserved (0). Arcs count as their chords.
  virtual int32_t Offset(IPolygonDefinition* curve, double distance, int32_t options, ICurveResultList*& out) = 0;
};

// The name the path geometry uses for the curve side of this service.
using ICurveOperations = IPolygonSubtraction;
