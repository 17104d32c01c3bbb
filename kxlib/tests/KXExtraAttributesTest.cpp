// The text-style attribute (reading a character's style, applying to a
// text, a range and a tree, resolving the name, the settings section) and
// the extra host attribute with the small routines of the attribute classes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxchecks.h"
#include "kx/kxfileid.h"
#include "kx/kxtextstyle.h"
#include "kx/kxzusatz14.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

class KXExtraAttributesTest : public KXSettingsFileTest {
 protected:
  KDObjectHandle Text(const char* s) { return JD_CreateText(cb(), TXString(s), WorldPt{0, 0}, false, 0); }
  // A text-style resource of the document; answers its index.
  int32_t Style(const char16_t* name) {
    // The resource is created first and then looked up by name, because the attribute works with
    // the index. The caller's check for an index above 0 stops a test whose lookup failed.
    host.Doc().NewResource(kx_text_style::kTextStyleType, name);
    int32_t index = 0;
    EXPECT_TRUE(gSDK->GetIndexByName(TXString(name), index));
    return index;
  }
};

TEST_F(KXExtraAttributesTest, TextStyleOnTextsRangesAndTrees) {
  const int32_t heading = Style(u"Heading");
  const int32_t note = Style(u"Note");
  ASSERT_GT(heading, 0);
  // Eight characters, at positions 0 to 7, so reading position 7 checks the end of the text.
  KDObjectHandle t = Text("abcdefgh");
  kx_text_style s;
  s.set_index(heading);
  // Only the index was set, and the name came with it. The lambda just turns the out parameter
  // into a value.
  EXPECT_EQ(Utf8(TXString([&] {
              TXString n;
              s.get_name(n);
              return n;
            }())),
            "Heading");
  s.apply(cb(), t);
  EXPECT_EQ(gSDK->GetTextStyleResource(t, 7), heading);

  kx_text_style n;
  n.set_index(note);
  // Both ends of the range are included, so 2 to 2 changes one character and its neighbours 1 and
  // 3 keep the heading style.
  n.apply_range(cb(), t, 2, 2);  // one character
  EXPECT_EQ(gSDK->GetTextStyleResource(t, 1), heading);
  EXPECT_EQ(gSDK->GetTextStyleResource(t, 2), note);
  EXPECT_EQ(gSDK->GetTextStyleResource(t, 3), heading);
  n.apply_range(cb(), t, 5, 2);  // reversed: the whole text
  EXPECT_EQ(gSDK->GetTextStyleResource(t, 0), note);
  EXPECT_EQ(gSDK->GetTextStyleResource(t, 7), note);
  // Puts the whole text back to heading, so that the next range has something to change.
  s.apply(cb(), t);
  n.apply_range(cb(), t, 3, 2);  // first just past last: reversed too
  EXPECT_EQ(gSDK->GetTextStyleResource(t, 0), note);
  n.apply_range(cb(), t, -1, 2);  // a negative end: the whole text
  EXPECT_EQ(gSDK->GetTextStyleResource(t, 7), note);

  // Reading: a negative position reads the first character.
  s.apply_range(cb(), t, 0, 0);
  kx_text_style r;
  r.read_at(cb(), t, -3);
  EXPECT_EQ(r.index(), heading);
  r.read_at(cb(), t, 4);
  EXPECT_EQ(r.index(), note);
  EXPECT_FALSE(r.is_by_class());

  // By class over a tree: the texts among the members change, a line not.
  kx_text_style byClass;
  byClass.set_by_class(true);
  KDObjectHandle group = JD_CreateGroup(cb());
  KDObjectHandle inner = Text("in");
  JD_AddObjectToContainer(cb(), inner, group);
  byClass.apply_tree(cb(), group);
  EXPECT_TRUE(gSDK->GetTextStyleResourceByClass(inner, 0));
  // The text t is not in the group, so the walk over the tree must not reach it.
  EXPECT_FALSE(gSDK->GetTextStyleResourceByClass(t, 0));
  kx_text_style fromClass;
  // The object gets an index before the read, to show that reading a by-class text leaves it
  // alone.
  fromClass.set_index(note);
  fromClass.read(cb(), inner);
  EXPECT_TRUE(fromClass.is_by_class());
  EXPECT_EQ(fromClass.index(), note) << "by class keeps the index and name";

  // Equality ignores the index; the flags and names count.
  kx_text_style a, b;
  a.set_name(TXString("Heading"));
  b.set_name(TXString("Heading"));
  // Setting the index also sets the name, so the name is set once more and only the index tells a
  // and b apart.
  b.set_index(heading);
  b.set_name(TXString("Heading"));
  EXPECT_TRUE(a.equals(&b));
  b.set_by_class(true);
  EXPECT_FALSE(a.equals(&b));
  EXPECT_FALSE(a.equals(nullptr));
}

TEST_F(KXExtraAttributesTest, TextStyleResolvingAndSection) {
  const int32_t heading = Style(u"Heading");
  kx_text_style s;
  s.set_name(TXString("Heading"));
  s.resolve_index(cb());
  EXPECT_EQ(s.index(), heading);
  s.set_name(TXString("Unknown"));
  s.resolve_index(cb());
  EXPECT_EQ(s.index(), heading) << "an unknown name leaves the index";
  s.set_by_class(true);
  // Under by class this routine resets the index to 0, where the plain resolving above left it at
  // the heading.
  s.resolve_with_import(cb());
  EXPECT_EQ(s.index(), 0);
  kx_text_style none;
  // A new object was enough for resolve_index above to find the name. This routine needs an index
  // other than 0 before it looks anything up.
  none.set_name(TXString("Heading"));
  none.resolve_with_import(cb());
  EXPECT_EQ(none.index(), 0) << "index 0: nothing is looked up";

  kx_text_style w;
  w.set_index(heading);
  w.set_by_class(false);
  // The name was never set by hand; it came with the index. Name is also the one key written
  // without spaces around its equals sign.
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { w.write_text(cb(), f, e); });
  EXPECT_EQ(text, ">>TextStyleResource>>\r\nVersion = 2\r\nFlags = 0\r\nName=Heading\r\n<<TextStyleResource<<\r\n");

  struct Row {
    const char* what;
    // The text begins after the opening line of the section, because read_text expects its caller
    // to have consumed that line.
    std::string section;
    int32_t flags;
    const char* name;
    std::string error;
  };
  // The version in the file does not replace the object's own 2. In the unknown key row Flags = 1
  // comes before the error, yet the flags stay 0, so a failed read leaves the object as it was.
  const Row rows[] = {
      {"version 7", "Version = 7\nFlags = 1\nName = Heading\n<<TextStyleResource<<\n", 1, "Heading", ""},
      {"empty name", "Flags = 0\nName =\n<<TextStyleResource<<\n", 0, "", ""},
      {"unknown key", "Flags = 1\nFarbe = 3\n", 0, "", std::string(kKXFileErrors) + "|70|Farbe = 3"},
      {"no =", "Flags 1\n", 0, "", std::string(kKXFileErrors) + "|69|Flags 1"},
  };
  for (const Row& r : rows) {
    kx_file_id f;
    Lines(r.section, f);
    kx_text_style back;
    kxerror e;
    back.read_text(cb(), &f, e);
    f.close();
    EXPECT_EQ(e.is_ok() ? "" : Describe(e), r.error) << r.what;
    EXPECT_EQ(back.version(), 2) << r.what;
    EXPECT_EQ(back.flags(), r.flags) << r.what;
    TXString name;
    back.get_name(name);
    EXPECT_EQ(Utf8(name), r.name) << r.what;
  }
}

TEST_F(KXExtraAttributesTest, ExtraHostAttribute) {
  zusatzkram14 z;
  EXPECT_EQ(z.daten[34], 100);
  int16_t w40 = 0;
  // The data is a plain byte block, so the 16-bit value at byte 40 is copied out and not read
  // through a cast pointer.
  std::memcpy(&w40, z.daten + 40, 2);
  EXPECT_EQ(w40, 1);
  // The byte layout is fixed: the 16-bit value fills bytes 40 and 41, nach_klasse follows at 42
  // and aktiv at 44. Moving or widening a field fails here.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&z.nach_klasse) - reinterpret_cast<const uint8_t*>(&z), 42);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&z.aktiv) - reinterpret_cast<const uint8_t*>(&z), 44);

  // Off and off: equal whatever the data; on and by class: equal.
  zusatzkram14 a, b;
  // From here on a and b differ in byte 8, so the switches alone decide each answer below.
  a.daten[8] = 5;
  EXPECT_TRUE(a.equals(&b));
  a.set_on(1), b.set_on(1);
  EXPECT_FALSE(a.equals(&b)) << "the host compares the data";
  a.set_by_class(1), b.set_by_class(1);
  EXPECT_TRUE(a.equals(&b));
  EXPECT_FALSE(a.equals(nullptr));

  // Applied to a container: members and the container; by class leaves the
  // object's data block.
  KDObjectHandle group = JD_CreateGroup(cb());
  KDObjectHandle line = JD_CreateLine(cb(), WorldPt{0, 0}, WorldPt{1, 1});
  JD_AddObjectToContainer(cb(), line, group);
  zusatzkram14 data;
  data.set_on(1);
  data.daten[8] = 42;
  data.apply_to_tree(cb(), group, nullptr);
  zusatzkram14 back;
  back.read_from_object(cb(), line);
  EXPECT_TRUE(back.is_on());
  EXPECT_EQ(back.daten[8], 42);
  back.read_from_object(cb(), group);
  EXPECT_EQ(back.daten[8], 42);
  zusatzkram14 classed;
  classed.set_on(1);
  classed.set_by_class(1);
  // The 7 differs from the 42 already on the line, so it would show below if the data block were
  // overwritten.
  classed.daten[8] = 7;
  classed.apply_to_object(cb(), line, nullptr);
  back.read_from_object(cb(), line);
  EXPECT_TRUE(back.is_by_class());
  EXPECT_EQ(back.daten[8], 42);

  // The document defaults.
  data.write_to_document(cb());
  zusatzkram14 doc;
  EXPECT_TRUE(doc.read_from_document(cb()));
  EXPECT_EQ(doc.daten[8], 42);
  EXPECT_TRUE(doc.is_on());
}

TEST_F(KXExtraAttributesTest, SmallRoutines) {
  int32_t first = -1, count = 0, last = 99;
  // Counting 4, 5 and 6 sets first to 4 and count to 3, so last becomes 4 + 3 - 1 = 6.
  for (int32_t i : {4, 5, 6}) kx_count_index(i, first, count);
  kx_last_index(first, count, last);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 6);
  // A negative first or count leaves last untouched. Computed anyway, this call would give 1 and
  // the next one 0.
  kx_last_index(-1, 3, last);
  EXPECT_EQ(last, 6);
  kx_last_index(2, -1, last);
  EXPECT_EQ(last, 6);

  char target[16] = "keep";
  kx_copy_if_shorter(target, "12345678", 10);
  EXPECT_STREQ(target, "12345678");
  // Nine characters and their terminator make 10, which is not below the limit of 10. The target
  // is emptied, not cut short.
  kx_copy_if_shorter(target, "123456789", 10);
  EXPECT_STREQ(target, "");

  const std::string hundred(100, 'a');
  char field[90];
  // The field is filled with x beforehand, so a terminator that is not written shows up.
  std::memset(field, 'x', sizeof field);
  kx_text_to_name_field(TXString(hundred.c_str()), field);
  EXPECT_EQ(std::strlen(field), 88u);
  EXPECT_EQ(field[89], 0);
  std::memset(field, 'x', sizeof field);
  // This copy keeps 89 characters where the text version keeps 88; both end the 90-byte field with
  // a zero.
  kx_copy_name_field(hundred.c_str(), field);
  EXPECT_EQ(std::string(field, 89), std::string(89, 'a'));
  EXPECT_EQ(field[89], 0);
  kx_copy_name_field("ab", field);
  EXPECT_EQ(field[2], 0);
  // Byte 88 held an a from the long name, so the zero shows that the rest of the field is cleared
  // after a short one.
  EXPECT_EQ(field[88], 0);

  EXPECT_TRUE(kx_is_vtab_or_quote(11));
  EXPECT_TRUE(kx_is_vtab_or_quote(u'"'));
  EXPECT_FALSE(kx_is_vtab_or_quote(u'\''));
  uint8_t out = 9;
  // All bits of -1 are set, mask 4 included, but a negative value counts as having no flags. The
  // out value is written on a refusal too, 9 becoming 0.
  EXPECT_FALSE(kx_test_flags_into(-1, 4, out));
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(kx_test_flags_into(6, 4, out));
  int16_t flag = 0;
  EXPECT_TRUE(kx_bool_to_flag16(7, flag));
  EXPECT_EQ(flag, 1);

  uint8_t record[76];
  // Each byte holds its own position, so a result tells where it came from: 0 and 1 change places,
  // as do 22 with 23 and 70 with 71, while 4 and 24 stay.
  for (int i = 0; i < 76; ++i) record[i] = uint8_t(i);
  kx_swap_record76(record);
  EXPECT_EQ(record[0], 1);
  EXPECT_EQ(record[1], 0);
  EXPECT_EQ(record[4], 4);
  EXPECT_EQ(record[70], 71);
  EXPECT_EQ(record[22], 23);
  EXPECT_EQ(record[24], 24);

  // The host's name check: a refusal is shown.
  EXPECT_TRUE(kx_check_name(TXString("Fresh name")));
  const size_t before = Alerts().size();
  EXPECT_FALSE(kx_check_name(TXString("")));
  EXPECT_EQ(Alerts().size(), before + 1);
  EXPECT_FALSE(kx_check_name(TXString("Layer-1")));
  EXPECT_EQ(Alerts().size(), before + 2);
}

}  // namespace
}  // namespace kxtest
