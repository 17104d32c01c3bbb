// The bit-pattern order, the ray-plane intersection and the console's text
// forms of vectors and matrices.
#include "common/NumericUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

using namespace Quorv;

TEST(NumericUtils, TheBitPatternOrderIsTheNumberOrderWithMinusZeroEqualToZero)
{
    // The two flags differ only for equal numbers: 3 against 3 is not less but is less or equal,
    // and so is -0.0 against 0.0 in either order.
    struct Case {
        double a, b;
        bool less, lessEqual;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Read as plain integers, the bit patterns of negative numbers grow with their size, so -2
    // would come after -1. The rows with two negatives fail if that reversal is missing, and the
    // rows with mixed signs fail if the sign bit is taken for a large value.
    const Case cases[] = {
        {-0.0, 0.0, false, true}, {0.0, -0.0, false, true}, {-2, -1, true, true}, {-1, -2, false, false},
        {1, 2, true, true},       {2, 1, false, false},     {-1, 1, true, true},  {1, -1, false, false},
        {-inf, -1e300, true, true}, {-inf, -1e30, true, true}, {3, 3, false, true},    {-3, -3, false, true}, {-0.0, 1e-300, true, true},
        {-1e-300, 0.0, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BitLess(c.a, c.b), c.less) << c.a << " < " << c.b;
        EXPECT_EQ(BitLessEqual(c.a, c.b), c.lessEqual) << c.a << " <= " << c.b;
        // The float forms on the cases a float holds exactly.
        if (double(float(c.a)) != c.a || double(float(c.b)) != c.b)
            continue;
        // 1e-300 turns into 0 as a float, which would make its rows equal instead of less, so they
        // have left the loop before this point.
        EXPECT_EQ(BitLess(float(c.a), float(c.b)), c.less) << "float " << c.a << " < " << c.b;
        EXPECT_EQ(BitLessEqual(float(c.a), float(c.b)), c.lessEqual) << "float " << c.a << " <= " << c.b;
    }
    EXPECT_TRUE(BitEqual(0.0f, -0.0f));
    EXPECT_TRUE(BitEqual(2.5f, 2.5f));
    EXPECT_FALSE(BitEqual(2.5f, -2.5f));
}

TEST(NumericUtils, ARayMeetsThePlaneUnlessItRunsNearlyAlongIt)
{
    const glm::dvec3 point(0, 0, 5), normal(0, 0, 1), origin(1, 2, 0);
    // Both outputs start at values the call cannot produce here, so a missing write shows.
    glm::dvec3 hit(-1, -1, -1);
    double distance = -1;
    const glm::dvec3 down(0, 0, 4);  // not unit length: the distance is along the unit direction
    // The plane is z = 5 and the ray starts at z = 0. Measured in steps of the given direction the
    // answer would be 5 / 4 = 1.25; the expected 5 shows that the direction is brought to unit
    // length first.
    EXPECT_TRUE(RayPlaneIntersection(point, normal, origin, down, &hit, &distance));
    EXPECT_DOUBLE_EQ(distance, 5);
    EXPECT_EQ(hit, glm::dvec3(1, 2, 5));
    // 89.95 degrees off the normal: the cosine is just below 0.001.
    const double angle = 89.95 * M_PI / 180;
    const glm::dvec3 grazing(std::sin(angle), 0, std::cos(angle));
    // Only x is changed; y and z still hold 2 and 5 from the first hit, hence the expected (-7, 2,
    // 5).
    hit.x = -7;
    distance = -9;
    EXPECT_FALSE(RayPlaneIntersection(point, normal, origin, grazing, &hit, &distance));
    EXPECT_EQ(hit, glm::dvec3(-7, 2, 5)) << "nothing written";
    EXPECT_EQ(distance, -9) << "nothing written";
    // At 89.9 degrees the cosine is about 0.0017, just above the limit, so this counts as a hit.
    // Both outputs may be null when only the answer is wanted.
    const glm::dvec3 steeper(std::sin(89.9 * M_PI / 180), 0, std::cos(89.9 * M_PI / 180));
    EXPECT_TRUE(RayPlaneIntersection(point, normal, origin, steeper, nullptr, nullptr));
    // A direction of no length gives not-a-number values; the parallel test
    // does not hold for them, so the answer is true.
    EXPECT_TRUE(RayPlaneIntersection(point, normal, origin, glm::dvec3(0), &hit, &distance));
    EXPECT_TRUE(std::isnan(distance));
    EXPECT_TRUE(std::isnan(hit.z));
}

TEST(NumericUtils, TextFormsOfVectorsAndMatrices)
{
    // One stream serves most of the checks below. Calling str("") empties the text but leaves
    // precision and flags alone, so formatting left by one call is seen by the next.
    std::ostringstream out;
    WriteFixed(out, glm::dvec3(1, 2.5, -3));
    EXPECT_EQ(out.str(), "1.0000 2.5000 -3.0000");
    EXPECT_EQ(out.precision(), 4) << "the precision stays";
    out.str("");
    out << 2.5;
    EXPECT_EQ(out.str(), "2.5") << "back to the default notation";
    out.str("");
    const int32_t ints[4] = {1, -2, 3, 4};
    WriteBracketed(out, ints, 4);
    EXPECT_EQ(out.str(), "[1 -2 3 4]");
    out.str("");
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    WriteMatrix(out, m);
    EXPECT_EQ(out.str(), "[1 0 0 0] [0 1 0 0] [0 0 1 0] [5 6 7 1]");
    // The two readers take their values from the same stream one after the other. The fourth value
    // is the largest 64-bit number, which a double cannot hold exactly, so the pair has to be read
    // as integers.
    std::istringstream in("0.5 -2 7 18446744073709551615 3");
    double read[3] = {};
    ReadValues(in, read, 3);
    EXPECT_EQ(read[1], -2);
    std::pair<uint64_t, uint64_t> pair;
    ReadPair(in, pair);
    EXPECT_EQ(pair.first, UINT64_MAX);
    EXPECT_EQ(pair.second, 3u);
    double other[16];
    std::copy(m, m + 16, other);
    EXPECT_TRUE(MatricesEqual(m, other));
    // A difference of 0.0000001 in one element is enough to make the matrices unequal.
    other[12] = 5.0000001;
    EXPECT_FALSE(MatricesEqual(m, other));
    EXPECT_FALSE(MatricesEqual(m, nullptr));
    // The stream operators of the vector and matrix types give the same forms.
    out.str("");
    // WriteFixed left the precision at 4; 6 is the usual default of a stream.
    out.precision(6);
    out << glm::ivec3(1, -2, 3) << " " << glm::ivec4(1, 2, 3, 4) << " " << glm::vec3(0.5f, 1, 2) << " "
        << glm::dvec3(-1, 0.25, 8);
    EXPECT_EQ(out.str(), "[1 -2 3] [1 2 3 4] [0.5 1 2] [-1 0.25 8]");
    out.str("");
    glm::dmat4 columns(1.0);
    columns[3] = glm::dvec4(5, 6, 7, 1);
    out << columns;
    EXPECT_EQ(out.str(), "[1 0 0 0] [0 1 0 0] [0 0 1 0] [5 6 7 1]") << "column by column";
    out.str("");
    // The dvec2 and dvec4 operators write the fixed form with four decimals and no brackets,
    // unlike the dvec3 operator above.
    out << glm::dvec2(1, 2.5) << "|" << glm::dvec4(1, 2, 3, -4.125);
    EXPECT_EQ(out.str(), "1.0000 2.5000|1.0000 2.0000 3.0000 -4.1250");
    out.str("");
    WriteFixed(WriteFixed(out, glm::dvec2(0.5, -1)) << "|", glm::dvec4(1, 2, 3, 4)) << "|" << 0.5;
    EXPECT_EQ(out.str(), "0.5000 -1.0000|1.0000 2.0000 3.0000 4.0000|0.5") << "the stream is handed back";
    std::istringstream values("0.5 -2 7 1 2 3 4 9 8 18446744073709551615 3");
    glm::dvec3 three;
    glm::dvec4 four;
    glm::dvec2 two;
    std::pair<uint64_t, uint64_t> numbers;
    values >> three >> four >> two >> numbers;
    EXPECT_EQ(three, glm::dvec3(0.5, -2, 7));
    EXPECT_EQ(four, glm::dvec4(1, 2, 3, 4));
    EXPECT_EQ(two, glm::dvec2(9, 8));
    EXPECT_EQ(numbers, std::make_pair(UINT64_MAX, uint64_t(3)));
    // The old text must be gone afterwards: the header replaces the string and is not appended to
    // it.
    std::string header = "old";
    EngineStatsHeader(header);
    EXPECT_EQ(header, "GraphicsEngine stats\nobjects\n");
}

// The transform hash: the empty input from seed 0 stays 0; every byte, of
// the whole words as of the tail, and the seed reach the result, and equal
// bytes hash alike.
TEST(NumericUtils, TheMultiplyAndMixHashReachesEveryByteAndTheSeed)
{
    EXPECT_EQ(MurmurHash64A("", 0, 0), 0u);
    EXPECT_NE(MurmurHash64A("", 0, 2), 0u) << "the seed and the length are mixed in";
    // With words of eight bytes, 5 is a tail alone, 8 is one word, 11 is a word and a tail of
    // three, and 128 is sixteen words without a tail.
    for (const size_t size : {size_t(5), size_t(8), size_t(11), size_t(128)}) {
        std::vector<unsigned char> bytes(size);
        // The step of 3 gives each position its own value, even after wrapping at 256 (position 85
        // holds 0), so mixed-up positions cannot cancel out unseen.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(3 * i + 1);
        const uint64_t base = MurmurHash64A(bytes.data(), size, 2);
        // The copy lies at another address, so the hash must depend on the bytes and not on where
        // they are.
        EXPECT_EQ(MurmurHash64A(std::vector<unsigned char>(bytes).data(), size, 2), base) << size;
        EXPECT_NE(MurmurHash64A(bytes.data(), size, 3), base) << size;
        EXPECT_NE(MurmurHash64A(bytes.data(), size - 1, 2), base) << size;
        for (size_t i = 0; i < size; ++i) {
            std::vector<unsigned char> changed = bytes;
            changed[i] ^= 0x10;
            EXPECT_NE(MurmurHash64A(changed.data(), size, 2), base) << size << " byte " << i;
        }
    }
}
