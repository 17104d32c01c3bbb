/*
 * Checks two growable containers by comparing their contents, sizes and capacities with known
 * results. The string array is flattened to plain strings for comparison, and its memory use is
 * followed through the live-block count of the main partition. The generic array is tested with
 * points, handles and integers, mainly for how it grows, what unset slots hold and what happens
 * when an array is its own source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleLink.h"
#include "TXGenericArray.h"
#include "TXStringArray.h"
#include "YDMM.h"

namespace {

std::vector<std::string> Texts(const TXStringArray& a) {
  std::vector<std::string> out;
  for (const auto& s : a) out.push_back(s.GetCharPtr());
  return out;
}

using Strings = std::vector<std::string>;

// Each row builds its array in a lambda called on the spot, so an edit on one row cannot affect
// another.
TEST(TXStringArray, EditsAsSpecified) {
  ModuleInit(nullptr);
  struct Case {
    const char* what;
    TXStringArray got;
    Strings expected;
  } cases[] = {
      {"set at past the end appends", [] { TXStringArray a{"a", "b"}; a.SetAt(10, "c"); return a; }(),
       {"a", "b", "c"}},
      {"set at an index", [] { TXStringArray a{"a", "b"}; a.SetAt(0, "z"); return a; }(), {"z", "b"}},
      {"erase beyond the size", [] { TXStringArray a{"a", "b", "c"}; a.Erase(1, 100); return a; }(), {"a"}},
      {"erase at the size", [] { TXStringArray a{"a", "b", "c"}; a.Erase(3, 1); return a; }(), {"a", "b", "c"}},
      {"erase nothing", [] { TXStringArray a{"a", "b"}; a.Erase(0, 0); return a; }(), {"a", "b"}},
      {"erase inside", [] { TXStringArray a{"a", "b", "c", "d"}; a.Erase(1, 2); return a; }(), {"a", "d"}},
      {"prepend", [] { TXStringArray a{"b"}; a.Prepend("a"); return a; }(), {"a", "b"}},
      {"append an array", [] { TXStringArray a{"a"}; a.Append(TXStringArray{"b", "c"}); return a; }(),
       {"a", "b", "c"}},
      {"append to itself", [] { TXStringArray a{"a", "b"}; a.Append(a); return a; }(), {"a", "b", "a", "b"}},
      {"set size", [] { TXStringArray a{"a"}; a.SetSize(3); return a; }(), {"a", "", ""}},
      {"sized", TXStringArray(size_t(2)), {"", ""}},
      {"sort by the case-insensitive order",
       [] { TXStringArray a{"beta", "Gamma", "alpha", "Beta2"}; a.Sort(); return a; }(),
       {"alpha", "beta", "Beta2", "Gamma"}},
      {"sort by a comparison", [] {
         TXStringArray a{"alpha", "Beta"};
         // Compare puts capital B (0x42) before small a (0x61), so Beta leads; the default Sort
         // would put alpha first.
         a.Sort([](const TXString& x, const TXString& y) { return x.Compare(y) < 0; });
         return a;
       }(),
       {"Beta", "alpha"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(c.got), c.expected) << c.what;
}

TEST(TXStringArray, FindsWithAndWithoutCase) {
  TXStringArray a{"Apple", "banana", "apple"};
  EXPECT_EQ(a.Find("APPLE", true), 0);
  // With case respected nothing equals APPLE, so the answer is -1; the next search passes over
  // Apple at index 0 and stops at 2.
  EXPECT_EQ(a.Find("APPLE", false), -1);
  EXPECT_EQ(a.Find("apple", false), 2);
  EXPECT_EQ(a.Find("Apples", true), -1);
}

TEST(TXStringArray, CopiesMovesAndStorage) {
  ModuleInit(nullptr);
  YDMM::Partition* partition = gMainPartition;
  // The baseline is taken after ModuleInit and before the first array, so later counts show only
  // what this test holds.
  size_t before = partition->LiveBlocks();
  {
    TXStringArray a{"one", "two", "three"};
    EXPECT_EQ(partition->LiveBlocks(), before + 1);  // short texts live in the elements
    TXStringArray b(a);
    EXPECT_EQ(Texts(b), Texts(a));
    TXStringArray c(std::move(b));
    // A moved-from array must be empty and still usable: b is assigned to again below.
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(c.GetSize(), 3u);
    c = c;
    EXPECT_EQ(c.GetSize(), 3u);
    b = std::move(c);
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(Texts(b), Texts(a));
    TXStringArray d{"p", "q"};
    size_t held = partition->LiveBlocks();
    d.Clear();  // the storage stays
    EXPECT_EQ(partition->LiveBlocks(), held);
    EXPECT_TRUE(d.IsEmpty());
    // Assigning a list replaces the three old elements instead of adding to them.
    b = {"x"};
    EXPECT_EQ(Texts(b), Strings{"x"});
  }
  // Leaving the scope must give back every block, including storage that changed hands in the
  // moves.
  EXPECT_EQ(partition->LiveBlocks(), before);
}

TEST(TXGenericArray, GrowsInStepsAndKeepsUnsetValues) {
  // With a start size of 0 and a grow step of 10, nothing is allocated until the first Append;
  // Origin answers -1 until then.
  TXGenericArray<WorldPt> points(0, 10);
  EXPECT_EQ(points.GetCapacity(), 0u);
  EXPECT_EQ(points.Origin(), -1);
  for (int i = 0; i < 10; ++i) points.Append(WorldPt{double(i), double(i)});
  EXPECT_EQ(points.GetCapacity(), 10u);
  // The eleventh element no longer fits in 10 slots, so the capacity rises by one step to 20.
  points.Append(WorldPt{10, 10});
  EXPECT_EQ(points.GetCapacity(), 20u);
  EXPECT_EQ(points.GetSize(), 11u);
  // Slots 11 to 19 lie past the size but inside the capacity, and must already hold the unset
  // point, 1e100 in both coordinates.
  for (size_t i = 11; i < 20; ++i) {
    EXPECT_EQ(points.ElementAddress(i)->x, 1e100);
    EXPECT_EQ(points.ElementAddress(i)->y, 1e100);
  }
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(points[size_t(i)].x, i);
  // The elements are aligned for any fundamental type.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(points.GetData()) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(points.Origin(), 0);  // no call-back block: the C heap

  TXGenericArray<WorldPt> copy(points);
  EXPECT_EQ(copy.GetSize(), 11u);
  EXPECT_EQ(copy[10].x, 10);
  EXPECT_TRUE(copy.AppendAll(points));
  EXPECT_EQ(copy.GetSize(), 22u);
  // Source and target are the same array: 22 elements become 44, and index 43 is the last of the
  // fourth run of 11.
  EXPECT_TRUE(copy.AppendAll(copy));
  EXPECT_EQ(copy.GetSize(), 44u);
  EXPECT_EQ(copy[43].x, 10);
  EXPECT_TRUE(copy.SetSize(2));
  // Index 5 held x = 5 before the array shrank to 2; it now reads as unset.
  EXPECT_EQ(copy[5].x, 1e100);
  // Unlike the string array's Clear above, this one gives up the storage too.
  copy.Clear();
  EXPECT_EQ(copy.GetCapacity(), 0u);
  EXPECT_EQ(copy.GetData(), nullptr);
}

TEST(TXGenericArray, SetAtFillsTheGapWithUnsetValues) {
  TXGenericArray<KDObjectHandle> handles;
  // The handle is a made-up address that is only stored and compared, never followed.
  auto* h = reinterpret_cast<KDObjectHandle>(uintptr_t(0x1000));
  EXPECT_TRUE(handles.SetAt(15, h));
  EXPECT_EQ(handles.GetSize(), 16u);
  EXPECT_EQ(handles.GetCapacity(), 20u);
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(handles[i], nullptr);
  EXPECT_EQ(handles[15], h);
  // Appending an element of the array itself while it grows.
  TXGenericArray<KDObjectHandle> one(0, 1);
  // With a step of 1 the next Append must grow the storage, so the value of one[0] has to survive
  // the change of block.
  one.Append(h);
  EXPECT_TRUE(one.Append(one[0]));
  EXPECT_EQ(one[1], h);
  // A grow step of 0 would divide by zero; it grows one element at a time.
  TXGenericArray<int> steps(0, 0);
  EXPECT_TRUE(steps.Append(1));
  EXPECT_EQ(steps.GetCapacity(), 1u);
}

}  // namespace
