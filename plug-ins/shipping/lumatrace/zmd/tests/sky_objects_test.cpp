// The sky objects value: elements, parameters, equality, copies and the
// stored form, also through a scene file on disk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "DocumentSupport.h"
#include "tessera/BaseBitmap.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/ParamPath.h"
#include "tessera/SkyObjects.h"

using namespace Tessera;
using tessera_test::Bytes;

namespace {

// The clamped angles are compared exactly, so this must be the same double as the limit the setter
// applies.
constexpr double kPi = 3.14159265358979323846;

// The cast is unchecked, so the value must already hold sky objects. The pointer reaches the
// value's own list: edits through it change v, even though v is passed as const.
SkyObjects* List(const GeData& v) { return static_cast<SkyObjects*>(v.GetCustomData()); }

SkyObject* Add(SkyObjects* list, const char* name, int32_t id, double amount) {
  SkyObject* e = list->AllocElement();
  e->name = String(name);
  e->verticalAngle = 0.25;
  e->horizontalAngle = -1.5;
  e->angularSize = 0.01;
  e->amount = amount;
  e->imageFile = FilePath(String("sun.png"));
  e->secondaryFile = FilePath(String("halo.png"));
  e->enabled = true;
  e->id = id;
  const uint8_t image[5] = {1, 2, 3, 4, 5};
  // The element keeps this raw pointer, so it needs an allocated block of its own and not the
  // local array, which is gone on return.
  e->imageData = static_cast<uint8_t*>(AllocMem(5));
  std::memcpy(e->imageData, image, 5);
  e->imageSize = 5;
  list->Append(e);
  // The element stays reachable after Append; callers change single fields through this pointer.
  return e;
}

GeData TwoObjects() {
  GeData v;
  // EXPECT and not ASSERT, because this function returns a value.
  EXPECT_TRUE(v.InitCustomEmpty(SkyObjectIds::kTypeId));
  SkyObjects* list = List(v);
  Add(list, "Sun", 4, 0.5);
  Add(list, "Moon", 9, 0.75)->enabled = false;
  // Add assigns ids directly and does not move the counter, so it is set by hand to one past the
  // highest id, 9.
  list->nextId = 10;
  return v;
}

TEST(TesseraSkyObjects, ParametersAddressAnElementBySubIdAndClamp) {
  GeData v;
  ASSERT_TRUE(v.InitCustomEmpty(SkyObjectIds::kTypeId));
  SkyObjects* list = List(v);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->nextId, 0);
  Add(list, "A", 0, 0.5)->angularSize = 0.125;
  // Id 2 at position 1, so a lookup by position instead of by id would be noticed.
  Add(list, "B", 2, 0.5);
  int32_t flags = 0;
  GeData out;
  // 10045: element 2, sub-id 5 (enabled).
  ASSERT_TRUE(list->GetElementParameter(ParamPath(10045), &out, &flags));
  EXPECT_EQ(out.GetType(), kDataInt);
  EXPECT_EQ(out.GetIntValue(), 1);
  EXPECT_EQ(flags, 2);
  // 10003: element 0, angular size.
  ASSERT_TRUE(list->GetElementParameter(ParamPath(10003), &out, &flags));
  EXPECT_EQ(out.GetFloat(), 0.125);
  ASSERT_TRUE(list->GetElementParameter(ParamPath(10040), &out, &flags));
  EXPECT_TRUE(out.GetString() == String("B"));
  // Sub-ids from 6 answer true and change nothing.
  GeData untouched(7.0);
  // Cleared because the reads above set it; the 0 checked below then shows that an unknown sub-id
  // leaves it alone.
  flags = 0;
  EXPECT_TRUE(list->GetElementParameter(ParamPath(10007), &untouched, &flags));
  EXPECT_EQ(untouched.GetFloat(), 7.0);
  EXPECT_EQ(flags, 0);
  EXPECT_TRUE(list->SetElementParameter(ParamPath(10007), GeData(1.0), &flags));
  EXPECT_EQ(flags, 0);
  // No element with id 1.
  EXPECT_FALSE(list->GetElementParameter(ParamPath(10021), &out, &flags));
  // 10021 is id 1, sub-id 1. The list holds ids 0 and 2, so unlike an unknown sub-id, an unknown
  // element answers false.
  EXPECT_FALSE(list->SetElementParameter(ParamPath(10021), GeData(1.0), &flags));

  // The member pointer lets one loop check four different fields. Out-of-range values are clamped,
  // not refused: 4.0 becomes pi for the horizontal angle. Integers are converted first, so 5 also
  // ends at pi as an angular size.
  struct Case {
    int32_t sub;
    GeData value;
    double SkyObject::*field;
    double expected;
  } cases[] = {
      {1, GeData(4.0), &SkyObject::horizontalAngle, kPi},
      {1, GeData(-4.0), &SkyObject::horizontalAngle, -kPi},
      {2, GeData(2.0), &SkyObject::verticalAngle, kPi / 2},
      {2, GeData(-0.5), &SkyObject::verticalAngle, -0.5},
      {3, GeData(-1.0), &SkyObject::angularSize, 0},
      {3, GeData(int32_t(5)), &SkyObject::angularSize, kPi},
      {4, GeData(-1.0), &SkyObject::amount, 0},
      {4, GeData(int32_t(1)), &SkyObject::amount, 1},
      {4, GeData(0.25), &SkyObject::amount, 0.25},
  };
  SkyObject* a = list->FindElement(0);
  for (const Case& c : cases) {
    // Reset on each pass, so the 2 checked below comes from this call and not from the one before.
    flags = 0;
    ASSERT_TRUE(list->SetElementParameter(ParamPath(10000 + c.sub), c.value, &flags)) << c.sub;
    EXPECT_EQ(a->*c.field, c.expected) << c.sub;
    EXPECT_EQ(flags, 2);
  }
  ASSERT_TRUE(list->SetElementParameter(ParamPath(10045), GeData(int32_t(0)), &flags));
  EXPECT_FALSE(list->FindElement(2)->enabled);
  ASSERT_TRUE(list->SetElementParameter(ParamPath(10000), GeData(String("Renamed")), &flags));
  EXPECT_TRUE(a->name == String("Renamed"));
  EXPECT_EQ(list->FindElement(5), nullptr);
}

TEST(TesseraSkyObjects, EqualityIgnoresImagesAndCopiesKeepNoIdsOrImages) {
  GeData v = TwoObjects();
  GeData w = TwoObjects();
  // The two values were built separately, so this compares contents and not pointers.
  EXPECT_TRUE(v == w);
  // Images and previews are not compared.
  SkyObject* first = List(w)->GetAt(0);
  first->imageData[0] = 99;
  first->preview->SetPixel(1, 1, 255, 0, 0);
  EXPECT_TRUE(v == w);
  // A difference of one ten-millionth is enough: the amounts are compared without such a
  // tolerance.
  first->amount = 0.5000001;
  EXPECT_FALSE(v == w);
  // Each difference is undone before the next is tried, so every failed comparison has a single
  // cause.
  first->amount = 0.5;
  List(w)->nextId = 11;
  EXPECT_FALSE(v == w) << "the next id counts";
  List(w)->nextId = 10;
  first->verticalAngle = std::nan("");
  EXPECT_FALSE(v == w) << "a NaN is never equal";

  GeData copy(v);
  SkyObjects* copied = List(copy);
  ASSERT_EQ(copied->GetCount(), 2);
  // The counter is copied although the element ids are not: it stays 10 while both ids become 0.
  EXPECT_EQ(copied->nextId, 10);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(copied->GetAt(i)->id, 0);
    EXPECT_EQ(copied->GetAt(i)->imageData, nullptr);
    EXPECT_EQ(copied->GetAt(i)->imageSize, 0);
    EXPECT_NE(copied->GetAt(i)->preview, nullptr);
  }
  EXPECT_TRUE(copied->GetAt(1)->name == String("Moon"));
  // The ids are 0 and 0 against 4 and 9, so equality does not look at them either.
  EXPECT_TRUE(copy == v);
}

TEST(TesseraSkyObjects, TheListLevelDecidesWhetherTheAmountAndTheSecondFileAreStored) {
  struct Case {
    int32_t level;
    double amount;
    const char* secondary;
  } cases[] = {
      {0, 0.10000000149011612, ""},  // the single-precision 0.1
      {1, 0.75, ""},
      {2, 0.75, "halo.png"},
  };
  for (const Case& c : cases) {
    const Bytes stored = tessera_test::WriteStream(0, [&](HyperFile& hf) {
      // The order of these writes is the stored layout, and Read has to take the values in the
      // same order. The level comes once, after the count and before the first element.
      hf.WriteInt32(1);  // one element
      hf.WriteInt32(c.level);
      hf.WriteFloat(0.5);
      hf.WriteFloat(1.0);
      hf.WriteFloat(0.1);
      hf.WriteString(String("Old"));
      hf.WriteFilename(FilePath(String("old.png")));
      hf.WriteBool(true);
      hf.WriteBool(true);
      const uint8_t bytes[3] = {7, 8, 9};
      hf.WriteMemory(bytes, 3);
      // The newer fields follow the image block. Reading one that the level does not announce
      // would consume the 12345 written behind the list.
      if (c.level >= 1) hf.WriteFloat(0.75);
      if (c.level >= 2) hf.WriteFilename(FilePath(String("halo.png")));
      hf.WriteInt32(12345);  // what follows the list
    });
    tessera_test::ReadStream in(stored);
    SkyObjects list;
    ASSERT_TRUE(list.Read(&in.hf, true)) << c.level;
    ASSERT_EQ(list.GetCount(), 1);
    const SkyObject* e = list.GetAt(0);
    // Level 0 stores no amount, yet the element ends up with one. The comparison is exact, so the
    // double 0.1 would not pass in its place.
    EXPECT_EQ(e->amount, c.amount) << c.level;
    EXPECT_TRUE(e->secondaryFile == FilePath(String(c.secondary))) << c.level;
    EXPECT_TRUE(e->imageFile == FilePath(String("old.png")));
    ASSERT_EQ(e->imageSize, 3);
    EXPECT_EQ(e->imageData[2], 9);
    ASSERT_EQ(e->preview->GetRawSize(), 3) << "the preview keeps the image too";
    EXPECT_EQ(e->preview->GetRawData()[0], 7);
    int32_t after = 0;
    EXPECT_TRUE(in.hf.ReadInt32(&after));
    EXPECT_EQ(after, 12345) << "nothing more is read at level " << c.level;
  }
}

TEST(TesseraSkyObjects, AListSurvivesASceneFileOnDiskWithRenumberedIds) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tessera_sky_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "sky.zmd").string();

  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* holder = AllocListElementByType(ObjectIds::kTypeNullObject);
  holder->SetName(String("Sky holder"));
  const GeData value = TwoObjects();
  // The container keeps a copy, which has no image block of its own: the
  // stored element gets one.
  SkyObject* storedMoon = List(*holder->GetDataContainer()->SetData(5000, value))->GetAt(1);
  ASSERT_EQ(storedMoon->imageData, nullptr);
  storedMoon->imageData = static_cast<uint8_t*>(AllocMem(5));
  // Bytes 1 to 5, so index 4 must read back as 5. The image has to be in place before the document
  // is saved.
  for (uint8_t i = 0; i < 5; ++i) storedMoon->imageData[i] = static_cast<uint8_t>(i + 1);
  storedMoon->imageSize = 5;
  doc->InsertObject(holder, nullptr, nullptr);
  ASSERT_TRUE(SaveDocument(doc, FilePath(String(file.c_str()))));
  ASSERT_GT(std::filesystem::file_size(file), 0u);

  BaseDocument* back = LoadDocument(FilePath(String(file.c_str())), 3);
  ASSERT_NE(back, nullptr);
  BaseObject* read = back->GetFirstObject();
  ASSERT_NE(read, nullptr);
  // A reference into the loaded document, as are the list and element pointers taken from it, so
  // back must not be freed before the last check.
  const GeData& stored = read->GetDataContainer()->GetData(5000);
  // The type is checked first because List casts without a check.
  ASSERT_EQ(stored.GetType(), SkyObjectIds::kTypeId) << "the value is not lost";
  SkyObjects* list = List(stored);
  ASSERT_EQ(list->GetCount(), 2);
  // Written at chunk level 0: ids renumbered, the next id is the count.
  EXPECT_EQ(list->GetAt(0)->id, 0);
  EXPECT_EQ(list->GetAt(1)->id, 1);
  // The original ids 4 and 9 and the counter 10 do not survive; two elements give ids 0 and 1 and
  // a next id of 2.
  EXPECT_EQ(list->nextId, 2);
  const SkyObject* moon = list->GetAt(1);
  EXPECT_TRUE(moon->name == String("Moon"));
  EXPECT_EQ(moon->amount, 0.75);
  EXPECT_FALSE(moon->enabled);
  EXPECT_TRUE(moon->secondaryFile == FilePath(String("halo.png")));
  ASSERT_EQ(moon->imageSize, 5);
  EXPECT_EQ(moon->imageData[4], 5);
  EXPECT_TRUE(List(value)->IsEqual(*list)) << "every compared field came back";

  BaseDocument::Free(back);
  // The holder was inserted into this document, so it gets no free of its own.
  BaseDocument::Free(doc);
  std::filesystem::remove_all(folder);
}

}  // namespace
