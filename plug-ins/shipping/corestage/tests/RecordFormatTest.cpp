// Merge Record Format and Split Record Format run from their menus in the
// host with the real corestage.so, the dialogs answered by the scripted
// user: field names, types and every object's record values afterwards, and
// one undo step that brings the document back.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "HostServices.h"
#include "ISDK.h"
#include "RecordObjects.h"
#include "TaggedValueRecord.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace {

using ydhost::Document;
using ydhost::Object;

class RecordFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    Run("load corestage");
  }
  void TearDown() override { EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front()); }

  void Run(const std::string& line) { ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str(); }
  Document& Doc() { return host.Doc(); }
  const Object* Format(const std::u16string& name) {
    const Object* f = Doc().Find(Doc().FindNamed(name));
    return f && f->type == ydhost::kFormatNode ? f : nullptr;
  }
  // The format's fields as "name:type", in order.
  std::vector<std::string> Fields(const std::u16string& name) {
    std::vector<std::string> out;
    if (const Object* f = Format(name))
      for (const auto& d : f->format->fields) out.push_back(ydhost::ToUtf8(d.name) + ":" + std::to_string(d.defaultValue.type));
    return out;
  }
  // The value of a field of the object's record of a format, as text; "-"
  // when the object carries no such record.
  std::string Value(const std::string& label, const std::u16string& format, const std::u16string& field) {
    const Object* f = Format(format);
    const Object* o = Doc().Get(ydhost::Extensions::Of(host).named[label]);
    if (!f || !o) return "-";
    for (ydhost::ObjectId id : Doc().ListOf(o->id, ydhost::ListKind::Aux)) {
      const Object* r = Doc().Find(id);
      if (r->type != ydhost::kRecordNode || r->definition != f->id) continue;
      for (size_t i = 0; i < f->format->fields.size(); ++i) {
        if (f->format->fields[i].name != field) continue;
        const ydhost::FieldValue& v = r->record->values.at(i);
        std::ostringstream s;
        switch (v.type) {
          case kFieldInteger:
            s << v.integer;
            break;
          case kFieldBoolean:
            s << (v.boolean ? "true" : "false");
            break;
          case kFieldReal:
          case kFieldCoordDisp:
          case kFieldArea:
          case kFieldVolume:
          case kFieldAngle:
            s << v.real;
            break;
          default:
            s << ydhost::ToUtf8(v.text);
        }
        return s.str();
      }
      return "no field";
    }
    return "-";
  }
  size_t Records(const std::string& label) {
    const Object* o = Doc().Get(ydhost::Extensions::Of(host).named[label]);
    size_t n = 0;
    for (ydhost::ObjectId id : Doc().ListOf(o->id, ydhost::ListKind::Aux)) n += Doc().Find(id)->type == ydhost::kRecordNode;
    return n;
  }
  std::vector<std::string> Alerts() {
    std::vector<std::string> out;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts()) out.push_back(ydhost::ToUtf8(a.texts.at(0)));
    return out;
  }

  // Two plants and a tree: "Plant" holds Width, Name and Count; "Tree"
  // holds Width and _Width already.
  void Garden() {
    for (const char* line : {"rect oak 0 0 10 10", "rect elm 20 0 30 10", "rect yew 40 0 50 10",
                             "record oak Plant Width length 2.5", "record oak Plant Name text Oak",
                             "record oak Plant Count integer 3", "record elm Plant Width length 4",
                             "record elm Plant Name text Elm", "record elm Plant Count integer 7",
                             "record oak Tree Width length 1", "record oak Tree _Width length 7",
                             "record yew Tree Width length 9"})
      Run(line);
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  std::ostringstream out;
  ydhost::Session session{host, out, YD_PLUGIN_DIR, YD_BINARY_DIR};
  std::vector<std::string> violations;
};

TEST_F(RecordFormatTest, MergeRenamesClashingFieldsAndMovesEveryValue) {
  Garden();
  const size_t depth = Doc().UndoDepth();
  // Plant (item 0) into Tree (the only target left).
  Run("dialog-script ok");
  Run("menu MergeRecordFormat");
  EXPECT_EQ(Format(u"Plant"), nullptr);
  EXPECT_EQ(Fields(u"Tree"), (std::vector<std::string>{"Width:7", "_Width:7", "__Width:7", "Name:4", "Count:1"}));
  // The oak keeps its one Tree record, with its own values and the plant's.
  EXPECT_EQ(Records("oak"), 1u);
  EXPECT_EQ(Value("oak", u"Tree", u"Width"), "1");
  EXPECT_EQ(Value("oak", u"Tree", u"_Width"), "7");
  EXPECT_EQ(Value("oak", u"Tree", u"__Width"), "2.5");
  EXPECT_EQ(Value("oak", u"Tree", u"Name"), "Oak");
  EXPECT_EQ(Value("oak", u"Tree", u"Count"), "3");
  // The elm had no Tree record: it gets one with the plant's values.
  EXPECT_EQ(Records("elm"), 1u);
  EXPECT_EQ(Value("elm", u"Tree", u"__Width"), "4");
  EXPECT_EQ(Value("elm", u"Tree", u"Name"), "Elm");
  EXPECT_EQ(Value("elm", u"Tree", u"Count"), "7");
  // The yew carried no plant: its new fields hold the defaults.
  EXPECT_EQ(Value("yew", u"Tree", u"Width"), "9");
  EXPECT_EQ(Value("yew", u"Tree", u"Name"), "");
  EXPECT_EQ(Alerts().back(), "The record format 'Plant' was merged into 'Tree'.");
  // One undo step brings everything back.
  ASSERT_EQ(Doc().UndoDepth(), depth + 1);
  ASSERT_TRUE(Doc().Undo());
  EXPECT_EQ(Fields(u"Plant"), (std::vector<std::string>{"Width:7", "Name:4", "Count:1"}));
  EXPECT_EQ(Fields(u"Tree"), (std::vector<std::string>{"Width:7", "_Width:7"}));
  EXPECT_EQ(Records("oak"), 2u);
  EXPECT_EQ(Records("elm"), 1u);
  EXPECT_EQ(Value("elm", u"Plant", u"Width"), "4");
  EXPECT_EQ(Value("elm", u"Tree", u"Width"), "-");
}

TEST_F(RecordFormatTest, MergeChoosesTheSourceAndRefusesOneFormat) {
  Garden();
  // Tree (item 1) as source leaves Plant as the only target.
  Run("dialog-script select 5 1; ok");
  Run("menu MergeRecordFormat");
  EXPECT_EQ(Format(u"Tree"), nullptr);
  EXPECT_EQ(Fields(u"Plant"), (std::vector<std::string>{"Width:7", "Name:4", "Count:1", "_Width:7", "__Width:7"}));
  EXPECT_EQ(Value("oak", u"Plant", u"_Width"), "1");
  EXPECT_EQ(Value("oak", u"Plant", u"__Width"), "7");
  EXPECT_EQ(Value("oak", u"Plant", u"Width"), "2.5");
  EXPECT_EQ(Value("yew", u"Plant", u"_Width"), "9");
  EXPECT_EQ(Value("yew", u"Plant", u"Name"), "");
  // One format left: nothing to merge, and no undo step.
  const size_t depth = Doc().UndoDepth();
  Run("menu MergeRecordFormat");
  EXPECT_EQ(Alerts().back(), "Merging needs at least two record formats in the document.");
  EXPECT_EQ(Doc().UndoDepth(), depth);
}

// A format the host counts as a parametric object's is not offered, though
// its own flag says nothing of it.
TEST_F(RecordFormatTest, AFormatTheHostCallsParametricIsNotOffered) {
  Garden();
  const ydhost::ObjectId tree = Doc().FindNamed(u"Tree");
  host.SDK().On<YDFC::SDKOps::IsParametricRecordFormat>(
      [tree](KDObjectHandle h) { return h == Document::HandleOf(tree); });
  const size_t depth = Doc().UndoDepth();
  Run("menu MergeRecordFormat");
  EXPECT_EQ(Alerts().back(), "Merging needs at least two record formats in the document.");
  EXPECT_EQ(Doc().UndoDepth(), depth);
  EXPECT_EQ(Fields(u"Tree").size(), 2u);
}

// Formats named like the host's own ("HRX", "__HRX" in any case) and hidden
// ones are not offered; a name merely like them is.
TEST_F(RecordFormatTest, HostAndHiddenFormatsAreNotOffered) {
  for (const char* line : {"rect oak 0 0 10 10", "record oak Plant Width length 1", "record oak hrxTag Width length 1",
                           "record oak __Hrx_Plan Width length 1", "record oak Secret Width length 1"})
    Run(line);
  Doc().Find(Doc().FindNamed(u"Secret"))->format->hidden = true;
  const size_t depth = Doc().UndoDepth();
  Run("menu MergeRecordFormat");
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts().back(), "Merging needs at least two record formats in the document.");
  EXPECT_EQ(Doc().UndoDepth(), depth);
  // "_HRX" is no host name: with it there is something to merge.
  Run("record oak _HRXnote Width length 1");
  Run("dialog-script select 5 1; ok");
  Run("menu MergeRecordFormat");
  EXPECT_EQ(Alerts().size(), 2u);  // the merge done, no refusal
  EXPECT_EQ(Format(u"_HRXnote"), nullptr);
  EXPECT_EQ(Fields(u"Plant"), (std::vector<std::string>{"Width:7", "_Width:7"}));
  EXPECT_EQ(Fields(u"hrxTag").size(), 1u);
  EXPECT_EQ(Fields(u"Secret").size(), 1u);
}

TEST_F(RecordFormatTest, MergeCancelledOrIntoNoFormatsChangesNothing) {
  Run("menu MergeRecordFormat");
  EXPECT_EQ(Alerts().back(), "The document holds no record format that can be changed.");
  Garden();
  const size_t depth = Doc().UndoDepth();
  host.Log().Clear();
  Run("dialog-script cancel");
  Run("menu MergeRecordFormat");
  EXPECT_EQ(Doc().UndoDepth(), depth);
  // An open event is closed first, and the command's own is dropped, both
  // through the wide interface.
  EXPECT_EQ(host.Log().Count("ISDK::EndPreviousUndoEvent"), 1u);
  EXPECT_EQ(host.Log().Count("ISDK::UndoAndDiscardEvent"), 1u);
  EXPECT_EQ(Fields(u"Plant").size(), 3u);
  EXPECT_EQ(Fields(u"Tree").size(), 2u);
}

TEST_F(RecordFormatTest, SplitMovesTheMarkedFieldsWithTheirValues) {
  Garden();
  const size_t depth = Doc().UndoDepth();
  // Plant's Name and Count go to "Label".
  Run("dialog-script lbedit 7 1 0 Yes; lbedit 7 2 0 Yes; set 9 Label; ok");
  Run("menu SplitRecordFormat");
  // The dialog listed the source's fields by number, name and type name.
  const ydhost::UIControl* list = ydhost::UIModel::Of(host).Last()->Find(7);
  ASSERT_TRUE(list && list->list);
  std::vector<std::string> listed;
  for (const auto& row : list->list->rows) {
    ASSERT_GE(row.cells.size(), 3u);
    listed.push_back(ydhost::ToUtf8(row.cells[1].text) + ":" + ydhost::ToUtf8(row.cells[2].text));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"Width:Length", "Name:Text", "Count:Integer"}));
  // The mark column is a two-choice column: "Yes" with the check mark, "No"
  // with the blank image.
  ASSERT_GE(list->list->columns.size(), 1u);
  const ydhost::UIListColumn& mark = list->list->columns[0];
  EXPECT_EQ(mark.values.count(945) ? mark.values.at(945) : -1, 2);
  EXPECT_EQ(mark.values.count(931) ? mark.values.at(931) : -1, 3);
  EXPECT_EQ(mark.values.count(943) ? mark.values.at(943) : -1, 1);
  ASSERT_EQ(mark.dataItems.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(mark.dataItems[0].text), "Yes");
  EXPECT_EQ(ydhost::ToUtf8(mark.dataItems[1].text), "No");
  EXPECT_NE(mark.dataItems[0].value1, mark.dataItems[1].value1);
  EXPECT_EQ(Fields(u"Plant"), (std::vector<std::string>{"Width:7"}));
  EXPECT_EQ(Fields(u"Label"), (std::vector<std::string>{"Name:4", "Count:1"}));
  EXPECT_EQ(Value("oak", u"Label", u"Name"), "Oak");
  EXPECT_EQ(Value("oak", u"Label", u"Count"), "3");
  EXPECT_EQ(Value("elm", u"Label", u"Name"), "Elm");
  EXPECT_EQ(Value("elm", u"Label", u"Count"), "7");
  EXPECT_EQ(Value("elm", u"Plant", u"Width"), "4");
  EXPECT_EQ(Value("oak", u"Plant", u"Name"), "no field");
  // Only objects with a plant record get a label.
  EXPECT_EQ(Value("yew", u"Label", u"Name"), "-");
  EXPECT_EQ(Alerts().back(), "The record format 'Label' was made from the marked fields.");
  ASSERT_EQ(Doc().UndoDepth(), depth + 1);
  ASSERT_TRUE(Doc().Undo());
  EXPECT_EQ(Format(u"Label"), nullptr);
  EXPECT_EQ(Fields(u"Plant"), (std::vector<std::string>{"Width:7", "Name:4", "Count:1"}));
  EXPECT_EQ(Value("elm", u"Plant", u"Count"), "7");
  EXPECT_EQ(Records("elm"), 1u);
}

// Defaults, choices and style bytes travel with a merged field; types the
// target cannot hold as such are made as their nearest kind.
TEST_F(RecordFormatTest, MergedFieldsKeepDefaultsChoicesAndStyle) {
  Run("rect oak 0 0 10 10");
  Run("record oak Plant Kind popup b");
  Run("record oak Tree Height length 3");
  {
    ydhost::Object& plant = Doc().Change(Doc().FindNamed(u"Plant"));
    auto& fields = ydhost::Own(plant.format).fields;
    fields[0].choices = {{u"a", u"Apple"}, {u"b", u"Birch"}};
    fields[0].defaultValue.text = u"a";
    fields[0].numStyle = 4;
    fields[0].accuracy = 2;
    ydhost::FieldDef flag;
    flag.name = u"Flag";
    flag.defaultValue.type = kFieldBoolean;
    flag.defaultValue.boolean = true;
    ydhost::FieldDef x;
    x.name = u"X";
    x.defaultValue.type = kFieldCoordX;
    x.defaultValue.real = 12.5;
    fields.push_back(flag);
    fields.push_back(x);
  }
  Run("dialog-script ok");
  Run("menu MergeRecordFormat");
  const Object* tree = Format(u"Tree");
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(Fields(u"Tree"), (std::vector<std::string>{"Height:7", "Kind:8", "Flag:2", "X:7"}));
  const auto& kind = tree->format->fields[1];
  EXPECT_EQ(kind.choices, (std::vector<std::pair<std::u16string, std::u16string>>{{u"a", u"Apple"}, {u"b", u"Birch"}}));
  EXPECT_EQ(ydhost::ToUtf8(kind.defaultValue.text), "a");
  EXPECT_EQ(int(kind.numStyle), 4);
  EXPECT_EQ(int(kind.accuracy), 2);
  EXPECT_TRUE(tree->format->fields[2].defaultValue.boolean);
  EXPECT_DOUBLE_EQ(tree->format->fields[3].defaultValue.real, 12.5);
  EXPECT_EQ(Value("oak", u"Tree", u"Kind"), "b");
  EXPECT_EQ(Value("oak", u"Tree", u"Height"), "3");
}

// Texts inside a symbol definition that show fields of a record follow the
// fields: a moved field's text names the new format and the field's place
// there, a text of a later field that stays moves up, others stay.
class TextLinkTest : public RecordFormatTest {
 protected:
  static constexpr OSType kPropertiesTag = MakeOSType("ydPR");
  // A bench symbol whose definition holds one linked text per field A to D
  // of "Seat"; the instance carries a Seat record and the record "Extra".
  void Bench() {
    Document& doc = Doc();
    ydhost::Object& definition = doc.NewResource(ydhost::kSymDefNode, u"Bench");
    ydhost::ObjectId definitionId = definition.id;
    ydhost::Object& instance = doc.NewObject(ydhost::kSymbolNode);
    instance.definition = definitionId;
    ydhost::Extensions::Of(host).named["bench"] = Document::HandleOf(instance.id);
    for (const char* line : {"record bench Seat A integer 1", "record bench Seat B integer 2",
                             "record bench Seat C integer 3", "record bench Seat D integer 4",
                             "record bench Extra E text e"})
      Run(line);
    const int32_t seat = int32_t(doc.FindNamed(u"Seat"));
    for (int16_t field = 1; field <= 4; ++field) {
      ydhost::Object& text = doc.NewObject(ydhost::kTextNode, definitionId);
      ydhost::ObjectId textId = text.id;
      ydhost::Object& link = doc.NewObject(kLinkNode, 0);
      doc.Unlink(link.id);
      doc.LinkAtEnd(link.id, textId, ydhost::ListKind::Aux);
      SetLink(link.id, seat, field);
      links.push_back(link.id);
    }
  }
  void SetLink(ydhost::ObjectId id, int32_t format, int16_t field) {
    auto put = [&](int16_t property, int32_t type, const void* value, size_t size) {
      TaggedValueRecord v;
      v.type = type;
      std::memcpy(v.value, value, size);
      const auto* bytes = reinterpret_cast<const uint8_t*>(&v);
      Doc().Change(id).tagged[kPropertiesTag].items[property].bytes.assign(bytes, bytes + sizeof v);
    };
    put(1350, kTaggedLong, &format, sizeof format);
    put(1351, kTaggedShort, &field, sizeof field);
  }
  // "format id:field" of a link.
  std::string Link(ydhost::ObjectId id) {
    const auto& items = Doc().Find(id)->tagged.at(kPropertiesTag).items;
    TaggedValueRecord f, n;
    std::memcpy(&f, items.at(1350).bytes.data(), sizeof f);
    std::memcpy(&n, items.at(1351).bytes.data(), sizeof n);
    int32_t format = 0;
    int16_t field = 0;
    std::memcpy(&format, f.value, sizeof format);
    std::memcpy(&field, n.value, sizeof field);
    return std::to_string(format) + ":" + std::to_string(field);
  }
  std::string Id(const std::u16string& name) { return std::to_string(Doc().FindNamed(name)); }

  static constexpr int16_t kLinkNode = 58;
  std::vector<ydhost::ObjectId> links;
};

TEST_F(TextLinkTest, SplitRepointsTheLinksOfMovedAndLaterFields) {
  Bench();
  const std::string seat = Id(u"Seat");
  Run("dialog-script lbedit 7 1 0 Yes; set 9 Back; ok");
  Run("menu SplitRecordFormat");
  ASSERT_EQ(Fields(u"Back"), (std::vector<std::string>{"B:1"}));
  EXPECT_EQ(Value("bench", u"Back", u"B"), "2");
  EXPECT_EQ(Value("bench", u"Seat", u"D"), "4");
  const std::string back = Id(u"Back");
  EXPECT_EQ(Link(links[0]), seat + ":1");
  EXPECT_EQ(Link(links[1]), back + ":1");
  EXPECT_EQ(Link(links[2]), seat + ":2");
  EXPECT_EQ(Link(links[3]), seat + ":3");
  ASSERT_TRUE(Doc().Undo());
  for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(Link(links[size_t(i)]), seat + ":" + std::to_string(i + 1));
}

TEST_F(TextLinkTest, MergeRepointsEveryLinkToTheTarget) {
  Bench();
  // Seat (the first format) into Extra, which holds E.
  Run("dialog-script ok");
  Run("menu MergeRecordFormat");
  ASSERT_EQ(Format(u"Seat"), nullptr);
  ASSERT_EQ(Fields(u"Extra"), (std::vector<std::string>{"E:4", "A:1", "B:1", "C:1", "D:1"}));
  EXPECT_EQ(Value("bench", u"Extra", u"C"), "3");
  const std::string extra = Id(u"Extra");
  for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(Link(links[size_t(i)]), extra + ":" + std::to_string(i + 2));
}

// The refusals of the split dialog, in the order they are tested; each keeps
// the dialog open until it is cancelled.
TEST_F(RecordFormatTest, SplitRefusesBadChoices) {
  Garden();
  const std::string seventy(70, 'L');
  struct Case {
    const char* steps;
    const char* alert;
  };
  const Case cases[] = {
      {"set 9 Tree; lbedit 7 1 0 Yes; ok; cancel", "This name is already in use. Type another name."},
      {"lbedit 7 1 0 Yes; ok; cancel", "Type a name for the new record format."},
      {"set 9 Label; ok; cancel", "Mark at least one field to move into the new record format."},
      // A mark cell holding any text but "Yes" leaves its field unmarked.
      {"set 9 Label; lbedit 7 1 0 Yes; lbedit 7 1 0 Maybe; ok; cancel",
       "Mark at least one field to move into the new record format."},
      {"set 9 Label; lbedit 7 0 0 Yes; lbedit 7 1 0 yes; lbedit 7 2 0 YES; ok; cancel",
       "At least one field must stay in the source record format."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const size_t alerts = Alerts().size(), depth = Doc().UndoDepth();
    Run(std::string("dialog-script ") + c.steps);
    Run("menu SplitRecordFormat");
    ASSERT_EQ(Alerts().size(), alerts + 1);
    EXPECT_EQ(Alerts().back(), c.alert);
    EXPECT_EQ(Doc().UndoDepth(), depth);
    EXPECT_EQ(Fields(u"Plant").size(), 3u);
  }
  // A long name is cut to 63 characters before it is used; the second
  // format's fields are offered after choosing it.
  Run("dialog-script select 5 1; lbedit 7 1 0 Yes; set 9 " + seventy + "; ok");
  Run("menu SplitRecordFormat");
  EXPECT_EQ(Fields(u"Tree"), (std::vector<std::string>{"Width:7"}));
  EXPECT_EQ(Fields(std::u16string(63, u'L')), (std::vector<std::string>{"_Width:7"}));
  EXPECT_EQ(Value("oak", std::u16string(63, u'L'), u"_Width"), "7");
}

}  // namespace
