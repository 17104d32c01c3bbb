// The class attribute: resolving names against the document, its stored
// records, its travel through the cursor and its settings-text section.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattrwalk.h"
#include "kx/kxclasspopup.h"
#include "kx/kxfileid.h"
#include "kx/kxklassenkram.h"
#include "kx/kxpreffiles.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"

// The records are packed as they are stored: a field wider than a byte may
// sit off its alignment, so checks read it by value (+field), never bind a
// reference to it.

namespace kxtest {
namespace {

class KXClassAttributeTest : public KXTest {
 protected:
  int32_t NewClass(const char16_t* name) {
    host.Doc().NewClass(name);
    return host.Doc().ClassIndexOf(name);
  }
};

TEST_F(KXClassAttributeTest, NamesResolveAgainstTheDocument) {
  const int32_t posts = NewClass(u"Posts");
  klassenkram14 a;
  EXPECT_EQ(a.kind(), 1);
  EXPECT_EQ(a.class_index_for(gHostCallBack, false), 0);
  EXPECT_EQ(a.class_index_for(gHostCallBack, true), JD_GetActiveClass(gHostCallBack));

  a.set_class_name(TXString("Posts"));
  EXPECT_EQ(a.kind(), 3);
  EXPECT_EQ(a.class_index_for(gHostCallBack, false), posts);
  EXPECT_TRUE(a.is_named_class());

  // A name the document lacks: kept only with the create bit.
  klassenkram14 b;
  b.set_class_name(TXString("Glass"));
  EXPECT_EQ(b.kind(), 1);
  EXPECT_TRUE(b.get_name().IsEmpty());
  // ... and a dimension-class attribute stays one; an existing name still
  // makes it a named class.
  klassenkram14 dim;
  dim.set_dimension_class();
  dim.set_class_name(TXString("Glass"));
  EXPECT_EQ(dim.kind(), 2);
  EXPECT_TRUE(dim.get_name().IsEmpty());
  dim.set_class_name(TXString("Posts"));
  EXPECT_EQ(dim.kind(), 3);

  // The none and dimension classes are the ones the host names: the
  // dimension class's name is the document's, none while it has none.
  klassenkram14 none, dimension;
  none.set_none_class();
  dimension.set_dimension_class();
  TXString name;
  const size_t noneAsked = host.Log().Count("ISDK::GetNoneClass"), numbered = host.Log().Count("JD_GetNoneClassIndex");
  EXPECT_EQ(none.class_index_for(gHostCallBack, false), 1);
  EXPECT_EQ(host.Log().Count("ISDK::GetNoneClass"), noneAsked + 1);
  EXPECT_EQ(host.Log().Count("JD_GetNoneClassIndex"), numbered);
  EXPECT_EQ(dimension.class_index_for(gHostCallBack, false), 0);
  dimension.get_class_name(gHostCallBack, name);
  EXPECT_TRUE(name.IsEmpty());
  const int32_t dimensions = NewClass(u"Dimension");
  const size_t dimensionAsked = host.Log().Count("ISDK::GetDimensionClass");
  EXPECT_EQ(dimension.class_index_for(gHostCallBack, false), dimensions);
  EXPECT_EQ(dimension.class_index(gHostCallBack), dimensions);
  EXPECT_EQ(host.Log().Count("ISDK::GetDimensionClass"), dimensionAsked + 2);
  dimension.get_class_name(gHostCallBack, name);
  EXPECT_EQ(Utf8(name), "Dimension");
  klassenkram14 fromIndex;
  fromIndex.set_class_index(gHostCallBack, dimensions);
  EXPECT_EQ(fromIndex.kind(), 2);
  fromIndex.set_class_index(gHostCallBack, 1);
  EXPECT_EQ(fromIndex.kind(), 1);
  host.Doc().DeleteClass(dimensions);
  klassenkram14 c;
  c.set_flags(klassenkram14::kCreate);
  c.set_class_name(TXString("Glass"));
  EXPECT_EQ(c.kind(), 3);
  EXPECT_EQ(Utf8(c.get_name()), "Glass");
  klassenkram14 n;
  n.set_flags(klassenkram14::kCreate);
  n.set_class_name(TXString("Nessuna"));
  EXPECT_EQ(n.kind(), 1);
  EXPECT_TRUE(n.get_name().IsEmpty());
  // The none and dimension names are matched exactly, case included: another
  // spelling is a class to be created under that name.
  const struct {
    const char* name;
    int16_t kind;
    const char* kept;
  } special[] = {{"Keine", 1, ""}, {"keine", 3, "keine"}, {"Quote", 2, ""}, {"QUOTE", 3, "QUOTE"},
                 {"NESSUNA", 3, "NESSUNA"}};
  for (const auto& s : special) {
    klassenkram14 k;
    k.set_flags(klassenkram14::kCreate);
    k.set_class_name(TXString(s.name));
    EXPECT_EQ(k.kind(), s.kind) << s.name;
    EXPECT_EQ(Utf8(k.get_name()), s.kept) << s.name;
  }

  // Applying creates the class; the active-class mode leaves the name.
  const ydhost::ObjectId line = host.Doc().NewObject(ydhost::kLineNode, host.Doc().State().activeLayer).id;
  c.apply_to_object(gHostCallBack, ydhost::Document::HandleOf(line), nullptr);
  const int32_t glass = host.Doc().ClassIndexOf(u"Glass");
  ASSERT_GT(glass, 0);
  EXPECT_EQ(host.Doc().Find(line)->classIndex, glass);
  klassenkram14 active;
  active.init_use_class();
  active.resolve(gHostCallBack);
  EXPECT_EQ(active.class_index(gHostCallBack), -1);
  klasse_setzen_params params;
  params.klasse_aktiv = posts;
  active.apply_to_object(gHostCallBack, ydhost::Document::HandleOf(line), &params);
  EXPECT_EQ(host.Doc().Find(line)->classIndex, posts);
  active.apply_to_object(gHostCallBack, ydhost::Document::HandleOf(line), nullptr);  // no target: nothing
  EXPECT_EQ(host.Doc().Find(line)->classIndex, posts);

  // Equality: active modes are equal whatever their names.
  klassenkram14 a1, a2;
  a1.init_use_class();
  a2.init_use_class();
  a2.set_kind(3);
  EXPECT_TRUE(a1.equals(&a2));
  EXPECT_FALSE(a1.equals(nullptr));
  EXPECT_FALSE(a.equals(&c));
  // Named classes compare their names exactly.
  klassenkram14 upper, lower, same;
  for (klassenkram14* k : {&upper, &lower, &same}) k->set_flags(klassenkram14::kUse | klassenkram14::kCreate);
  upper.set_class_name(TXString("Fence"));
  lower.set_class_name(TXString("fence"));
  same.set_class_name(TXString("Fence"));
  EXPECT_FALSE(upper.equals(&lower));
  EXPECT_TRUE(upper.equals(&same));

  // The mode class: the active class in active-class mode, the as-object
  // class in as-object mode (active winning), none for a chosen bit alone.
  const int32_t rails = NewClass(u"Rails");
  klasse_setzen_params targets;
  targets.klasse_aktiv = posts;
  targets.klasse_wie_objekt = rails;
  const struct {
    int32_t flags, expected;
  } modes[] = {{1 | 2 | 4, posts},      {1 | 8 | 16, rails}, {1 | 2 | 4 | 8 | 16, posts},
               {1 | 2, glass},          {1 | 16, glass},     {1 | 2 | 8 | 16, rails}};
  for (const auto& m : modes) {
    klassenkram14 k;
    k.set_flags(m.flags);
    const ydhost::ObjectId object = host.Doc().NewObject(ydhost::kLineNode, host.Doc().State().activeLayer).id;
    gSDK->SetObjectClass(ydhost::Document::HandleOf(object), glass);
    k.apply_to_object(gHostCallBack, ydhost::Document::HandleOf(object), &targets);
    EXPECT_EQ(host.Doc().Find(object)->classIndex, m.expected) << m.flags;
  }
}

// The class walks reach every depth of a tree: far below where a walk by
// recursion would have had to stop.
TEST_F(KXClassAttributeTest, ClassWalksReachTheDeepestMember) {
  const int32_t glass = NewClass(u"Glass"), keep = NewClass(u"Keep"), target = NewClass(u"Target");
  ydhost::Document& doc = host.Doc();
  const ydhost::ObjectId outer = doc.NewObject(ydhost::kGroupNode, doc.State().activeLayer).id;
  ydhost::ObjectId inner = outer;
  for (int i = 0; i < 3000; ++i) inner = doc.NewObject(ydhost::kGroupNode, inner).id;
  const ydhost::ObjectId deep = doc.NewObject(ydhost::kLineNode, inner).id;
  const ydhost::ObjectId kept = doc.NewObject(ydhost::kLineNode, inner).id;
  auto H = [](ydhost::ObjectId id) { return ydhost::Document::HandleOf(id); };
  gSDK->SetObjectClass(H(deep), glass);
  gSDK->SetObjectClass(H(kept), keep);

  kx_class_list list;
  kx_collect_changed_classes(H(outer), list, target, 0);
  bool found = false;
  for (const auto& [h, c] : list) found = found || (h == H(deep) && c == glass);
  EXPECT_TRUE(found);

  // Applied to the members too, with "Keep" excluded: the deepest line
  // takes the class, the excluded one keeps its own.
  gSDK->SetObjectClass(H(outer), target);
  klassenkram14 k;
  k.set_flags(klassenkram14::kUse | klassenkram14::kCreate);
  k.set_class_name(TXString("Target"));
  klasse_setzen_params params;
  params.auch_uos = true;
  params.anzahl_ausschluss = 1;
  params.ausschluss[0] = keep;
  k.apply_to_object(gHostCallBack, H(outer), &params);
  EXPECT_EQ(doc.Find(deep)->classIndex, target);
  EXPECT_EQ(doc.Find(kept)->classIndex, keep);
}

// Under a class-name standard a named class is the standard's class: its
// name is the standard's, and a missing one is created from the standard's
// row, not under the universal name.
TEST_F(KXClassAttributeTest, AClassNameStandardNamesAndCreatesTheClass) {
  const std::vector<std::vector<std::u16string>> rows = {
      {u"Generic", u"Std-A", u"Pen Colour", u"Line Weight", u"Pen Pattern", u"Fill Pattern", u"Fill Fore",
       u"Fill Back", u"Use Attributes", u"Description"},
      {u"Railings", u"A-Rail", u"3", u"14", u"2", u"1", u"5", u"6", u"FALSE", u"Railings"}};
  ASSERT_TRUE(UseClassNameStandard(rows, false));
  klassenkram14 k;
  k.set_flags(klassenkram14::kCreate);
  k.set_class_name(TXString("Railings"));
  ASSERT_EQ(k.kind(), 3);
  TXString name;
  k.get_class_name(gHostCallBack, name);
  EXPECT_EQ(Utf8(name), "A-Rail");

  KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{10, 0});
  JD_AddObjectToContainer(gHostCallBack, line, JD_GetActiveLayer(gHostCallBack));
  k.apply_to_object(gHostCallBack, line, nullptr);
  const int32_t rail = host.Doc().ClassIndexOf(u"A-Rail");
  EXPECT_GT(rail, 0);
  EXPECT_EQ(JD_GetObjectClass(gHostCallBack, line), rail);
  EXPECT_LE(host.Doc().ClassIndexOf(u"Railings"), 0);
  EXPECT_EQ(k.class_index_for(gHostCallBack, false), rail);
}

// Without a call-back there is no class; making a class active never creates
// one; the dialogs' text follows the mode; the oldest record is read.
TEST_F(KXClassAttributeTest, DisplayTextOldestRecordAndMakingActive) {
  const int32_t posts = NewClass(u"Posts");
  klassenkram14 named;
  named.set_class_name(TXString("Posts"));
  EXPECT_EQ(named.class_index_for(gHostCallBack, true), posts);
  EXPECT_EQ(named.class_index_for(nullptr, true), 0);

  klassenkram14 missing;
  missing.set_flags(klassenkram14::kUse | klassenkram14::kCreate);
  missing.set_class_name(TXString("Not-Yet"));
  ASSERT_EQ(missing.kind(), 3);
  const int32_t before = JD_GetActiveClass(gHostCallBack);
  missing.make_active(gHostCallBack);
  missing.apply_to_object(gHostCallBack, nullptr, nullptr);
  EXPECT_EQ(host.Doc().ClassIndexOf(u"Not-Yet"), 0);
  EXPECT_EQ(JD_GetActiveClass(gHostCallBack), before);
  const size_t activations = host.Log().Count("ISDK::SetActiveClass");
  named.make_active(gHostCallBack);
  EXPECT_EQ(JD_GetActiveClass(gHostCallBack), posts);
  EXPECT_EQ(host.Log().Count("ISDK::SetActiveClass"), activations + 1);

  TXString text, expected;
  named.get_display_text(gHostCallBack, text);
  EXPECT_EQ(Utf8(text), "Posts");
  const TXString file("RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings");
  klassenkram14 active;
  active.init_use_class();
  active.set_kind(3);
  active.get_display_text(gHostCallBack, text);
  kx_get_string_nr(gHostCallBack, expected, file, 17);
  EXPECT_EQ(Utf8(text), Utf8(expected));
  klassenkram14 object;
  object.init_as_object();
  object.get_display_text(gHostCallBack, text);
  kx_get_string_nr(gHostCallBack, expected, file, 16);
  EXPECT_EQ(Utf8(text), Utf8(expected));
  // Outside the modes the attribute is normalised before it is shown.
  klassenkram14 gone;
  gone.set_flags(klassenkram14::kUse);
  gone.set_kind(3);
  gone.read_text_line(gHostCallBack, TXString("Klasse=Nowhere"), *std::make_unique<kxerror>());
  gone.get_display_text(gHostCallBack, text);
  EXPECT_EQ(gone.kind(), 1);
  EXPECT_TRUE(gone.get_name().IsEmpty());

  named.clear_name();
  EXPECT_TRUE(named.get_name().IsEmpty());
  EXPECT_EQ(named.kind(), 3);

  struct Row {
    const char* name;
    uint8_t use;
    int16_t kind;
    const char* kept;
    int32_t flags;
  };
  // A stored name is kept as the newer records keep theirs.
  const Row rows[] = {{"Posts", 1, 3, "Posts", klassenkram14::kUse},
                      {"Posts", 0, 3, "Posts", 0},
                      {"Nowhere", 1, 1, "", klassenkram14::kUse},
                      {"", 1, 1, "", klassenkram14::kUse}};
  for (const Row& r : rows) {
    kk_alt old{};
    old.field = 7;
    old.name[0] = uint8_t(std::strlen(r.name));
    std::memcpy(old.name + 1, r.name, old.name[0]);
    old.use = r.use;
    klassenkram14 k;
    k.set_flags(0x7FF);
    k.import_old_record(gHostCallBack, &old);
    EXPECT_EQ(k.kind(), r.kind) << r.name;
    EXPECT_EQ(Utf8(k.get_name()), r.kept) << r.name;
    EXPECT_EQ(k.flags(), r.flags) << r.name;
  }
  klassenkram14 none;
  none.set_flags(0x7FF);
  none.import_old_record(gHostCallBack, nullptr);
  EXPECT_EQ(none.flags(), 0);
}

// A class to be created is also the text the pop-up looks for among its
// choices.
TEST_F(KXClassAttributeTest, AClassToBeCreatedIsThePopupsSearchText) {
  klassenkram14 k;
  k.set_flags(klassenkram14::kUse | klassenkram14::kCreate);
  k.set_class_name(TXString("Fresh-Class"));
  kx_klassen_popup popup;
  popup.add_standard_class(TXString("Other"));
  k.write_to_popup(popup);
  int32_t kind = 0;
  TXString name;
  popup.get_selection(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kNew);
  EXPECT_EQ(Utf8(name), "Fresh-Class");
  CallBackBlock* cb = gHostCallBack;
  const int32_t dialog = JD_CreateLayoutDialog(cb, TXString("Classes"), true, TXString("OK"), TXString("Cancel"));
  gSDK->CreatePullDownMenu(dialog, 4, 12);
  ASSERT_TRUE(popup.fill_control(dialog, 4));
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(cb, dialog, 4, &selected);
  EXPECT_EQ(selected, 1);
}

TEST_F(KXClassAttributeTest, PopupEntriesAndTakingTheActiveClassOver) {
  struct Case {
    int32_t flags, active, asObject;
  };
  const Case cases[] = {{0, -1, -1}, {4, 0, -1}, {8, -1, 0}, {12, 1, 0}, {1 | 4 | 8, 1, 0}};
  for (const Case& c : cases) {
    klassenkram14 k;
    k.set_flags(c.flags);
    EXPECT_EQ(k.active_entry_index(), c.active) << c.flags;
    EXPECT_EQ(k.as_object_entry_index(), c.asObject) << c.flags;
  }
  host.Doc().NewClass(u"Walls");
  klassenkram14 source;
  source.set_kind(3);
  source.set_class_name(TXString("Walls"));
  ASSERT_EQ(Utf8(source.get_name()), "Walls");
  klassenkram14 a;
  a.set_flags(klassenkram14::kUse | klassenkram14::kActiveChosen | klassenkram14::kActiveOffered);
  a.take_active_from(&source);
  EXPECT_EQ(Utf8(a.get_name()), "Walls");
  EXPECT_EQ(a.flags(), klassenkram14::kUse);
  // Only one of the two switches: they are cleared, the class stays.
  klassenkram14 b;
  b.set_flags(klassenkram14::kUse | klassenkram14::kActiveChosen);
  b.take_active_from(&source);
  EXPECT_TRUE(b.get_name().IsEmpty());
  EXPECT_EQ(b.flags(), klassenkram14::kUse);
  // Not in use: nothing changes.
  klassenkram14 c;
  c.set_flags(klassenkram14::kActiveChosen | klassenkram14::kActiveOffered);
  c.take_active_from(&source);
  EXPECT_EQ(c.flags(), klassenkram14::kActiveChosen | klassenkram14::kActiveOffered);
}

TEST_F(KXClassAttributeTest, StoredRecordsKeepNamedClassesAndShortRecordsLoseLongNames) {
  NewClass(u"Posts");
  klassenkram14 a;
  a.set_class_name(TXString("Posts"));
  kk9 r;
  ASSERT_TRUE(a.export_tag(&r).is_ok());
  EXPECT_STREQ(r.name, "Posts");
  EXPECT_EQ(+r.pair[0], 0);
  klassenkram14 back;
  ASSERT_TRUE(back.import_tag(&r).is_ok());
  EXPECT_EQ(back.kind(), 3);
  EXPECT_EQ(Utf8(back.get_name()), "Posts");

  klassenkram14 longName;
  longName.set_flags(klassenkram14::kUse | klassenkram14::kCreate);
  longName.set_class_name(TXString(std::string(120, 'c')));
  ASSERT_TRUE(longName.export_tag(&r).is_ok());
  EXPECT_EQ(+r.name[0], 0);
  kk wide;
  ASSERT_TRUE(longName.export_tag(&wide).is_ok());
  EXPECT_EQ(+wide.name[0], 120);

  EXPECT_TRUE(back.import_tag(static_cast<const kk9*>(nullptr)).is_error(TXString(kKXFileErrors), 55));
  EXPECT_EQ(back.kind(), 1);
}

TEST_F(KXClassAttributeTest, ClassRecordQueriesEqualityAndResolution) {
  const int32_t posts = NewClass(u"Posts");
  CallBackBlock* cb = gHostCallBack;
  // The two mode queries read the offered bits.
  struct Case {
    int32_t flags, active, asObject;
  } cases[] = {{0, -1, -1}, {1, -1, -1}, {4, 0, -1}, {4 | 8, 1, 0}, {8, -1, 0}, {1 | 2, -1, -1}};
  for (const Case& c : cases) {
    kk r;
    r.init();
    r.flags = c.flags;
    EXPECT_EQ(r.active_query(), +c.active) << c.flags;
    EXPECT_EQ(r.as_object_query(), +c.asObject) << c.flags;
  }

  kk a, b;
  a.init_use_class();
  b.init_use_class();
  EXPECT_EQ(+a.flags, 39);
  a.set_name(TXString("Posts"));
  b.set_name(TXString("Rails"));
  b.value1 = 3;
  EXPECT_TRUE(a.equal(b));  // both take the active class
  a.init_as_object();
  b.init_as_object();
  EXPECT_EQ(+a.flags, 61);
  b.set_name(TXString("Rails"));
  EXPECT_TRUE(a.equal(b));
  a.init(), b.init();
  b.set_name(TXString("Rails"));
  EXPECT_TRUE(a.equal(b));  // neither is used
  a.flags = 1;
  EXPECT_FALSE(a.equal(b));
  b.flags = 1;
  a.set_name(TXString("posts"));
  b.set_name(TXString("Posts"));
  EXPECT_FALSE(a.equal(b));  // names compare exactly
  a.set_name(TXString("Posts"));
  EXPECT_TRUE(a.equal(b));
  a.pairs[499] = 1;
  EXPECT_FALSE(a.equal(b));

  // The active class taken over as a name; an active bit alone is cleared.
  kk f;
  f.init_use_class();
  f.fix_active_class(TXString("Posts"));
  EXPECT_EQ(+f.flags, 1 | 32);
  TXString name;
  f.get_name(name);
  EXPECT_EQ(Utf8(name), "Posts");
  f.flags = 1 | 4;
  f.fix_active_class(TXString("Other"));
  EXPECT_EQ(+f.flags, 1);
  f.get_name(name);
  EXPECT_EQ(Utf8(name), "Posts");
  f.flags = 2 | 4;  // not used: nothing
  f.fix_active_class(TXString("Other"));
  EXPECT_EQ(+f.flags, 6);

  // Indices: the name's, none in a chosen mode, the active class as the
  // fallback.
  kk n;
  n.init();
  n.flags = 1;
  n.set_name(TXString("Posts"));
  EXPECT_EQ(n.class_index(cb), posts);
  EXPECT_EQ(n.class_index_or_active(cb), posts);
  n.flags = 1 | 2;
  EXPECT_EQ(n.class_index(cb), -1);
  n.set_name(TXString("Glass"));
  n.flags = 1;
  EXPECT_EQ(n.class_index_or_active(cb), JD_GetActiveClass(cb));
  n.flags = 0;
  n.set_name(TXString("Posts"));
  EXPECT_EQ(n.class_index_or_active(cb), JD_GetActiveClass(cb));

  // A missing name becomes the none class's unless it is to be created.
  TXString none;
  JD_GetClassName(cb, JD_GetNoneClassIndex(cb), none);
  n.set_name(TXString("Glass"));
  n.flags = 32;
  n.resolve_name(cb);
  n.get_name(name);
  EXPECT_EQ(Utf8(name), "Glass");
  n.flags = 1;
  n.resolve_name(cb);
  n.get_name(name);
  EXPECT_EQ(Utf8(name), Utf8(none));
  n.set_name(TXString("Posts"));
  n.resolve_name(cb);
  n.get_name(name);
  EXPECT_EQ(Utf8(name), "Posts");
  kk fresh;
  fresh.init_resolved(cb);
  fresh.get_name(name);
  EXPECT_EQ(Utf8(name), Utf8(none));

  char text[300];
  a.init_as_object();
  a.set_name(TXString("Posts"));
  a.dump(text, sizeof text);
  EXPECT_STREQ(text, "KK:<Posts>,CH=1, flags = 61, 0, 0; Aktive = N (J), WieObjekt = J (J)");

  // Into the attribute: field by field, without resolving.
  kk g;
  g.init();
  g.flags = 1 | 32;
  g.set_name(TXString("Glass"));
  g.pairs[7] = 9;
  klassenkram14 k;
  g.to_klassenkram14(&k);
  EXPECT_EQ(Utf8(k.get_name()), "Glass");
  EXPECT_EQ(k.flags(), 33);
  kk back;
  ASSERT_TRUE(k.export_tag(&back).is_ok());

  // The short record: with or without the first pair.
  kk9 s;
  s.init();
  std::strcpy(s.name, "Posts");
  s.flags = 1;
  s.pair[0] = 5;
  klassenkram14 into;
  into.set_class_name(TXString("Other"));
  ASSERT_TRUE(s.to_klassenkram14(&into));
  EXPECT_EQ(Utf8(into.get_name()), "Posts");
  EXPECT_FALSE(s.to_klassenkram14(nullptr));
  ASSERT_TRUE(s.to_klassenkram14_reset(&into));
  EXPECT_EQ(into.flags(), 1);
  kk9 out;
  klassenkram14 longName;
  longName.set_flags(klassenkram14::kUse | klassenkram14::kCreate);
  longName.set_class_name(TXString(std::string(130, 'c')));
  EXPECT_FALSE(out.from_klassenkram14(cb, &longName));
  EXPECT_EQ(+out.name[0], 0);
  EXPECT_EQ(+out.flags, klassenkram14::kUse | klassenkram14::kCreate);
  klassenkram14 named;
  named.set_class_name(TXString("Posts"));
  EXPECT_TRUE(out.from_klassenkram14(cb, &named));
  EXPECT_STREQ(out.name, "Posts");
}

TEST_F(KXClassAttributeTest, ClassSwitchesAndParametersText) {
  klassenflags f;
  f.use[2] = 1;
  f.change[4] = 0;
  char text[200];
  f.dump(text, sizeof text);
  EXPECT_STREQ(text, "[use,ch] FC (0,1), PC (0,1), FP (1,1), PP (0,1), LW (0,0)");
  klasse_setzen_params p;
  for (int i = 0; i < 6; ++i) p.add_class(i + 10);
  EXPECT_EQ(+p.anzahl_ausschluss, 5);
  EXPECT_EQ(+p.ausschluss[4], 14);
  KDObjectHandle h = reinterpret_cast<KDObjectHandle>(uintptr_t(8));
  EXPECT_FALSE(p.has_object(h));
  p.add_object(h);
  EXPECT_TRUE(p.has_object(h));
  p.init();
  EXPECT_EQ(+p.anzahl_ausschluss, 0);
  EXPECT_EQ(+p.klasse_aktiv, -1);
  EXPECT_FALSE(p.has_object(h));
}

TEST_F(KXClassAttributeTest, TheCursorCarriesTheClassAndOlderTablesAreNamedClasses) {
  NewClass(u"Posts");
  klassenkram14 a, missing;
  a.set_class_name(TXString("Posts"));
  missing.set_flags(klassenkram14::kUse | klassenkram14::kCreate);
  missing.set_class_name(TXString("Later"));
  ft12 t;
  kxerror e;
  ft12_io w;
  a.transfer(t, w, TXString(), e);
  missing.transfer(t, w, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_TRUE(kx_test_bit(missing.flags(), 6));  // the writer's value keeps the mark
  EXPECT_EQ(w.counter(ft12_io::cSI32), 8);
  EXPECT_EQ(w.counter(ft12_io::cSI16), 2 + 2);  // two piece counts, two kinds
  ft12_io r;
  r.set_read_mode();
  klassenkram14 ra, rm;
  ra.transfer(t, r, TXString(), e);
  rm.transfer(t, r, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_TRUE(ra.equals(&a));
  EXPECT_EQ(Utf8(rm.get_name()), "Later");
  EXPECT_FALSE(kx_test_bit(rm.flags(), 6));

  // Format 26 stores the name as one length-prefixed string and no kind: a
  // read class is a named class.
  ft12 old;
  old.m_version = 26;
  old.set_format_from_version();
  old.m_utf8_text = 1;
  kxerror e2;
  ft12_io w2;
  klassenkram14 k;
  k.set_class_name(TXString("Posts"));
  unsigned char stored[256];
  kx_string_to_pstring(stored, k.get_name());
  w2.transfer_pstring(stored, old, TXString(), kTXEncodingUTF8, e2);
  int32_t words[3] = {k.flags(), 0, 0};
  for (int32_t& word : words) w2.transfer_si32(word, old, TXString(), e2);
  ASSERT_TRUE(e2.is_ok()) << Describe(e2);
  ft12_io r2;
  r2.set_read_mode();
  klassenkram14 rk;
  rk.transfer(old, r2, TXString(), e2);
  ASSERT_TRUE(e2.is_ok()) << Describe(e2);
  EXPECT_EQ(rk.kind(), 3);
  EXPECT_EQ(Utf8(rk.get_name()), "Posts");
}

TEST_F(KXClassAttributeTest, TheSectionReadsItsKeysAndRefusesOthers) {
  struct Case {
    const char* lines;
    int32_t flags;
    int16_t kind;
    const char* name;
    int32_t error;  // 0, 69 or 70
    // What follows the lines in the file.
    const char* tail = "##Klasse Ende##\nKlasse=after\n";
  };
  const Case cases[] = {
      {"Klasse=Rail = top\nFlag 1 = -1\n", -1, 1, "Rail = top", 0},
      {"Klasse=\nKlasse verwenden = ja\n", 1, 1, "", 0},
      {"Klasse verwenden = x\n", 0, 1, "", 70},
      {"Klassentyp = 70000\n", 0, 4464, "", 0},
      {"##Klasse##\nflag 1 = 3\n", 0, 1, "", 70},
      {"a=\n", 0, 1, "", 69},
      {"Klasse=  Posts  \n", 0, 1, "Posts", 0},
      // A section that ends with the file, without its end marker: its last
      // line is still taken, and a blank last line is no damage.
      {"Klasse=Posts\nKlassentyp = 3", 0, 3, "Posts", 0, ""},
      {"Klasse=Posts\nKlassentyp = 3\n\n", 0, 3, "Posts", 0, ""},
      {"Klasse=Posts\nKlasse verwenden = x\n\n", 0, 1, "Posts", 70, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Write(Pref(0) / "Railings" / "class.txt", std::string(c.lines) + c.tail);
    kx_file_id f;
    ASSERT_TRUE(kx_open_pref_file_read(gHostCallBack, 1, "class", &f, false).is_ok());
    klassenkram14 k;
    kxerror e;
    k.read_text(gHostCallBack, &f, e);
    f.close();
    if (c.error)
      EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), c.error)) << Describe(e);
    else
      EXPECT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(k.flags(), +c.flags);
    EXPECT_EQ(k.kind(), +c.kind);
    EXPECT_EQ(Utf8(k.get_name()), c.name);
  }
  // Written and read back.
  klassenkram14 a;
  a.set_flags(klassenkram14::kCreate);
  a.set_class_name(TXString("Handrail"));
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(gHostCallBack, 1, "class", &f).is_ok());
  kxerror e;
  a.write_text(gHostCallBack, &f, e);
  f.close();
  ASSERT_TRUE(kx_open_pref_file_read(gHostCallBack, 1, "class", &f, false).is_ok());
  klassenkram14 b;
  b.read_text(gHostCallBack, &f, e);
  f.close();
  ASSERT_TRUE(e.is_ok());
  EXPECT_TRUE(b.equals(&a));
}

}  // namespace
}  // namespace kxtest
