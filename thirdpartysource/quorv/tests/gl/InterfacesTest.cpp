// The engine, provider and mesh-access interfaces are shared declarations;
// this checks the mesh identifier layout and that a provider can be made.
#include "common/IGraphicsEngine.h"
#include "common/IMeshAccess.h"
#include "common/SceneProviders.h"

#include <gtest/gtest.h>

namespace {

using namespace Quorv;

TEST(MeshIdentifiers, ClassInTheTopByteIndexBelow)
{
    EXPECT_EQ(MakeMeshID(0, 5), 5u);
    EXPECT_EQ(MakeMeshID(1, 2), (uint64_t(1) << 56) | 2u);
    EXPECT_EQ(MeshClassOf(MakeMeshID(3, 9)), 3u);
    EXPECT_EQ(MeshIndexOf(MakeMeshID(3, 9)), 9u);
}

TEST(LightProviderDefaults, AProviderThatKnowsNothingAnswersTheDefaults)
{
    struct Bare : ILightProvider {};
    Bare light;
    double direction[3], color[4], matrix[16];
    bool active = true, shadows = true;
    EXPECT_FALSE(light.GetDirectionalLight(direction, color, active, shadows));
    EXPECT_EQ(light.GetLightType(), 0);
    light.GetLightTransform(matrix);
    EXPECT_EQ(matrix[0], 1.0);
    EXPECT_EQ(matrix[1], 0.0);
    EXPECT_EQ(matrix[15], 1.0);
}

}  // namespace
