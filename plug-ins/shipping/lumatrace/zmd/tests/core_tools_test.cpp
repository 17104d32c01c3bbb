// Tool lists, pointer arrays, sorting and searching, CRC-64 and the
// growable arrays of custom values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "TestSupport.h"
#include "tessera/DebugStop.h"
#include "tessera/DynArray.h"
#include "tessera/Tools.h"

using namespace Tessera;

namespace {

// Drives the linked lists, pointer arrays, sorters, checksum, system helpers and growable object
// arrays through small local subclasses. These supply what the base classes call back for, such as
// comparing two entries or allocating, copying and streaming an element, and some count calls or
// deletions so that a test can see what the base class did. The pointer arrays hold small integers
// disguised as pointers, which keeps ownership out of those tests. Stream tests write to memory
// first and then read the same bytes back, so reading and writing have to agree on the layout.
struct Item : GeTempPublicNode2D<Item> {
  explicit Item(int v, int* deaths = nullptr) : value(v), died(deaths) {}
  // Counts into a variable of the test, which must therefore outlive the item.
  ~Item() override {
    if (died) ++*died;
  }
  int value;
  int* died;
};

TEST(ToolListTest, InsertCountIndexAndFlush) {
  GeTempPublicList2D<Item> list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetIndex(0), nullptr);
  // Both ways of emptying must cope with a list that holds nothing.
  list.FlushAll();
  list.RemoveAll();
  int deaths = 0;
  auto* a = new Item(1, &deaths);
  auto* b = new Item(2, &deaths);
  auto* c = new Item(3, &deaths);
  list.InsertLast(b);
  list.InsertFirst(a);
  list.InsertLast(c);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(static_cast<Item*>(list.GetIndex(2))->value, 3);
  EXPECT_EQ(list.GetIndex(3), nullptr);
  // Remove only unlinks the node. From here on b belongs to the test, which is why the flush below
  // deletes two items and b needs its own delete.
  b->Remove();
  b->Remove();  // a second removal does nothing
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.First()->GetNextNode(), c);
  EXPECT_EQ(c->GetNextNode(), nullptr);
  list.FlushAll();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(list.GetCount(), 0);
  delete b;
  EXPECT_EQ(deaths, 3);
}

void** Slots(GeToolDynArray& a) { return a.Items(); }

std::vector<intptr_t> Values(const GeToolDynArray& a) {
  std::vector<intptr_t> v;
  for (int32_t i = 0; i < a.GetCount(); ++i) v.push_back(reinterpret_cast<intptr_t>(a.GetAt(i)));
  return v;
}

// The result is only a number in pointer form and must not be dereferenced.
void* P(intptr_t v) { return reinterpret_cast<void*>(v); }

struct TestArray : GeToolDynArray {
  TestArray(int32_t initial, int32_t increment) : GeToolDynArray(initial, increment) {}
};

TEST(ToolArrayTest, GrowthRules) {
  // With no initial room and no increment the array cannot grow, so the append fails.
  TestArray none(0, 0);
  EXPECT_FALSE(none.Append(P(1)));
  // An increment of 0 doubles the capacity whenever the array is full: 1, 2, 4, 8.
  TestArray doubling(1, 0);
  std::vector<int32_t> capacities;
  for (int i = 1; i <= 8; ++i) {
    ASSERT_TRUE(doubling.Append(P(i)));
    capacities.push_back(doubling.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4, 8, 8, 8, 8}));
  // A positive increment adds that many slots: the third element raises the capacity from 2 to 5,
  // the sixth from 5 to 8.
  TestArray stepping(2, 3);
  for (int i = 0; i < 6; ++i) stepping.Append(P(i));
  EXPECT_EQ(stepping.GetCapacity(), 8);
}

TEST(ToolArrayTest, MoveSwapPopAndInsertClamp) {
  TestArray a(1, 0);
  for (intptr_t v : {1, 2, 3, 4}) a.Append(P(v));
  // The target counts positions before the element is taken out, so 1 lands in front of the 4 that
  // was at index 3 and ends up at index 2.
  a.Move(0, 3);
  EXPECT_EQ(Values(a), (std::vector<intptr_t>{2, 3, 1, 4}));
  TestArray b(1, 0);
  for (intptr_t v : {1, 2, 3, 4}) b.Append(P(v));
  b.Move(3, 0);
  EXPECT_EQ(Values(b), (std::vector<intptr_t>{4, 1, 2, 3}));
  b.Swap(0, 3);
  // An index outside the array makes the swap do nothing.
  b.Swap(0, 9);
  EXPECT_EQ(Values(b), (std::vector<intptr_t>{3, 1, 2, 4}));
  // Insert positions are clamped: 100 appends and -5 inserts at the front.
  b.InsertAt(P(9), 100);
  b.InsertAt(P(8), -5);
  EXPECT_EQ(Values(b), (std::vector<intptr_t>{8, 3, 1, 2, 4, 9}));
  EXPECT_FALSE(b.RemoveAt(6));
  EXPECT_TRUE(b.RemoveElement(P(1)));
  EXPECT_EQ(b.Find(P(1)), -1);
  b.Append(nullptr);
  EXPECT_EQ(b.Pop(), nullptr);
  // Since a null entry is not taken off, a loop that pops until the count reaches 0 would never
  // end on such an array.
  EXPECT_EQ(b.GetCount(), 6);  // a null last slot stays
  TestArray copy(5, 5);
  ASSERT_TRUE(b.CopyTo(&copy));
  EXPECT_EQ(Values(copy), Values(b));
}

// Sorting passes the addresses of two slots, so each argument is dereferenced once to get the
// stored value. Comparing instead of subtracting avoids losing high bits in the 32-bit result.
int32_t CompareInts(const void* a, const void* b) {
  intptr_t x = reinterpret_cast<intptr_t>(*static_cast<void* const*>(a));
  intptr_t y = reinterpret_cast<intptr_t>(*static_cast<void* const*>(b));
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Unlike in sorting, the first argument is the key pointer exactly as given to Search; only the
// second is the address of a slot.
int32_t CompareKey(const void* key, const void* b) {
  intptr_t x = *static_cast<const intptr_t*>(key);
  intptr_t y = reinterpret_cast<intptr_t>(*static_cast<void* const*>(b));
  return x < y ? -1 : (x > y ? 1 : 0);
}

TEST(ToolArrayTest, SortAndSearchFindTheLowestEqual) {
  TestArray a(1, 0);
  for (intptr_t v : {5, 1, 4, 4, 2, 4, 9}) a.Append(P(v));
  a.Sort(CompareInts);
  EXPECT_EQ(Values(a), (std::vector<intptr_t>{1, 2, 4, 4, 4, 5, 9}));
  intptr_t key = 4;
  void** hit = a.Search(&key, CompareKey);
  ASSERT_NE(hit, nullptr);
  // The value 4 fills slots 2 to 4, and the search has to go on to the lowest of them.
  EXPECT_EQ(hit - Slots(a), 2);
  key = 3;
  EXPECT_EQ(a.Search(&key, CompareKey), nullptr);
}

// A sorter over ints that counts its comparisons.
struct IntSorter : GeSortAndSearch {
  int calls = 0;
  int32_t size = 4;
  int32_t Compare(const void* a, const void* b) override {
    ++calls;
    int32_t x, y;
    // Copying the bytes makes no demand on the alignment of the records.
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
};

TEST(SortAndSearchTest, InsertIndexAndNoCompareForTinyArrays) {
  IntSorter s;
  int32_t one = 7;
  s.Sort(&one, 1, 4);
  s.Sort(nullptr, 0, 4);
  // Fewer than two records need no comparison, so a null array with a count of 0 is accepted.
  EXPECT_EQ(s.calls, 0);
  int32_t data[] = {10, 20, 20, 30};
  // Starts at a value no call should produce, so a missing write shows up.
  int32_t index = 99;
  int32_t key = 5;
  EXPECT_EQ(s.FindOrGetInsertIndex(&key, data, 4, 4, &index), nullptr);
  EXPECT_EQ(index, 0);
  key = 40;
  EXPECT_EQ(s.FindOrGetInsertIndex(&key, data, 4, 4, &index), nullptr);
  EXPECT_EQ(index, 4);
  key = 25;
  EXPECT_EQ(s.FindOrGetInsertIndex(&key, data, 4, 4, &index), nullptr);
  // On a miss the index is where the key keeps the order: 25 goes before the 30 at index 3, and a
  // key above all entries gets the count.
  EXPECT_EQ(index, 3);
  key = 20;
  EXPECT_EQ(s.Find(&key, data, 4, 4), &data[1]);
  key = 12;
  EXPECT_EQ(s.FindOrGetInsertIndex(&key, data, 1, 4, &index), nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(s.FindOrGetInsertIndex(&key, nullptr, 4, 4, &index), nullptr);
  // A null array answers -1, which differs from the valid insert position 0.
  EXPECT_EQ(index, -1);
}

// Records of 12 bytes (exchanged as words) and 6 bytes (byte-wise) sort
// like a reference sort of their keys.
template <int N>
struct Record {
  uint8_t bytes[N];
};

// Compares whole records, so two records tie only if they are identical. The sorted result is then
// unique and can be matched against std::sort even if the sort is not stable.
template <int N>
struct RecordSorter : GeSortAndSearch {
  int32_t Compare(const void* a, const void* b) override {
    return std::memcmp(static_cast<const Record<N>*>(a)->bytes, static_cast<const Record<N>*>(b)->bytes, N);
  }
};

template <int N>
void CheckRecordSort() {
  std::vector<Record<N>> v(37);
  // A fixed start makes every run sort the same data. The top byte is used because the low bits of
  // such a generator repeat after a short period.
  uint32_t x = 12345;
  for (auto& r : v)
    for (auto& b : r.bytes) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
  auto expected = v;
  std::sort(expected.begin(), expected.end(),
            [](const Record<N>& a, const Record<N>& b) { return std::memcmp(a.bytes, b.bytes, N) < 0; });
  RecordSorter<N> s;
  s.Sort(v.data(), int32_t(v.size()), N);
  for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(std::memcmp(v[i].bytes, expected[i].bytes, N), 0) << i;
}

TEST(SortAndSearchTest, HeapSortOfOddRecordSizes) {
  CheckRecordSort<12>();
  CheckRecordSort<6>();
}

TEST(Crc64Test, CheckValues) {
  Crc64 crc;
  EXPECT_EQ(crc.GetCrc(), 0u);
  crc.Update("123456789", 9);
  EXPECT_EQ(crc.GetCrc(), 0x62EC59E3F1A4F00Aull);
  crc.Reset();
  // The length alone decides how much is read: with 0 the text is ignored and the checksum stays
  // at its starting value.
  crc.Update("123456789", 0);
  EXPECT_EQ(crc.GetCrc(), 0u);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Reset, Update, UpdateByte and GetCrc take the first four virtual slots in
// that order.
TEST(Crc64Test, OperationsHoldTheFirstVirtualSlots) {
  // Callers compiled against the class reach these operations by table position, so adding a
  // virtual ahead of them or reordering them would make existing binaries call the wrong one.
  EXPECT_EQ(tessera_test::SlotOf(&Crc64::Reset), 0);
  EXPECT_EQ(tessera_test::SlotOf(&Crc64::Update), 1);
  EXPECT_EQ(tessera_test::SlotOf(&Crc64::UpdateByte), 2);
  EXPECT_EQ(tessera_test::SlotOf(&Crc64::GetCrc), 3);
}
#endif

TEST(SystemUtilityTest, FileTimeKinds) {
  int64_t t = 77;
  // Without a birth time there is no creation time to answer, and the output
  // stays as it was.
  EXPECT_FALSE(FileTimeOfKind(0, false, 0, 200, 300, &t));
  EXPECT_EQ(t, 77);
  ASSERT_TRUE(FileTimeOfKind(0, true, 100, 200, 300, &t));
  EXPECT_EQ(t, 100);
  ASSERT_TRUE(FileTimeOfKind(1, false, 0, 200, 300, &t));
  EXPECT_EQ(t, 200);
  ASSERT_TRUE(FileTimeOfKind(2, false, 0, 200, 300, &t));
  EXPECT_EQ(t, 300);
  // An unknown kind fails and leaves the output untouched, still 300 from the call before.
  EXPECT_FALSE(FileTimeOfKind(3, true, 100, 200, 300, &t));
  EXPECT_EQ(t, 300);
}

TEST(SystemUtilityTest, ProcessorCountAndVersion) {
  // With a count of -1 the bits of the mask are counted, limited to 32, so 40 set bits give 32. A
  // given count wins over the mask and is limited to 256, and the answer is at least 1.
  EXPECT_EQ(ProcessorCountFrom((uint64_t(1) << 40) - 1, -1), 32);
  EXPECT_EQ(ProcessorCountFrom(0xF, 300), 256);
  EXPECT_EQ(ProcessorCountFrom(0, -1), 1);
  EXPECT_GE(GetProcessorCount(), 1);
  String name = GetLibraryName();
  char buf[32];
  name.Encode(buf, sizeof buf, CodePage);
  EXPECT_STREQ(buf, "Tessera 20.004");
}

// ---------------------------------------------------------------------------
// Growable arrays of custom values

TEST(DynArrayTest, PercentageStepsHaveAMinimum) {
  CDynArray<double> a;
  ASSERT_TRUE(a.Reserve(100, true));
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(a.Append(i, -10, true));
  ASSERT_EQ(a.GetCapacity(), 100);
  ASSERT_TRUE(a.Append(100, -10, true));
  // A negative step is a percentage of the capacity. Ten percent of 100 would add 10, but the
  // array grows by 20, the least step here; fifty percent below gives 150.
  EXPECT_EQ(a.GetCapacity(), 120);
  CDynArray<double> b;
  b.Reserve(100, true);
  for (int i = 0; i < 101; ++i) b.Append(i, -50, true);
  EXPECT_EQ(b.GetCapacity(), 150);
  EXPECT_EQ(b.Get(100), 100.0);
  double fill = 7.5;
  CDynArray<double> c;
  c.SetFill(&fill);
  ASSERT_TRUE(c.Grow(4, 0, false));
  // Makes slots readable that were never assigned; they must hold the fill value and not leftover
  // memory.
  c.SetCount(4);
  EXPECT_EQ(c.Get(3), 7.5);
}

struct Element {
  int value = 0;
};

// A list of elements whose stream form is one integer each.
struct ElementList : CDynamicObjectArray<Element> {
  // The elements must be freed here: once the base destructor runs, a virtual call no longer
  // reaches this class's FreeElement.
  ~ElementList() override { FreeAll(); }
  Element* AllocElement() override { return HeapNew<Element>(); }
  void FreeElement(Element** slot) override { HeapDelete(*slot); }
  Element* CopyElement(const Element* s, TransArray*) const override {
    Element* e = HeapNew<Element>();
    if (e) e->value = s->value;
    return e;
  }
  // Must read exactly what WriteElement wrote, or all following elements shift.
  bool ReadElement(HyperFile* hf, Element* e, int32_t) override { return hf->ReadInt32(&e->value); }
  bool WriteElement(HyperFile* hf, const Element* e) const override { return hf->WriteInt32(e->value); }
  bool ElementsEqual(const Element* a, const Element* b) const override { return a->value == b->value; }
  // Hands the new element to the list, which frees it through FreeElement.
  void Add(int v) {
    Element* e = AllocElement();
    e->value = v;
    Append(e);
  }
};

TEST(DynamicObjectArrayTest, CopyCompareWriteRead) {
  ElementList a;
  for (int v : {3, 1, 2}) a.Add(v);
  ElementList b;
  // The old entry shows that the copy replaces the contents instead of adding to them.
  b.Add(99);
  ASSERT_TRUE(a.CopyTo(&b, nullptr, false));
  EXPECT_TRUE(a.IsEqual(b));
  ElementList reordered;
  for (int v : {1, 3, 2}) reordered.Add(v);
  // Equality goes by position, so the same values in another order differ.
  EXPECT_FALSE(a.IsEqual(reordered));

  tessera_test::Bytes bytes = tessera_test::WriteStream(0, [&](HyperFile& hf) { a.Write(&hf, 4); });
  tessera_test::ReadStream in(bytes);
  ASSERT_TRUE(in.opened);
  ElementList c;
  c.Add(5);
  ASSERT_TRUE(c.Read(&in.hf, true));
  EXPECT_TRUE(c.IsEqual(a));
}

TEST(DynamicObjectArrayTest, EmptyReplaceReadsNothingMore) {
  tessera_test::Bytes bytes = tessera_test::WriteStream(0, [](HyperFile& hf) {
    // The count comes first, followed by a second integer that is consumed even when the count is
    // 0. The 1234 after them must be left for the next reader.
    hf.WriteInt32(0);
    hf.WriteInt32(3);
    hf.WriteInt32(1234);
  });
  tessera_test::ReadStream in(bytes);
  ElementList list;
  list.Add(1);
  ASSERT_TRUE(list.Read(&in.hf, true));
  EXPECT_EQ(list.GetCount(), 0);
  int32_t next = 0;
  ASSERT_TRUE(in.hf.ReadInt32(&next));
  EXPECT_EQ(next, 1234);
}

TEST(DynamicObjectArrayTest, CountBeyondTheDataFails) {
  tessera_test::Bytes bytes = tessera_test::WriteStream(0, [](HyperFile& hf) {
    // Claims two billion elements that the stream does not contain: reading has to fail and leave
    // the list empty.
    hf.WriteInt32(2000000000);
    hf.WriteInt32(0);
  });
  tessera_test::ReadStream in(bytes);
  ElementList list;
  EXPECT_FALSE(list.Read(&in.hf, true));
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace

TEST(TesseraTypeNames, TableAndUnknownIds) {
  EXPECT_STREQ(Tessera::GetTypeName(5100), "Polygon Object");
  // Id 0 has an entry of its own whose name merely begins with Unknown; ids without an entry
  // answer "Unknown Type". Test for the whole text to recognise a missing id.
  EXPECT_STREQ(Tessera::GetTypeName(0), "Unknown Blend Layer");
  EXPECT_STREQ(Tessera::GetTypeName(10), "Transform Blend Layer");
  EXPECT_STREQ(Tessera::GetTypeName(5107), "Unknown Type");
  EXPECT_STREQ(Tessera::GetTypeName(11), "Unknown Type");
  EXPECT_STREQ(Tessera::GetTypeName(431000045), "Vertex Color Tag");
  EXPECT_STREQ(Tessera::GetTypeName(465000404), "Kestrane Tag");
  // Material kinds, and only they, end with a line feed.
  EXPECT_STREQ(Tessera::GetTypeName(5703), "Zenmotion Material\n");
  EXPECT_STREQ(Tessera::GetTypeName(1028461), "Meadowry Material\n");
  EXPECT_STREQ(Tessera::GetTypeName(1011123), "Layer Shader");
}
