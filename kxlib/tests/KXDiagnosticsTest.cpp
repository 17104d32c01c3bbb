// The KX diagnostics: names of codes, the record-format, colour, handle and
// IFC dumps, the debug marks drawn into the document and the host-variable
// presets.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ydhost/ColorPalettes.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "kx/kxcolors.h"
#include "kx/kxdebug.h"
#include "kx/kxdiagnostics.h"
#include "kx/kxobjecttypes.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using namespace ydhost;

// Collects the lines of the diagnostic output while it lives.
class DebugLines {
 public:
  // Registers this object's address as the sink's context, so the collector must stay at one place
  // while it lives. The destructor sets the sink to null instead of putting an earlier one back,
  // so two collectors must not overlap.
  DebugLines() { kx_set_debug_sink(&Collect, this); }
  ~DebugLines() { kx_set_debug_sink(nullptr, nullptr); }
  std::vector<std::string> lines;

 private:
  static void Collect(const TXString& text, void* self) { static_cast<DebugLines*>(self)->lines.push_back(Utf8(text)); }
};

// The wide-interface slot of the last logged call of an operation, -1 when
// it was not called.
int32_t LastSlotOf(const CallLog& log, const char* name) {
  int32_t slot = -1;
  // There is no break on a match: a later record overwrites an earlier one, and the slot of the
  // last call in log order is what remains.
  for (const auto& r : log.Records())
    if (r.channel == "isdk" && r.name == name) slot = r.selector;
  return slot;
}

// Fixture that builds formats and records straight in the host's document, so that a test can give
// objects the fields it needs before it calls a dump routine. Only Line() goes through gSDK.
class KXDiagnosticsTest : public KXTest {
 protected:
  Document& doc() { return host.Doc(); }
  // Each pair is a field's name and its type number; the number is stored as the type of the
  // default value, which is where Attach reads it again. The id is returned so that one format can
  // serve several records.
  ObjectId Format(const std::u16string& name, const std::vector<std::pair<std::u16string, int16_t>>& fields) {
    Object& f = doc().NewResource(kFormatNode, name);
    FormatData& d = Own(f.format);
    for (const auto& [n, type] : fields) {
      FieldDef def;
      def.name = n;
      def.defaultValue.type = type;
      d.fields.push_back(def);
    }
    return f.id;
  }
  // A record of the format on the object; texts go to text fields, "1"/"0"
  // to boolean ones.
  void Attach(ObjectId object, ObjectId format, const std::vector<std::u16string>& values) {
    // `values` is indexed by field, so it needs at least as many entries as the format has fields.
    Object& r = doc().NewObject(kRecordNode);
    r.definition = format;
    const FormatData& d = *doc().Find(format)->format;
    RecordData& data = Own(r.record);
    for (size_t i = 0; i < d.fields.size(); ++i) {
      // Starting from the default carries the field's type into the record. Type 2 then takes a
      // boolean, so u"1" becomes true and other text false; each other type keeps the text as
      // given.
      FieldValue v = d.fields[i].defaultValue;
      if (v.type == 2)
        v.boolean = values[i] == u"1";
      else
        v.text = values[i];
      data.values.push_back(v);
    }
    // Linking at the end keeps the records in the order of the Attach calls. The IFC test relies
    // on it: Pset_WallCommon is attached before MyProps and is expected first in the dump.
    doc().LinkAtEnd(r.id, object, ListKind::Aux);
  }
  KDObjectHandle Line() { return gSDK->CreateLine(WorldPt{0, 0}, WorldPt{0, 10}); }
};

TEST(KXDiagnosticsNames, OddCodesOfTheNameTables) {
  struct Case {
    void (*name)(int32_t, TXString&);
    int32_t code;
    const char* expected;
  };
  // The routines take narrower code types than the table's int32_t. These lambdas do the casts,
  // and as they capture nothing they convert to the plain function pointer in Case.
  auto param = [](int32_t c, TXString& t) { kx_param_type_name(int16_t(c), t); };
  auto style = [](int32_t c, TXString& t) { kx_number_style_name(uint8_t(c), t); };
  auto view = [](int32_t c, TXString& t) { kx_view_name(int16_t(c), t); };
  // The tables treat a code without a name differently: parameter types and number styles give it
  // between question marks, as "?12?", while views give the bare number, as "17" or "-3". The
  // blank at the end of "POPUP " is part of the name.
  const Case cases[] = {
      {param, 12, "?12?"},   {param, 13, "?13?"},       {param, 22, "VOLUME"}, {param, 8, "POPUP "},
      {param, -1, "?-1?"},   {style, 10, "DIMWDIV"},    {style, 11, "?11?"},   {style, 127, "DEFAULT"},
      {style, 128, "?128?"}, {style, 255, "?255?"},     {view, 0, "viewUserDefined"},
      {view, 1, "1"},        {view, 16, "viewBottomLeftRearIso"}, {view, 17, "17"}, {view, -3, "-3"},
  };
  for (const Case& c : cases) {
    // The text starts filled, so a routine that appended, or left the text alone for an unknown
    // code, would fail the comparison.
    TXString t("stale");
    c.name(c.code, t);
    EXPECT_EQ(Utf8(t), c.expected) << c.code;
  }
  // These are length-prefixed strings: the first byte counts the characters after it, and there is
  // no terminating zero. The plain one shows that digits, a blank and a question mark do not count
  // as special.
  const uint8_t underscore[] = {3, 'a', '_', 'b'}, plain[] = {5, 'a', '1', ' ', '?', 'Z'}, empty[] = {0};
  EXPECT_TRUE(kx_has_special_chars(underscore));
  EXPECT_FALSE(kx_has_special_chars(plain));
  EXPECT_FALSE(kx_has_special_chars(empty));
  // Four characters and the terminating zero.
  char tag[5];
  kx_fourcc_to_text(MakeOSType("KXsu"), tag);
  EXPECT_STREQ(tag, "KXsu");
  EXPECT_EQ(kx_code_letter_ffh(3), 'H');
  EXPECT_EQ(kx_code_letter_clr(5), '?');
}

TEST_F(KXDiagnosticsTest, RecordFormatKeepsHeaderAndLegendAndFitsWhatItCan) {
  ObjectId id = Format(u"Tür", {{u"Breite der Öffnung", 3}, {u"Ein sehr langer Feldname für die Prüfung", 4},
                                {u"B", 2}});
  FormatData& d = Own(doc().Find(id)->format);
  d.parametric = true;
  d.version = 3;
  d.hidden = true;
  d.fields[0].numStyle = 1;  // both bytes are shown as they are
  d.fields[0].accuracy = 3;
  TFormatHandler format(Document::HandleOf(id));
  const std::string header =
      "   Name = <Tür>, Hidden = J, PIO = 1 (Vers 3), #Felder = 3 ## (FieldStyle (#), NumStyle (#), Accuracy):  ***";
  // Room for 100 characters is left after the header. The first entry takes 51 and leaves 49. The
  // second needs 43 for its bracketed name and blank alone, and its type columns no longer fit.
  // The third takes 35, so 86 are used: an entry that does not fit is skipped and does not end the
  // list.
  const std::string first = "REAL   (3), FIXDEC (1), 3 **  <Breite der Öffnung> ";
  const std::string third = "BOOL   (2), GENERAL (0), 0 **  <B> ";

  TXString out;
  // The limit holds back entries only; the header is written whole even when it is longer than the
  // limit.
  kx_dump_record_format(&format, out, 10);  // below the header
  EXPECT_EQ(Utf8(out), header);
  // Room for the first and the third entry, not for the long second one.
  kx_dump_record_format(&format, out, int16_t(TXString(header.c_str()).GetLength() + 100));
  EXPECT_EQ(Utf8(out), header + first + third);
  // A null format leaves the text as it was; it is not cleared.
  kx_dump_record_format(nullptr, out, 1000);  // nothing happens
  EXPECT_EQ(Utf8(out), header + first + third);

  // A plain format: not hidden, no parametric version.
  TFormatHandler plain(Document::HandleOf(Format(u"Plain", {})));
  kx_dump_record_format(&plain, out, 1000);
  EXPECT_EQ(Utf8(out), "   Name = <Plain>, Hidden = N, PIO = 0 (Vers -1), #Felder = 0 ## (FieldStyle (#), NumStyle (#), "
                       "Accuracy):  ***");
}

TEST_F(KXDiagnosticsTest, ObjectColoursByNameOrByIndexAndRGB) {
  // Fill white (named) on black (named), pen colour 2 (no name) on red.
  const uint64_t packed = uint64_t(0) | uint64_t(255) << 16 | uint64_t(2) << 32 | uint64_t(181) << 48;
  TXString out("stale");
  // The packed value holds four 16-bit colour indices, lowest bits first: fill foreground 0, fill
  // background 255, pen foreground 2, pen background 181. The dump prints the pen pair before the
  // fill pair and replaces the old text.
  kx_dump_object_colors(gHostCallBack, packed, out);
  EXPECT_EQ(Utf8(out), "penf: 2 (0, 0, 13107), penb: <Red> (181), fillf: <White> (0), fillb: <Black> (255); ");

  TXString more("x ");
  // Unlike the dump of all four colours, this one appends, so the "x " stays in front. Components
  // are shown with 16 bits: 63993 is 249 * 257.
  kx_dump_color_entry(gHostCallBack, 217, TXString("grey"), TXString("|"), more);
  EXPECT_EQ(Utf8(more), "x grey: 217 (63993, 63993, 63993)| ");
}

TEST_F(KXDiagnosticsTest, DocumentColourTable) {
  // The caller owns the returned array, hence the unique_ptr. The flag limits it to the colours of
  // the colour menu.
  std::unique_ptr<kx_color_array> all(kx_get_document_colors(gHostCallBack, false));
  std::unique_ptr<kx_color_array> menu(kx_get_document_colors(gHostCallBack, true));
  ASSERT_TRUE(all && menu);
  EXPECT_EQ(all->size(), 258);
  EXPECT_EQ(menu->size(), 256);  // 256 and 257 are not in the colour menu
  // Position and colour index agree only until the array is sorted, so this entry is checked
  // before sort() is called.
  const kx_color* red = all->item_at(181);
  EXPECT_EQ(Utf8(red->get_name()), "Red");
  EXPECT_EQ(red->get_index(), 181);
  EXPECT_TRUE(red->get_in_table());
  uint16_t r, g, b;
  red->get_color().GetRGB16(r, g, b);
  EXPECT_EQ(r, 65535);
  EXPECT_EQ(g, 0);

  // Sorting by name puts the named colours first, in name order. Table
  // colours sort by the host's palette sort kind.
  ydhost::SetPaletteSortKind(host, 2);
  all->sort();
  EXPECT_EQ(Utf8(all->item_at(0)->get_name()), "Black");
  // Eight colours have names and fill positions 0 to 7; position 8 is the first one without a
  // name.
  EXPECT_EQ(Utf8(all->item_at(7)->get_name()), "Yellow");
  EXPECT_TRUE(all->item_at(8)->get_name().IsEmpty());

  kx_color colour;
  colour.set_name(TXString("kept"));
  EXPECT_FALSE(colour.load_from_table(258));  // the count itself is no entry
  EXPECT_EQ(Utf8(colour.get_name()), "kept");
  EXPECT_TRUE(colour.load_from_table(255));
  EXPECT_EQ(Utf8(colour.get_name()), "Black");

  TXString name("stale");
  // An index outside the table empties the name here, whereas the refused load_from_table above
  // leaves the old one.
  kx_get_table_color_name(gHostCallBack, -1, name);
  EXPECT_TRUE(name.IsEmpty());
  kx_dump_document_colors(true);
  kx_dump_document_colors(false);
  TXString title;
  kx_document_colors_title(true, title);
  EXPECT_EQ(Utf8(title), "Farben des Dokuments (nur User-Farben)");
  kx_document_colors_title(false, title);
  EXPECT_EQ(Utf8(title), "Farben des Dokuments (auch Farben, die nicht im Farbenmenu erscheinen)");
}

TEST_F(KXDiagnosticsTest, HandleDescriptionCutsTheExtraTextAt30) {
  TXString out;
  kx_describe_handle(nullptr, out);
  EXPECT_EQ(Utf8(out), "OBJECT NULL");

  const std::string forty = "0123456789012345678901234567890123456789";
  KDObjectHandle text = gSDK->CreateText(TXString(forty.c_str()), WorldPt{0, 0}, 0, 0);
  ASSERT_NE(text, nullptr);
  // The extra text is the object's text followed by its name in angle brackets, cut to 30
  // characters as a whole. With 40 characters of text, nothing of <Label> is left.
  ASSERT_TRUE(doc().SetName(Document::IdOf(text), u"Label"));
  TXString typeName, uuid;
  kx_get_object_type_name_of_object(gHostCallBack, text, typeName);
  gSDK->GetObjectUuid(text, uuid);
  ASSERT_FALSE(uuid.IsEmpty());
  // The description shows only the low 32 bits of the handle, so a 64-bit pointer has to be cut
  // the same way before it is compared.
  uint32_t low = uint32_t(reinterpret_cast<uintptr_t>(text));
  char head[128];
  std::snprintf(head, sizeof(head), "Handle = %u (hex %X), Type = <", low, low);
  // Counted just before the call, so that the check below sees only the reads made by the
  // description: exactly one.
  const size_t read = host.Log().Count("ISDK::GetTextObjectString");
  kx_describe_handle(text, out);
  EXPECT_EQ(Utf8(out), std::string(head) + Utf8(typeName) + "> (10) <" + forty.substr(0, 30) + "> <" + Utf8(uuid) + ">");
  EXPECT_EQ(host.Log().Count("ISDK::GetTextObjectString"), read + 1);
  // The text is created and read through the host's numbered slots.
  EXPECT_EQ(LastSlotOf(host.Log(), "ISDK::CreateText"), 814);
  EXPECT_EQ(LastSlotOf(host.Log(), "ISDK::GetTextObjectString"), 817);

  // A short text keeps the name.
  KDObjectHandle shortText = gSDK->CreateText(TXString("ab"), WorldPt{0, 0}, 0, 0);
  ASSERT_TRUE(doc().SetName(Document::IdOf(shortText), u"N"));
  kx_describe_handle(shortText, out);
  EXPECT_NE(Utf8(out).find("> (10) <ab<N>> <"), std::string::npos) << Utf8(out);
}

TEST_F(KXDiagnosticsTest, IFCDumpOfEntityEntriesAndPropertySets) {
  // The object is a plain line; what makes it a wall for the dump is the attached record whose
  // format is called IfcWall.
  KDObjectHandle wall = Line();
  ObjectId id = Document::IdOf(wall);
  Attach(id, Format(u"IfcWall", {{u"Name", 4}, {u"GlobalId", 4}}), {u"W-1", u"G1"});
  ObjectId common = Format(u"Pset_WallCommon", {{u"IsExternal", 2}, {u"FireRating", 4}});
  Attach(id, common, {u"1", u"F90"});
  Attach(id, Format(u"Qto_WallBaseQuantities", {{u"Length", 4}}), {u"10"});  // no property set
  Attach(id, Format(u"MyProps", {{u"Owner", 4}}), {u"KX"});

  DebugLines out;
  kx_dump_ifc_object(wall);
  const std::vector<std::string> expected = {
      "IFC-Objekt: <IfcWall> (name = <>), ifc_entries_count = 1\n",
      "Entry 0 = <IfcWall>, out_field_counts = 2\n",
      " 0:  Name: <W-1> (7)\n",
      " 1:  GlobalId: <G1> (7)\n",
      "num_Psets = 2\n",
      "<Pset_WallCommon>: anz_props = 2, custom = 0\n",
      "IsExternal: <True> (3)\n",
      "FireRating: <F90> (7)\n",
      "<MyProps>: anz_props = 1, custom = 1\n",
      "Owner: <KX> (7)\n",
  };
  // Comparing the whole list fixes the order and the line ends too. Of the four records, IfcWall
  // is the entity, the Qto_ one is left out, and the other two make num_Psets = 2.
  EXPECT_EQ(out.lines, expected);

  // The name is what the service answers for the second source: a symbol
  // instance's definition gives its entity.
  KDObjectHandle definition = JD_CreateSymbolDefinition(gHostCallBack, "Door type");
  ASSERT_NE(definition, nullptr);
  KDObjectHandle door = JD_PlaceSymbolByName(gHostCallBack, "Door type", WorldPt{0, 0}, 0);
  ASSERT_NE(door, nullptr);
  Attach(Document::IdOf(definition), Format(u"IfcDoor", {{u"Name", 4}}), {u"D"});
  // Definition and instance get different entities so that the two parts of the first line can be
  // told apart: IfcWindow comes from the instance's own record, IfcDoor from the definition.
  Attach(Document::IdOf(door), Format(u"IfcWindow", {{u"Name", 4}}), {u"W-2"});
  out.lines.clear();
  kx_dump_ifc_object(door);
  ASSERT_FALSE(out.lines.empty());
  EXPECT_EQ(out.lines[0], "IFC-Objekt: <IfcWindow> (name = <IfcDoor>), ifc_entries_count = 1\n");

  // No entity, a null object, an unknown property: no line at all.
  out.lines.clear();
  KDObjectHandle plain = Line();
  // A property set without an entity record is not enough for a dump.
  Attach(Document::IdOf(plain), common, {u"0", u""});
  kx_dump_ifc_object(plain);
  kx_dump_ifc_object(nullptr);
  void* ifc = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IIFCSupport, &ifc), 0);
  kx_dump_ifc_property(wall, static_cast<IIFCSupport*>(ifc), TXString("Pset_WallCommon"), TXString("Missing"));
  kx_dump_ifc_property(wall, nullptr, TXString("Pset_WallCommon"), TXString("FireRating"));
  // Balances the reference obtained from the query; the dump routine only borrows the pointer.
  static_cast<IYDUnknown*>(ifc)->Release();
  EXPECT_TRUE(out.lines.empty());
}

TEST_F(KXDiagnosticsTest, DebugLabelAndLineInTheDocument) {
  size_t before = doc().Size();
  WorldPt at;
  at.x = 5;
  at.y = 10;
  kx_debug_draw_label(at, "Ä1");  // three bytes of UTF-8
  // One label is two objects, a locus and a text.
  ASSERT_EQ(doc().Size(), before + 2);
  std::vector<Object*> made;
  // Slots are walked by rising id and may be empty, in which case Find gives null. The locus is
  // made first, so it comes out as made[0].
  for (ObjectId i = 0; i < doc().SlotCount(); ++i)
    if (Object* o = doc().Find(i); o && (o->type == kLocusNode || o->type == kTextNode)) made.push_back(o);
  ASSERT_EQ(made.size(), 2u);
  Object* locus = made[0];
  Object* text = made[1];
  EXPECT_EQ(locus->type, kLocusNode);
  EXPECT_EQ(locus->attrs.colors.penFore, 16383);
  EXPECT_FALSE(locus->selected);
  ASSERT_EQ(text->type, kTextNode);
  EXPECT_EQ(text->text->chars, u"Ä1");
  for (const TextRun& run : text->text->runs) EXPECT_EQ(run.color, 16383);
  EXPECT_EQ(text->attrs.fillPattern, 0);
  EXPECT_FALSE(text->selected);
  EXPECT_DOUBLE_EQ(locus->location.x, 5);
  EXPECT_DOUBLE_EQ(locus->location.y, 10);
  EXPECT_DOUBLE_EQ(text->location.x, 9);  // moved by (4, 2)
  EXPECT_DOUBLE_EQ(text->location.y, 12);
  EXPECT_EQ(host.Log().Count("ISDK::SetObjectOption"), 2u);
  // The colours go through the host's numbered slots.
  EXPECT_EQ(LastSlotOf(host.Log(), "ISDK::GetDefaultColors"), 28);
  EXPECT_EQ(LastSlotOf(host.Log(), "ISDK::SetObjectColors"), 204);
  EXPECT_EQ(LastSlotOf(host.Log(), "ISDK::CreateText"), 814);

  // The line in its pen colour with its middle and end labels.
  YDFC::Tools::CRGBColor red(uint8_t(255), uint8_t(0), uint8_t(0));
  size_t lines = doc().Size();
  kx_debug_draw_line(YDFC::Math::YDLine2D(0, 0, 100, 50), red, "mid", true);
  // Seven objects: the line itself and three labels of two objects each.
  EXPECT_EQ(doc().Size(), lines + 7);
  Object* line = nullptr;
  std::vector<std::u16string> labels;
  for (ObjectId i = 0; i < doc().SlotCount(); ++i) {
    Object* o = doc().Find(i);
    if (o && o->type == kLineNode) line = o;
    // Ids grow with creation, so this leaves out the text of the first label, "Ä1", which is still
    // in the document.
    if (o && o->type == kTextNode && o->id > text->id) labels.push_back(o->text->chars);
  }
  ASSERT_NE(line, nullptr);
  // Pure red is turned into its index in the colour table, 181, the entry named Red.
  EXPECT_EQ(line->attrs.colors.penFore, 181);
  EXPECT_EQ(YDFC::YDObjects::YDObjectAttr(Document::HandleOf(line->id)).GetPenPattern(), 39);
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"mid", u"S", u"E"}));
}

TEST_F(KXDiagnosticsTest, PresetsWrite406InsideTheBracket) {
  struct Write {
    int16_t number;
    int64_t value;
  };
  std::vector<Write> writes;
  // Copied before On replaces the handler, so that the hook can still pass each write on to the
  // host; the stored value read at the end depends on it.
  auto previous = *host.SDK().Get<YDFC::SDKOps::SetHostVariable>();
  host.SDK().On<YDFC::SDKOps::SetHostVariable>([&](short number, const void* value) {
    // The value arrives as an untyped pointer whose size depends on the number: 406 is read as
    // eight bytes, the others as a single byte, since reading more could run past the caller's
    // variable.
    writes.push_back({number, number == 406 ? *static_cast<const int64_t*>(value)
                                            : int64_t(*static_cast<const uint8_t*>(value))});
    return previous(number, value);
  });
  const int64_t values[14] = {1, -2, 4, -2, 1, 5, 1, 1, -2, 4, -2, 1, 5, 1};
  // True for the presets whose first host call is Slot873: numbers 1, 7, 8 and 14.
  const bool slot873[14] = {true, false, false, false, false, false, true, true, false, false, false, false, false, true};
  void (*const presets[14])() = {kx_host_preset_1,  kx_host_preset_2,  kx_host_preset_3,  kx_host_preset_4,
                                 kx_host_preset_5,  kx_host_preset_6,  kx_host_preset_7,  kx_host_preset_8,
                                 kx_host_preset_9,  kx_host_preset_10, kx_host_preset_11, kx_host_preset_12,
                                 kx_host_preset_13, kx_host_preset_14};
  for (int i = 0; i < 14; ++i) {
    // Both logs are emptied each round, so that the three writes and the first record belong to
    // this preset alone.
    writes.clear();
    host.Log().Clear();
    presets[i]();
    ASSERT_EQ(writes.size(), 3u) << i;
    EXPECT_EQ(writes[0].number, 9871);
    EXPECT_EQ(writes[0].value, 1);
    EXPECT_EQ(writes[1].number, 406);
    EXPECT_EQ(writes[1].value, values[i]) << i;
    EXPECT_EQ(writes[2].number, 9871);
    EXPECT_EQ(writes[2].value, 0);
    // The host call comes first.
    const auto& records = host.Log().Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().name, slot873[i] ? "ISDK::Slot873" : "JD_Routine209") << i;
  }
  int64_t stored = 0;
  // Preset 14 ran last and writes 1, so 1 is what the host must still hold.
  ASSERT_TRUE(gSDK->GetHostVariable(406, &stored));
  EXPECT_EQ(stored, 1);
}

TEST_F(KXDiagnosticsTest, SmallRoutinesAndStyleLines) {
  int32_t n = 5;
  int64_t v = 7;
  kx_init_number_pair(n, v);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(v, 0);
  kx_trace_buffer buffer;
  // Filled with a nonzero pattern first, so the zeros expected below must have been written by the
  // init routine.
  std::memset(&buffer, 0x55, sizeof(buffer));
  kx_trace_buffer_init(buffer);
  EXPECT_EQ(buffer.m_text[255], 0);
  EXPECT_EQ(buffer.m_capacity, 20);
  EXPECT_EQ(buffer.m_flags, 0);
  // Must come from new, because the routine deletes it and then sets the caller's pointer to null.
  TXStringArray* array = new TXStringArray;
  kx_delete_string_array(array);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(kx_debug_query12(), 12);

  // Each release routine releases once and clears the holder.
  struct Counted : IYDUnknown {
    // Release only counts and deletes nothing, so the object can live on the stack. Each round
    // starts at 2, and a single release leaves 1.
    uint32_t count = 1;
    uint32_t AddRef() override { return ++count; }
    uint32_t Release() override { return --count; }
  } counted;
  for (auto release : {&kx_release_holder_1, &kx_release_holder_2, &kx_release_holder_3}) {
    counted.count = 2;
    IYDUnknown* holder = &counted;
    release(holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(counted.count, 1u);
    release(holder);  // an empty holder stays empty
    EXPECT_EQ(counted.count, 1u);
  }
  // The further trace entry points are there and do nothing.
#define KX_TRACE_POINT_ADDRESS(n) &kx_trace_point_##n,
  // The list macro applies the given macro to each trace point's number, and the comma in its
  // expansion separates the array's entries.
  void (*const points[])() = {KX_EMPTY_TRACE_POINTS(KX_TRACE_POINT_ADDRESS)};
#undef KX_TRACE_POINT_ADDRESS
  EXPECT_EQ(std::size(points), 117u);
  for (auto point : points) point();

  TXString line;
  // Without a style to look in, the key is reported as missing. Its name is padded to 60 columns:
  // 5 characters of "Width" and 55 blanks.
  kx_style_param_line(nullptr, TXString("Width"), line);
  EXPECT_EQ(Utf8(line), "Width" + std::string(55, ' ') + " --- Key doesn't exist --- ");
}

}  // namespace
}  // namespace kxtest
