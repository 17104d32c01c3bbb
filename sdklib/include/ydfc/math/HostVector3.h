// Small routines on the host's plain 3D types: vectors, cubes, matrix tests,
// colour vectors, angles and byte order.
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace YDFC::Math {

void HostVector3Set(WorldPt3& v, double x, double y, double z);
void HostVector3Copy(WorldPt3& v, const WorldPt3& source);
// No guard against s = 0.
WorldPt3 HostVector3Divide(const WorldPt3& v, double s);
WorldPt3 HostVector3Abs(const WorldPt3& v);
// Every component within the module tolerance of 0.
bool HostVector3IsZero(const WorldPt3& v);
// v scaled to unit length; a zero vector is copied unchanged.
void HostVector3Normalized(const WorldPt3& v, WorldPt3& out);
// a and b normalised; false when they are (nearly) parallel, |a . b| at
// least 0.9999. Otherwise c becomes the unit vector of a x b and, unless
// keepB is set, b the unit vector of c x a, so that a, b, c are a frame.
bool BuildOrthonormalFrame(WorldPt3& a, WorldPt3& b, WorldPt3& c, bool keepB);

WorldCube HostCubeFromPoints(const WorldPt3& p, const WorldPt3& q);
void HostCubeFromPoints(const WorldPt3& p, const WorldPt3& q, WorldCube& out);
// No smallest value above its largest.
bool HostCubeIsValid(const WorldCube& cube);
// An invalid side gives the other one.
void HostCubeUnion(const WorldCube& a, WorldCube& out, const WorldCube& b);

void HostMatrixSetIdentity(TransformMatrix& m);
// All twelve numbers equal the identity's exactly.
bool HostMatrixIsIdentity(const TransformMatrix& m);
// The nine basis numbers only.
bool HostMatrixIsIdentityRotation(const TransformMatrix& m);
bool HostMatrixIsOrthonormal(const TransformMatrix& m);
// -1, 0 or 1 by the first differing number in storage order.
int HostMatrixCompare(const TransformMatrix& a, const TransformMatrix& b);
bool HostMatrixHasNaN(const TransformMatrix& m);
// A NaN basis becomes the identity, a NaN offset component 0; true when
// anything was replaced.
bool HostMatrixRepairNaN(TransformMatrix& m);

// Each component times 65535, limited to 0..65535 and truncated.
void HostVector3ToRGB16(const WorldPt3& v, uint16_t rgb[3]);
WorldPt3 RGB16ToHostVector3(const uint16_t rgb[3]);
// Equal modulo a full turn within 1e-8; false for infinite or NaN angles.
bool AnglesEqualModulo2Pi(double a, double b);

// Byte-order reversal in place, per double or per 32-bit value.
void SwapWorldPtBytes(WorldPt& p);
void SwapWorldRectBytes(WorldRect& r);
void SwapWorldPt3Bytes(WorldPt3& p);
void SwapWorldCubeBytes(WorldCube& c);
// The twelve doubles of a matrix in one pass, or as its four rows of three
// (U, V, W, O); both give the same bytes.
void SwapTransformMatrixBytes(TransformMatrix& m);
void SwapTransformMatrixBytes(double (&rows)[4][3]);
void SwapThreeLongBytes(int32_t values[3]);

}  // namespace YDFC::Math
