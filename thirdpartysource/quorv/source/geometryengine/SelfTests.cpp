// The scene data structures' self-tests, registered by name in the settings
// record's test registry when the module loads; the console's "tests" command
// runs them. A failed check adds one to testFailureCount.

#include "common/EngineSettings.h"
#include "common/IndexRanges.h"
#include "common/Verify.h"
#include "geometryengine/VBOManager.h"

namespace Quorv {

namespace {

void Check(bool condition, const char* test, int line, const char* what)
{
    if (!VERIFYMSG(test, line, condition, "%s", what))
        ++EngineSettings::Get().testFailureCount;
}

}  // namespace

void TestIndexRanges()
{
    const char* name = "Quorv::TestIndexRanges";
    IndexRanges ranges;
    ranges.SetSlotCount(3);
    ranges.SetIndexRange(0, 0, 6);
    ranges.SetIndexRange(1, 6, 3);
    Check(ranges.RangeCount() == 1 && ranges.RangeCounts()[0] == 9, name, __LINE__, "adjacent slots merge");
    ranges.SetIndexRange(0, 0, 0);
    Check(ranges.RangeCount() == 1 && ranges.RangeOffsets()[0] == 24 && ranges.RangeCounts()[0] == 3, name, __LINE__,
          "an emptied head moves the range start");
    ranges.SetIndexRange(2, 20, 4);
    Check(ranges.RangeCount() == 2 && ranges.IndexCount() == 7, name, __LINE__, "a distant slot adds a range");
    Check(!ranges.SetIndexRange(0, 7, 1), name, __LINE__, "an overlap is refused");
}

void TestVBOManager()
{
    // The scratch-context test reports and counts its own failures.
    if (const auto& scratch = EngineSettings::Get().scratchGLTest)
        scratch();
    Check(RunVBOManagerChurn(1), "Quorv::TestVBOManager", __LINE__, "churn ends verified with every entity free");
}

namespace {
// Registration at load time; the block manager's translation unit pulls this
// one into every program that uses the scene data structures.
struct Registrar {
    Registrar()
    {
        EngineSettings::Get().RegisterTest("TestIndexRanges", TestIndexRanges);
        EngineSettings::Get().RegisterTest("TestVBOManager", TestVBOManager);
    }
};
const Registrar registrar;
}  // namespace

void LinkSceneDataSelfTests() {}

}  // namespace Quorv
