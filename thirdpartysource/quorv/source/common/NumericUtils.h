#pragma once
// Small numeric and text helpers of the engine: an order of floating-point
// values on their bit patterns (-0 equal to +0, no floating-point compare),
// a ray-plane intersection, and the text forms in which vectors and
// matrices are written to and read from console streams.

#include <glm/glm.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <utility>

namespace Quorv {

// Float and double values; the two forms differ only in width.
template <typename T>
concept BitOrdered = std::same_as<T, float> || std::same_as<T, double>;

template <BitOrdered T>
bool BitEqual(T a, T b);
template <BitOrdered T>
bool BitLess(T a, T b);
template <BitOrdered T>
bool BitLessEqual(T a, T b);

extern template bool BitEqual<float>(float, float);
extern template bool BitLess<float>(float, float);
extern template bool BitLess<double>(double, double);
extern template bool BitLessEqual<float>(float, float);
extern template bool BitLessEqual<double>(double, double);

// Where the ray from `origin` along `direction` meets the plane through
// `point` with `normal`; false, writing nothing, when the ray runs (nearly)
// parallel to the plane. Either output may be null.
bool RayPlaneIntersection(const glm::dvec3& point, const glm::dvec3& normal, const glm::dvec3& origin,
                          const glm::dvec3& direction, glm::dvec3* hit, double* distance);

// 128 identical bytes; false when either is null.
bool MatricesEqual(const double* a, const double* b);

// The 64-bit multiply-and-mix hash (variant A) of `size` bytes from `seed`;
// the shared instance transforms are hashed with it over their 128 bytes.
uint64_t MurmurHash64A(const void* data, size_t size, uint64_t seed);

// The first lines of the engine statistics.
void EngineStatsHeader(std::string& text);

// "[" components separated by " " "]", each in the stream's current format.
std::ostream& WriteBracketed(std::ostream& out, const int32_t* values, int count);
std::ostream& WriteBracketed(std::ostream& out, const float* values, int count);
std::ostream& WriteBracketed(std::ostream& out, const double* values, int count);
// A 4x4 matrix as its four stored columns, bracketed, separated by " ".
std::ostream& WriteMatrix(std::ostream& out, const double matrix[16]);
// The components in fixed notation with precision 4, separated by " ", no
// brackets; the stream goes back to the default notation and keeps the
// precision of 4.
std::ostream& WriteFixed(std::ostream& out, const glm::dvec2& v);
std::ostream& WriteFixed(std::ostream& out, const glm::dvec3& v);
std::ostream& WriteFixed(std::ostream& out, const glm::dvec4& v);
// `count` numbers in component order.
std::istream& ReadValues(std::istream& in, double* values, int count);
std::istream& ReadPair(std::istream& in, std::pair<uint64_t, uint64_t>& pair);

// The same forms as stream operators on the module's vector and matrix
// types: bracketed for the integer 3- and 4-vectors, the float and the
// double 3-vector; a 4x4 double matrix as its four bracketed columns; the
// double 2- and 4-vectors in the fixed form. A double 3-vector is written
// bracketed by its operator (one type carries one operator); its fixed form
// is WriteFixed's.
std::ostream& operator<<(std::ostream& out, const glm::ivec3& v);
std::ostream& operator<<(std::ostream& out, const glm::ivec4& v);
std::ostream& operator<<(std::ostream& out, const glm::vec3& v);
std::ostream& operator<<(std::ostream& out, const glm::dvec3& v);
std::ostream& operator<<(std::ostream& out, const glm::dmat4& m);
std::ostream& operator<<(std::ostream& out, const glm::dvec2& v);
std::ostream& operator<<(std::ostream& out, const glm::dvec4& v);
std::istream& operator>>(std::istream& in, glm::dvec2& v);
std::istream& operator>>(std::istream& in, glm::dvec3& v);
std::istream& operator>>(std::istream& in, glm::dvec4& v);
std::istream& operator>>(std::istream& in, std::pair<uint64_t, uint64_t>& pair);

}  // namespace Quorv
