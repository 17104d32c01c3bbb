/*
 * Implements the helpers as free functions that keep no state of their own. The comparisons first
 * turn each value into a signed 64-bit pattern, so one integer algorithm serves both widths. On
 * the text side the stream operators call the named writers and readers, and the vector writers
 * end in one of two shared loops, bracketed or fixed. The only thing carried from one call to the
 * next is the caller's stream, with the format settings left on it.
 */
#include "common/NumericUtils.h"

#include <cmath>
#include <cstring>
#include <ios>

namespace Quorv {

namespace {

// Widening keeps the sign, so callers test it alike for both widths: -0.0f becomes
// 0xFFFFFFFF80000000.
int64_t Pattern(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;  // sign-extended
}

int64_t Pattern(double value)
{
    int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The sign bit alone of the value's width, as the patterns hold it.
template <typename T>
constexpr int64_t SignBit()
{
    return sizeof(T) == 4 ? int64_t(INT32_MIN) : INT64_MIN;
}

template <typename T>
bool Less(T a, T b)
{
    const int64_t ia = Pattern(a), ib = Pattern(b);
    // Non-negative patterns rise with the value and a negative ib lies below them, so a signed
    // compare is enough.
    if (ia >= 0)
        return ia < ib;
    // Both negative and -0 against +0 aside, a larger magnitude is smaller.
    if ((ia | ib) == SignBit<T>())
        return false;
    // For -2.0f against -1.0f the low halves are 0xC0000000 and 0xBF800000: the first is larger
    // unsigned, hence less.
    return uint64_t(ia) > uint64_t(ib);
}

template <typename T>
bool LessEqual(T a, T b)
{
    const int64_t ia = Pattern(a), ib = Pattern(b);
    // Must precede the sign branch: +0 against -0 would otherwise test 0 <= a negative pattern and
    // answer false.
    if ((ia | ib) == SignBit<T>())
        return true;
    return ia >= 0 ? ia <= ib : uint64_t(ia) >= uint64_t(ib);
}

}  // namespace

template <BitOrdered T>
bool BitEqual(T a, T b)
{
    const int64_t ia = Pattern(a), ib = Pattern(b);
    // The OR is the lone sign bit only for two zeros of which at least one is -0. NaNs with
    // identical bits also count as equal.
    return ia == ib || (ia | ib) == SignBit<T>();
}

template <BitOrdered T>
bool BitLess(T a, T b)
{
    return Less(a, b);
}
template <BitOrdered T>
bool BitLessEqual(T a, T b)
{
    return LessEqual(a, b);
}

// The template bodies are visible only here, so another combination needs a line here and its
// extern twin in the header.
template bool BitEqual<float>(float, float);
template bool BitLess<float>(float, float);
template bool BitLess<double>(double, double);
template bool BitLessEqual<float>(float, float);
template bool BitLessEqual<double>(double, double);

bool RayPlaneIntersection(const glm::dvec3& point, const glm::dvec3& normal, const glm::dvec3& origin,
                          const glm::dvec3& direction, glm::dvec3* hit, double* distance)
{
    // Unit length makes t a true distance and keeps the parallel test independent of the
    // direction's length.
    const glm::dvec3 d = direction / glm::length(direction);
    const double denominator = glm::dot(normal, d);
    if (std::fabs(denominator) < 0.001)
        return false;
    // From (0,0,5) along (0,0,-2) to the plane z = 0 with normal (0,0,1): d is (0,0,-1), t = -5 /
    // -1 = 5. A plane behind the origin gives a negative t and still true.
    const double t = -glm::dot(origin - point, normal) / denominator;
    if (distance)
        *distance = t;
    if (hit)
        *hit = origin + d * t;
    return true;
}

bool MatricesEqual(const double* a, const double* b)
{
    // Bytewise, so +0 and -0 differ here, unlike in BitEqual.
    return a && b && std::memcmp(a, b, 16 * sizeof(double)) == 0;
}

uint64_t MurmurHash64A(const void* data, size_t size, uint64_t seed)
{
    constexpr uint64_t kMultiplier = 0xc6a4a7935bd1e995ull;
    constexpr int kShift = 47;
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t hash = seed ^ (static_cast<uint64_t>(size) * kMultiplier);
    const size_t words = size / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t word;
        // Copying allows data of any alignment; the word takes the machine's byte order.
        std::memcpy(&word, bytes + 8 * i, sizeof word);
        word *= kMultiplier;
        word ^= word >> kShift;
        word *= kMultiplier;
        hash ^= word;
        hash *= kMultiplier;
    }
    const unsigned char* tail = bytes + 8 * words;
    const size_t rest = size & 7;
    if (rest != 0) {
        // With 3 bytes left the shifts are 16, 8 and 0.
        for (size_t i = rest; i-- > 0;)
            hash ^= static_cast<uint64_t>(tail[i]) << (8 * i);
        hash *= kMultiplier;
    }
    hash ^= hash >> kShift;
    hash *= kMultiplier;
    hash ^= hash >> kShift;
    return hash;
}

void EngineStatsHeader(std::string& text) { text = "GraphicsEngine stats\nobjects\n"; }

namespace {

template <typename T>
std::ostream& Bracketed(std::ostream& out, const T* values, int count)
{
    out << "[";
    for (int i = 0; i < count; ++i)
        out << (i ? " " : "") << values[i];
    return out << "]";
}

std::ostream& Fixed(std::ostream& out, const double* values, int count)
{
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(4);
    for (int i = 0; i < count; ++i)
        out << (i ? " " : "") << values[i];
    // Precision stays 4, so a later bracketed 123.456 on this stream prints as 123.5.
    out.unsetf(std::ios::floatfield);
    return out;
}

}  // namespace

std::ostream& WriteBracketed(std::ostream& out, const int32_t* values, int count)
{
    return Bracketed(out, values, count);
}
std::ostream& WriteBracketed(std::ostream& out, const float* values, int count) { return Bracketed(out, values, count); }
std::ostream& WriteBracketed(std::ostream& out, const double* values, int count)
{
    return Bracketed(out, values, count);
}

std::ostream& WriteMatrix(std::ostream& out, const double matrix[16])
{
    for (int column = 0; column < 4; ++column) {
        if (column)
            out << " ";
        WriteBracketed(out, matrix + 4 * column, 4);
    }
    return out;
}

std::ostream& WriteFixed(std::ostream& out, const glm::dvec2& v) { return Fixed(out, &v[0], 2); }
std::ostream& WriteFixed(std::ostream& out, const glm::dvec3& v) { return Fixed(out, &v[0], 3); }
std::ostream& WriteFixed(std::ostream& out, const glm::dvec4& v) { return Fixed(out, &v[0], 4); }

// Expects bare numbers separated by whitespace; after a failed read the remaining values stay
// untouched and the stream's state tells the caller.
std::istream& ReadValues(std::istream& in, double* values, int count)
{
    for (int i = 0; i < count; ++i)
        in >> values[i];
    return in;
}

std::istream& ReadPair(std::istream& in, std::pair<uint64_t, uint64_t>& pair)
{
    return in >> pair.first >> pair.second;
}

// Argument-dependent lookup searches glm and std, not Quorv, so code outside this namespace needs
// a using-declaration for these operators.
std::ostream& operator<<(std::ostream& out, const glm::ivec3& v) { return WriteBracketed(out, &v[0], 3); }
std::ostream& operator<<(std::ostream& out, const glm::ivec4& v) { return WriteBracketed(out, &v[0], 4); }
std::ostream& operator<<(std::ostream& out, const glm::vec3& v) { return WriteBracketed(out, &v[0], 3); }
std::ostream& operator<<(std::ostream& out, const glm::dvec3& v) { return WriteBracketed(out, &v[0], 3); }
std::ostream& operator<<(std::ostream& out, const glm::dmat4& m) { return WriteMatrix(out, &m[0][0]); }
std::ostream& operator<<(std::ostream& out, const glm::dvec2& v) { return WriteFixed(out, v); }
std::ostream& operator<<(std::ostream& out, const glm::dvec4& v) { return WriteFixed(out, v); }
std::istream& operator>>(std::istream& in, glm::dvec2& v) { return ReadValues(in, &v[0], 2); }
std::istream& operator>>(std::istream& in, glm::dvec3& v) { return ReadValues(in, &v[0], 3); }
std::istream& operator>>(std::istream& in, glm::dvec4& v) { return ReadValues(in, &v[0], 4); }
std::istream& operator>>(std::istream& in, std::pair<uint64_t, uint64_t>& pair) { return ReadPair(in, pair); }

}  // namespace Quorv
