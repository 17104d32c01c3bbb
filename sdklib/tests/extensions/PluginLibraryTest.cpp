// The argument block of script functions and named routines: its layout and
// the codes each accessor reads, keeps or sets.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "TXString.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"

namespace {

using namespace YDFC::ExtensionSupport;

// Copies by pointer and length, so a zero code unit inside the text would be compared too instead
// of ending it.
std::u16string U(const TXString& s) { return std::u16string(s.GetData(), s.GetLength()); }

TEST(PluginLibraryTable, FreshTableAndTheBlockLayout) {
  YDPluginLibraryArgTable table;
  auto* block = static_cast<PluginLibraryValueRecord*>(table.GetData());
  // Type 0 marks a record nobody has written. The twelve records checked here are the arguments 0
  // to 10 and the result.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(block[i].type, 0) << i;
  // Reading an untyped record is no error: it gives an empty string or zero.
  EXPECT_TRUE(table.GetArgument(3).GetString().IsEmpty());
  EXPECT_EQ(table.GetArgument(3).GetLong(), 0);
  // The result is the twelfth record, at byte 1056.
  EXPECT_EQ(reinterpret_cast<char*>(table.GetResult().GetRecord()) - reinterpret_cast<char*>(block), 1056);
  // Both offsets fix the record size at 96 bytes: argument 10 starts at 10 * 96 = 960 and the
  // result at 11 * 96 = 1056. Modules exchange this block as raw memory, so a change in the
  // record's size would move every record after the first.
  EXPECT_EQ(reinterpret_cast<char*>(table.GetArgument(10).GetRecord()) - reinterpret_cast<char*>(block), 960);
  // This argument comes from no table, so the getters have to cope without a record and give the
  // same empty answers.
  YDPluginLibraryArgument unbound;
  EXPECT_TRUE(unbound.GetString().IsEmpty());
  EXPECT_EQ(unbound.GetDataRecordWord(), 0);
}

TEST(PluginLibraryTable, SettersKeepTheCodesOfTheirKind) {
  struct Case {
    const char* name;
    std::function<void(YDPluginLibraryArgument&)> set;
    // The code is what the setter writes over a type of another kind; a record already typed keep1
    // or keep2 holds on to its type. For a short, 0 and 3 become 1, while 2 and 40 stay.
    int16_t code, keep1, keep2;
  };
  // In the rows that set their code in every case, both kept codes equal the code, so the
  // expectation below comes out as that code from any start.
  const Case cases[] = {
      {"short", [](auto& a) { a.SetShort(4); }, 1, 2, 40},
      {"long", [](auto& a) { a.SetLong(4); }, 3, 4, 41},
      {"real", [](auto& a) { a.SetReal(4); }, 5, 6, 43},
      {"point", [](auto& a) { a.SetPoint(WorldPt{1, 2}); }, 9, 11, 47},
      {"point3", [](auto& a) { a.SetPoint3D(WorldPt3{1, 2, 3}); }, 12, 13, 13},
      {"bool", [](auto& a) { a.SetBool(true); }, 16, 17, 42},
      {"string", [](auto& a) { a.SetString(TXString("s")); }, 18, 19, 45},
      {"handle", [](auto& a) { a.SetHandle(nullptr); }, 25, 26, 44},
      // Always set.
      {"real7", [](auto& a) { a.SetReal7(4); }, 7, 7, 7},
      {"vector", [](auto& a) { a.SetVector(WorldPt3{}); }, 14, 14, 14},
      {"text", [](auto& a) { a.SetText(TXString("t")); }, 22, 22, 22},
      {"text out", [](auto& a) { a.SetTextOut(TXString("t")); }, 23, 23, 23},
      {"pointer", [](auto& a) { a.SetPointer(nullptr); }, 36, 36, 36},
      {"pointer38", [](auto& a) { a.SetPointer38(nullptr); }, 38, 38, 38},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int16_t before : {int16_t(0), int16_t(3), c.keep1, c.keep2}) {
      YDPluginLibraryArgTable table;
      YDPluginLibraryArgument& arg = table.GetArgument(0);
      // The type goes straight into the record because the setter decides by what it finds there.
      // Going through another setter could not produce codes such as 40 or 47.
      arg.GetRecord()->type = before;
      c.set(arg);
      const bool kept = before == c.keep1 || before == c.keep2;
      EXPECT_EQ(arg.GetType(), kept ? before : c.code) << "from " << before;
    }
  }
}

TEST(PluginLibraryTable, RefAccessorsMarkOnlyUntypedRecords) {
  struct Case {
    const char* name;
    // The accessors return pointers of different types. Each lambda converts its own to void*, so
    // that one table can hold them all and the address can be compared.
    std::function<void*(YDPluginLibraryArgument&)> ref;
    int16_t marked;
  };
  const Case cases[] = {
      {"short", [](auto& a) -> void* { return a.RefShort(); }, 2},
      {"long", [](auto& a) -> void* { return a.RefLong(); }, 4},
      {"real", [](auto& a) -> void* { return a.RefReal(); }, 6},
      {"point", [](auto& a) -> void* { return a.RefPoint(); }, 11},
      {"point3", [](auto& a) -> void* { return a.RefPoint3D(); }, 13},
      {"vector", [](auto& a) -> void* { return a.RefVector(); }, 15},
      {"bool", [](auto& a) -> void* { return a.RefBool(); }, 17},
      {"word", [](auto& a) -> void* { return a.RefWord(); }, 21},
      {"handle", [](auto& a) -> void* { return a.RefHandle(); }, 26},
      {"pointer", [](auto& a) -> void* { return a.TakePointer(); }, 36},
      {"call-back", [](auto& a) -> void* { return a.TakeCallback(); }, 37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    YDPluginLibraryArgTable table;
    YDPluginLibraryArgument& untyped = table.GetArgument(1);
    void* address = c.ref(untyped);
    EXPECT_EQ(untyped.GetType(), c.marked);
    // The two Take accessors, marked 36 and 37, are left out of the address check; the Ref
    // accessors must return the address of the value inside the record.
    if (c.marked != 36 && c.marked != 37) {
      EXPECT_EQ(address, untyped.GetValueAddress());
    }
    YDPluginLibraryArgument& typed = table.GetArgument(2);
    // A record typed as a point keeps its 9 even when an accessor of another kind is used on it,
    // so taking a reference never retypes what a caller has filled in.
    typed.GetRecord()->type = 9;
    c.ref(typed);
    EXPECT_EQ(typed.GetType(), 9);
  }
}

TEST(PluginLibraryTable, GettersReadTheirKind) {
  YDPluginLibraryArgTable table;
  YDPluginLibraryArgument& a = table.GetArgument(0);
  a.SetShort(-5);
  EXPECT_EQ(a.GetLong(), -5);  // a short widened with its sign
  // The record still has type 1 from the short. That is none of the codes a real keeps, so it
  // becomes 5, which GetLong does not read.
  a.SetReal(2.5);
  EXPECT_EQ(a.GetLong(), 0);  // not an integer code
  EXPECT_EQ(a.GetReal(), 2.5);
  // The value does not fit 16 bits, where it would come back as 70000 - 65536 = 4464, so this
  // shows that the whole long is read.
  a.SetLong(70000);
  EXPECT_EQ(a.GetLong(), 70000);

  YDPluginLibraryArgument& t = table.GetArgument(1);
  t.SetText(TXString("words"));
  EXPECT_TRUE(t.GetString().IsEmpty());  // 22 is not a string code
  EXPECT_EQ(U(t.GetText()), u"words");
  YDPluginLibraryArgument& fresh = table.GetArgument(2);
  // On an untyped record this getter also writes: it marks the record 22. The returned text is
  // dropped because the mark is what is tested.
  fresh.GetText();
  EXPECT_EQ(fresh.GetType(), 22);
  YDPluginLibraryArgument& out = table.GetArgument(3);
  // Code 19 is one that SetString keeps, and GetString reads it as well as 18, so the text comes
  // back although the type was not replaced.
  out.GetRecord()->type = 19;
  out.SetString(TXString("back"));
  EXPECT_EQ(out.GetType(), 19);
  EXPECT_EQ(U(out.GetString()), u"back");
}

TEST(PluginLibraryTable, DataRecordsAreReadOnlyWithTheirCode) {
  YDPluginLibraryArgTable table;
  YDPluginLibraryArgument& a = table.GetArgument(4);
  int first = 1, second = 2;
  PluginLibraryValueRecord* r = a.GetRecord();
  // The contents are in place before any type is set, so the differing answers below depend on the
  // type code alone.
  r->value.data = PluginLibraryDataRecord{7, 8, 9, &first, &second};
  // The starting address is neither null nor one of the two stored pointers, so an untouched
  // out-pointer can be told from a cleared or a filled one.
  void* out = &table;
  r->type = 3;
  EXPECT_EQ(a.GetDataRecordPointers(&out), nullptr);
  EXPECT_EQ(out, &table);  // left alone
  EXPECT_EQ(a.GetDataRecordFirst(), 0);
  r->type = 49;
  EXPECT_EQ(a.GetDataRecordPointers(&out), &first);
  EXPECT_EQ(out, &second);
  EXPECT_EQ(a.GetDataRecordWord(), 7);
  EXPECT_EQ(a.GetDataRecordFirst(), 8);
  EXPECT_EQ(a.GetDataRecordSecond(), 9);
  // The record's bytes, as the other module sees them.
  uint16_t word;
  int32_t secondValue;
  // The offsets are part of the contract with the other module: the word lies at byte 8 and the
  // second number at byte 16. Copying with memcpy reads them without relying on the struct's own
  // member names.
  std::memcpy(&word, reinterpret_cast<const char*>(r) + 8, 2);
  std::memcpy(&secondValue, reinterpret_cast<const char*>(r) + 16, 4);
  EXPECT_EQ(word, 7);
  EXPECT_EQ(secondValue, 9);
}

TEST(PluginLibraryTable, BorrowedBlockReceivesTheOutputs) {
  YDPluginLibraryArgTable caller;
  caller.GetArgument(0).SetReal(1.5);
  // Code 6 is one that SetReal keeps. The callee can therefore write its value into this record
  // while the caller still finds the type it asked for.
  caller.GetArgument(1).GetRecord()->type = 6;
  {
    // Given a block, the table works on it in place and does not reset the types as a fresh table
    // does. The inner scope ends its life before the checks, so they also show that its destructor
    // leaves the block intact.
    YDPluginLibraryArgTable callee(caller.GetData());
    EXPECT_EQ(callee.GetData(), caller.GetData());
    EXPECT_EQ(callee.GetArgument(1).GetType(), 6);  // left as the caller filled it
    EXPECT_EQ(callee.GetArgument(0).GetReal(), 1.5);
    callee.GetArgument(1).SetReal(3);
    callee.GetResult().SetBool(true);
  }
  // The borrowed table is gone; the block keeps what it wrote.
  EXPECT_EQ(caller.GetArgument(1).GetType(), 6);
  EXPECT_EQ(caller.GetArgument(1).GetReal(), 3);
  EXPECT_TRUE(caller.GetResult().GetBool());
}

TEST(PluginLibraryRoutine, BaseSlotsAnswerNothing) {
  // Execute is the one method overridden, so the calls below run the base class's own bodies.
  struct Routines : YDPluginLibraryRoutine {
    void Execute(int32_t, YDPluginLibraryArgTable&) override {}
  } routines;
  EXPECT_EQ(routines.Reserved2(), 0);
  EXPECT_EQ(routines.RegisterProviders(nullptr), 0);
  // A provider pointer the caller did not set comes back null.
  IYDUnknown* provider = reinterpret_cast<IYDUnknown*>(uintptr_t(0x1234));
  // The pointer holds a made-up address that is never followed; it shows that the base stores null
  // instead of leaving the caller's old value.
  routines.CreateProvider(YDIID{}, &provider);
  EXPECT_EQ(provider, nullptr);
  routines.CreateProvider(YDIID{}, nullptr);  // no out-pointer: nothing to store
}

TEST(PluginLibraryTable, BaseEditionNamesTheSameClasses) {
  YDFC::PluginSupport::YDPluginLibraryArgTable table;
  YDFC::PluginSupport::YDPluginLibraryArgument& a = table.GetArgument(0);
  // The classes reached through the other namespace must follow the same codes: a short in a fresh
  // record gets type 1.
  a.SetShort(2);
  EXPECT_EQ(a.GetType(), 1);
}

}  // namespace
