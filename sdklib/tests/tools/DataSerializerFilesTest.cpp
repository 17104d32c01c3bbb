// The serializer's XML, saved-settings and raw-file forms over the host's
// file services.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HostRoutines.h"
#include "ToolsFixture.h"
#include "ydfc/tools/DataSerializer.h"
#include "ydhost/Faults.h"

using YDFC::Tools::CDataSerializerString;
using YDFC::Tools::YDDataSerializer;
using CValue = YDDataSerializer::CValue;
using CGroup = YDDataSerializer::CGroup;
namespace fs = std::filesystem;

namespace {

// A tree with every kind of value, named for the XML and settings forms.
void Fill(YDDataSerializer& s) {
  // Each value is constructed with the context of the tree it goes into, so the pointer is taken
  // from this serializer and not shared between trees.
  auto* c = &s.GetContext();
  CGroup* root = s.GetRoot();
  // The names matter as much as the values: XML elements and saved settings are keyed by them.
  // Negative numbers show that the sign survives the way through text.
  root->AddValue(CValue(c, int8_t(-5)), YDDataSerializer::kAppend, "Small");
  root->AddValue(CValue(c, true), YDDataSerializer::kAppend, "Flag");
  root->AddValue(CValue(c, int16_t(-300)), YDDataSerializer::kAppend, "Short");
  root->AddValue(CValue(c, uint16_t(65000)), YDDataSerializer::kAppend, "UShort");
  // This group and the one with id 2 share a name on purpose. The plain XML form writes it twice,
  // the numbering form and the settings tell the second apart as Layer1.
  CGroup* layer = s.AddGroup(1, "Layer");
  layer->AddValue(CValue(c, int32_t(-70000)), YDDataSerializer::kAppend, "Long");
  layer->AddValue(CValue(c, 2.25), YDDataSerializer::kAppend, "Real");
  // Markup characters test the escaping, and the two letters outside ASCII test the encoding.
  layer->AddValue(CValue(c, TXString(u"a < b & \"c\" \u00E9\u6F22")), YDDataSerializer::kAppend, "Text");
  // Starts with a zero byte, so a form that treated the data as a C string would lose all of it.
  const uint8_t raw[] = {0x00, 0xAB, 0xFF};
  layer->AddValue(CValue(c, raw, sizeof raw), YDDataSerializer::kAppend, "Bytes");
  CGroup* second = s.AddGroup(2, "Layer");
  // The number picks from the list of texts that ends with nullptr: 0 is "off", 1 is "on". Check
  // reads it back as "on".
  second->AddValue(CValue(c, uint32_t(1), "off", "on", nullptr), YDDataSerializer::kAppend, "Mode");
  second->AddGroup(3, "Deep")->AddValue(CValue(c, int32_t(7)), YDDataSerializer::kAppend, "Leaf");
}

// What every form must give back: the readings of each value.
void Check(YDDataSerializer& s) {
  // An ASSERT here leaves only this function; the calling test carries on after it.
  CGroup* root = s.GetRoot();
  ASSERT_EQ(root->GetValueCount(), 4u);
  EXPECT_EQ(root->FindValue(0, "Small")->GetInt8(), -5);
  EXPECT_EQ(root->FindValue(0, "Flag")->GetUInt8(), 1);
  EXPECT_EQ(root->FindValue(0, "Short")->GetInt16(), -300);
  // 65000 is above the int16_t maximum of 32767, so a signed reading on the way would show.
  EXPECT_EQ(root->FindValue(0, "UShort")->GetUInt16(), 65000);
  ASSERT_EQ(s.GetGroupCount(), 2u);
  // Fetched by position, because both groups have the same name and groups read from XML lose
  // their ids.
  CGroup* layer = s.GetGroupAt(0);
  EXPECT_EQ(layer->GetName(), "Layer");
  EXPECT_EQ(layer->FindValue(0, "Long")->GetInt32(), -70000);
  EXPECT_EQ(layer->FindValue(0, "Real")->GetDouble(), 2.25);
  EXPECT_TRUE(layer->FindValue(0, "Text")->GetText().Equal(TXString(u"a < b & \"c\" \u00E9\u6F22")));
  CValue* bytes = layer->FindValue(0, "Bytes");
  // Asserted before the data is indexed, since a shorter value would make the next line read past
  // its end.
  ASSERT_EQ(bytes->GetSize(), 3u);
  EXPECT_EQ(bytes->GetData()[1], 0xAB);
  CGroup* second = s.GetGroupAt(1);
  EXPECT_EQ(second->FindValue(0, "Mode")->GetText(), "on");
  // No group has id 99, so the match must come from the name, which is compared ignoring case:
  // "deep" finds "Deep".
  ASSERT_NE(second->FindGroup(99, "deep"), nullptr);
  EXPECT_EQ(second->FindGroup(99, "deep")->FindValue(0, "Leaf")->GetInt(), 7);
}

// Most bodies run inside InModule, which puts the host's operations table in place for the
// serializer. Files go to the sandbox directory.
class SerializerFiles : public ToolsHostTest {};

TEST_F(SerializerFiles, EveryValueKindRoundTripsThroughXMLText) {
  InModule([&] {
    YDDataSerializer s;
    Fill(s);
    TXString xml;
    ASSERT_TRUE(s.WriteXMLString(xml));
    // Each element carries its group's own name, a repeated one too.
    std::string text = xml.GetStdString();
    size_t layers = 0;
    // The search resumes one character after each hit, so every opening tag is counted once.
    for (size_t at = text.find("<Layer>"); at != std::string::npos; at = text.find("<Layer>", at + 1)) ++layers;
    EXPECT_EQ(layers, 2u) << text;
    EXPECT_EQ(text.find("<Layer1>"), std::string::npos) << text;
    YDDataSerializer back;
    ASSERT_TRUE(back.ReadXMLString(xml));
    Check(back);
    EXPECT_EQ(back.GetGroupAt(1)->GetName(), "Layer") << "the second group reads back under its own name";
    // What XML gives back is marked as text, and the typed getters used in Check convert it on
    // reading.
    EXPECT_TRUE(back.GetGroupAt(0)->FindValue(0)->IsFromText());
    EXPECT_EQ(back.GetGroupAt(0)->GetID(), 0) << "groups read from XML have id 0";
  });
}

// The numbering form: later siblings of a repeated group name get the count
// of their earlier namesakes (names compared ignoring case), each parent
// counting its own; the text reads back under those names.
TEST_F(SerializerFiles, TheNumberingFormNumbersRepeatedGroupNames) {
  InModule([&] {
    YDDataSerializer s;
    Fill(s);
    // A third namesake in lower case: it has two earlier ones, so it becomes layer2 and keeps its
    // own spelling. Its Deep is the first under its parent and stays unnumbered.
    s.AddGroup(5, "layer")->AddGroup(6, "Deep")->AddValue(CValue(&s.GetContext(), int32_t(8)), YDDataSerializer::kAppend, "Leaf");
    TXString xml;
    ASSERT_TRUE(s.WriteToXMLText(xml));
    std::string text = xml.GetStdString();
    // Counts exact, case-sensitive tags, so <Layer>, <Layer1> and <layer2> are told apart.
    auto count = [&](const std::string& tag) {
      size_t n = 0;
      for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("<Layer>"), 1u) << text;
    EXPECT_EQ(count("<Layer1>"), 1u) << text;
    EXPECT_EQ(count("<layer2>"), 1u) << text;
    EXPECT_EQ(count("<Deep>"), 2u) << text;
    EXPECT_EQ(count("<Deep1>"), 0u) << text;
    YDDataSerializer back;
    ASSERT_TRUE(back.ReadFromXMLText(xml));
    ASSERT_EQ(back.GetGroupCount(), 3u);
    // The number becomes part of the name on reading, so this form does not restore a repeated
    // name as the plain one does.
    EXPECT_EQ(back.GetGroupAt(1)->GetName(), "Layer1");
    EXPECT_EQ(back.GetGroupAt(1)->FindValue(0, "Mode")->GetText(), "on");
    EXPECT_EQ(back.GetGroupAt(2)->GetName(), "layer2");
    // The tree itself keeps its names.
    EXPECT_EQ(s.GetGroupAt(1)->GetName(), "Layer");
  });
}

// The fixture file is written, read back, and read by an XML parser of its
// own to show it is well-formed.
TEST_F(SerializerFiles, XMLFileIsWellFormedAndReadsBack) {
  fs::path path = Sandbox() / "fixture.xml";
  InModule([&] {
    // The root's name becomes the root element, which the Python check below looks for.
    YDDataSerializer s("Settings");
    Fill(s);
    s.WriteXMLFile(File(path));
  });
  ASSERT_TRUE(fs::exists(path));
  // Exits with 0 only if the root is Settings and the first Layer holds Real as 2.250000. A file
  // that does not parse raises an exception and so exits with another status.
  std::string command = "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
                        "sys.exit(0 if r.tag == 'Settings' and r.find('Layer/Real').text == '2.250000' else 1)\" " +
                        path.string();
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(path);
  // An additional check, made only where xmllint is installed.
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout " + path.string()).c_str()), 0);
  }
  InModule([&] {
    YDDataSerializer back("settings");  // the root's name compares ignoring case
    ASSERT_TRUE(back.ReadXMLFile(File(path)));
    Check(back);
    // A file that cannot be read: the emptying form leaves no tree, the
    // other keeps the tree it had.
    EXPECT_FALSE(back.ReadXMLFile(File(Sandbox() / "missing.xml")));
    // Both groups are still there, so the emptying form in the next call starts from a full tree
    // and its effect can be seen.
    EXPECT_EQ(back.GetGroupCount(), 2u);
    EXPECT_FALSE(back.ReadFromXMLFile(File(Sandbox() / "missing.xml")));
    EXPECT_EQ(back.GetGroupCount(), 0u);
    EXPECT_EQ(back.GetRoot()->GetValueCount(), 0u);
  });
}

TEST_F(SerializerFiles, XMLReadingRefusesOtherRootsAndUnsafeDocuments) {
  InModule([&] {
    YDDataSerializer s("MainGroup");
    s.GetRoot()->AddValue(CValue(&s.GetContext(), int32_t(1)), YDDataSerializer::kAppend, "Keep");
    // The first row is accepted although its root is in lower case. The others are refused for
    // another root, a missing end tag, a document type with an inner or an outside definition, an
    // undefined entity, and an empty text.
    struct Case {
      const char* xml;
      // The answer expected from both reading forms.
      bool read;
    } cases[] = {
        {"<maingroup><A>1</A><Empty/></maingroup>", true},
        {"<Other><A>1</A></Other>", false},
        {"<MainGroup><A>1</A>", false},
        {"<!DOCTYPE MainGroup [<!ENTITY x \"boom\">]><MainGroup><A>&x;</A></MainGroup>", false},
        {"<!DOCTYPE MainGroup SYSTEM \"file:///etc/passwd\"><MainGroup/>", false},
        {"<MainGroup><A>&ext;</A></MainGroup>", false},
        {"", false},
    };
    for (const auto& k : cases) {
      // A new tree for each row, with Keep as the mark that shows whether the read touched it.
      YDDataSerializer t("MainGroup");
      t.GetRoot()->AddValue(CValue(&t.GetContext(), int32_t(1)), YDDataSerializer::kAppend, "Keep");
      EXPECT_EQ(t.ReadXMLString(TXString(k.xml)), k.read) << k.xml;
      if (!k.read) { EXPECT_NE(t.GetRoot()->FindValue(0, "Keep"), nullptr) << "a failed read keeps the tree"; }
      // The emptying form gives the same answers and never keeps the old tree.
      YDDataSerializer u("MainGroup");
      // A value and a group serve as marks here, because both must be gone after a refused read as
      // well as after a good one.
      u.GetRoot()->AddValue(CValue(&u.GetContext(), int32_t(1)), YDDataSerializer::kAppend, "Keep");
      u.AddGroup(1, "Old");
      EXPECT_EQ(u.ReadFromXMLText(TXString(k.xml)), k.read) << k.xml;
      EXPECT_EQ(u.GetRoot()->FindValue(99, "Keep"), nullptr) << k.xml;
      EXPECT_EQ(u.FindGroup(99, "Old"), nullptr) << k.xml;
    }
    YDDataSerializer t("MainGroup");
    ASSERT_TRUE(t.ReadXMLString(TXString("<MainGroup><A>1</A><Empty/></MainGroup>")));
    // An element without content comes back as a value, not as a group. An empty root, read
    // further down, gives no value at all.
    CValue* empty = t.GetRoot()->FindValue(0, "Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetType(), CValue::kText);
    EXPECT_TRUE(empty->GetText().IsEmpty()) << "an empty element is an empty text";
    YDDataSerializer none("MainGroup");
    ASSERT_TRUE(none.ReadXMLString(TXString("<MainGroup/>")));
    EXPECT_EQ(none.GetRoot()->GetValueCount(), 0u);
  });
}

TEST_F(SerializerFiles, ValuesWithoutNamesAreNotWrittenToXML) {
  InModule([&] {
    // A tree read from the binary form has no names; XML has no element for
    // an empty name, so those values are left out and the text stays valid.
    YDDataSerializer s;
    s.GetRoot()->AddValue(CValue(&s.GetContext(), int32_t(1)));
    // A group without a name is written under a name made from its id, here Gr4, whereas a value
    // without a name is dropped.
    s.AddGroup(4);
    TXString xml;
    ASSERT_TRUE(s.WriteXMLString(xml));
    YDDataSerializer back;
    ASSERT_TRUE(back.ReadXMLString(xml));
    EXPECT_EQ(back.GetRoot()->GetValueCount(), 1u) << "the empty group Gr4 comes back as an empty text value";
    EXPECT_EQ(back.GetRoot()->FindValue(0)->GetName(), "Gr4");
  });
}

TEST_F(SerializerFiles, SavedSettingsUseTheGroupPath) {
  InModule([&] {
    YDDataSerializer s;
    Fill(s);
    s.SaveToSettings();
    TXString value;
    // The section is the path of names from the root, joined by slashes; the value's name is the
    // key.
    ASSERT_TRUE(JD_GetSavedSetting(gHostCallBack, TXString("MainGroup/Layer"), TXString("Real"), value));
    EXPECT_EQ(value, "2.250000");
    // The second Layer needs a section of its own, or its values would mix with those of the
    // first. Its subgroup Deep follows the numbered path.
    ASSERT_TRUE(JD_GetSavedSetting(gHostCallBack, TXString("MainGroup/Layer1"), TXString("Mode"), value));
    EXPECT_EQ(value, "on");
    ASSERT_TRUE(JD_GetSavedSetting(gHostCallBack, TXString("MainGroup/Layer1/Deep"), TXString("Leaf"), value));
    EXPECT_EQ(value, "7");

    // Loading fills only what the tree already has.
    JD_SetSavedSetting(gHostCallBack, TXString("MainGroup/Layer"), TXString("Long"), TXString("12"));
    JD_SetSavedSetting(gHostCallBack, TXString("MainGroup/Layer"), TXString("Unknown"), TXString("3"));
    YDDataSerializer back;
    CGroup* layer = back.AddGroup(1, "Layer");
    // Long starts at 0 so that the loaded 12 can be told from it. Missing has no saved setting and
    // must keep its 5, and the load still answers true.
    layer->AddValue(CValue(&back.GetContext(), int32_t(0)), YDDataSerializer::kAppend, "Long");
    layer->AddValue(CValue(&back.GetContext(), int32_t(5)), YDDataSerializer::kAppend, "Missing");
    EXPECT_TRUE(back.LoadFromSettings());
    EXPECT_EQ(layer->FindValue(0, "Long")->GetInt(), 12);
    EXPECT_EQ(layer->FindValue(0, "Missing")->GetInt(), 5);
    // Still two: the saved Unknown was not added to the tree.
    EXPECT_EQ(layer->GetValueCount(), 2u);
  });
}

TEST_F(SerializerFiles, RawFileHoldsExactlyTheBinaryForm) {
  fs::path path = Sandbox() / "tree.bin";
  InModule([&] {
    YDDataSerializer s;
    Fill(s);
    s.WriteRawFile(File(path));
    // WriteTo fills the caller's buffer, so the buffer must first be given the size that
    // GetSerializedSize reports.
    std::vector<uint8_t> expected(s.GetSerializedSize());
    s.WriteTo(expected.data());
    std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
    // A longer file written before is replaced, not overwritten in part.
    YDDataSerializer small;
    small.WriteRawFile(File(path));
    // An empty tree takes 10 bytes, so nothing of the longer file may be left behind it.
    EXPECT_EQ(ReadFileBytes(path).size(), 10u);
    // Puts the full tree back, since the reads below use this file.
    s.WriteRawFile(File(path));

    YDDataSerializer back;
    ASSERT_TRUE(back.ReadRawFile(File(path)));
    EXPECT_EQ(back.GetGroupCount(), 2u);
    // Found by 1 and not by name, because the binary form carries no names; Real was the second
    // value appended.
    EXPECT_EQ(back.GetGroupAt(0)->FindValue(1)->GetDouble(), 2.25);
    // A host that cannot tell the size: nothing is read, and the failed
    // parse leaves the tree empty.
    ydhost::FailRawFileSizes(*host, 1);
    EXPECT_FALSE(back.ReadRawFile(File(path)));
    EXPECT_EQ(back.GetGroupCount(), 0u) << "a size the host cannot report reads as no tree";
    ASSERT_TRUE(back.ReadRawFile(File(path))) << "the fault was made once";

    WriteFileBytes(path, bytes + "more bytes");
    EXPECT_TRUE(back.ReadRawFile(File(path))) << "the first record is the tree";
    EXPECT_EQ(back.GetGroupCount(), 2u);

    // Three bytes short, so the record ends before its content does.
    WriteFileBytes(path, bytes.substr(0, bytes.size() - 3));
    EXPECT_FALSE(back.ReadRawFile(File(path)));
    EXPECT_EQ(back.GetGroupCount(), 0u) << "a failed parse leaves an empty tree";
    // Gives the tree one group, so that a file that does not open, which leaves the tree alone,
    // can be told from a failed parse, which empties it.
    back.AddGroup(9);
    EXPECT_FALSE(back.ReadRawFile(File(Sandbox() / "missing.bin")));
    EXPECT_EQ(back.GetGroupCount(), 1u) << "a file that does not open leaves the tree";
  });
}

TEST_F(SerializerFiles, StringBufferCountsUTF8Bytes) {
  TXString text(u"\u00E4");
  CDataSerializerString buffer(text);
  size_t size = 0;
  buffer.GetDataSize(size);
  // One character but two bytes in UTF-8, C3 A4.
  EXPECT_EQ(size, 2u);
  char out[4] = {};
  buffer.GetData(out, 1);
  EXPECT_EQ(uint8_t(out[0]), 0xC3);
  EXPECT_EQ(out[1], 0) << "only the bytes asked for";
  // The first SetData replaces the text the buffer was built with and the second adds to it, so
  // chunks given in order build one text.
  buffer.SetData("ab", 2);
  buffer.SetData("\xC3\xA4", 2);
  EXPECT_TRUE(buffer.GetText().Equal(TXString(u"ab\u00E4")));
}

TEST_F(SerializerFiles, WithoutHostServicesNothingHappens) {
  // No module entry: no operations table, so the services are unavailable.
  YCOMOpsTable* saved = gYCOMOps;
  // The table is global, so it has to be put back at the end or later tests in this process would
  // run without services. The checks between are EXPECTs, which do not leave the test early.
  gYCOMOps = nullptr;
  YDDataSerializer s;
  TXString xml;
  EXPECT_FALSE(s.WriteXMLString(xml));
  EXPECT_FALSE(s.ReadXMLString(TXString("<MainGroup/>")));
  EXPECT_FALSE(s.ReadRawFile(YCOMPtr<Yardlow::Filing::IFileIdentifier>()));
  gYCOMOps = saved;
}

}  // namespace

namespace {
// The fuzzers' regression fixtures: each reader answers on each of them.
TEST_F(SerializerFiles, FuzzFixturesGiveAClearAnswer) {
  // Counted so that empty fixture directories fail the test instead of passing it with nothing
  // read.
  size_t files = 0;
  for (const char* target : {"serializer_binary", "serializer_xml"}) {
    fs::path dir = fs::path(YD_TEST_DATA_DIR) / "fuzz" / target;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string bytes = ReadFileBytes(entry.path());
      ++files;
      InModule([&] {
        YDDataSerializer s;
        if (std::string(target) == "serializer_binary") {
          // A copy of exactly the file's length, handed over with that length.
          std::vector<uint8_t> exact(bytes.begin(), bytes.end());
          bool read = s.ReadFrom(exact.data(), exact.size());
          // Either answer is accepted, but a refused read must leave no groups.
          if (!read) { EXPECT_EQ(s.GetGroupCount(), 0u) << entry.path(); }
        } else {
          // No result is asserted: the call only has to return. The length is passed along, so a
          // zero byte in a fixture does not end the text.
          s.ReadXMLString(TXString(bytes.data(), bytes.size(), kTXEncodingUTF8));
        }
      });
    }
  }
  EXPECT_GT(files, 0u);
}
}  // namespace

namespace {
TEST_F(SerializerFiles, DeepXMLStopsAtTheTreesDepthBound) {
  InModule([&] {
    std::string xml = "<MainGroup>";
    for (int i = 0; i < 100; ++i) xml += "<G>";
    xml += "<V>1</V>";
    for (int i = 0; i < 100; ++i) xml += "</G>";
    xml += "</MainGroup>";
    YDDataSerializer s;
    // Nesting beyond the bound is no error: the read succeeds and the deeper levels are left out.
    ASSERT_TRUE(s.ReadXMLString(TXString(xml)));
    size_t depth = 0;
    // Follows the first subgroup downwards and counts the levels below the root. The root itself
    // takes one level of the bound, hence kMaxDepth - 1.
    for (CGroup* g = s.GetRoot(); g->GetGroupCount(); g = g->GetGroupAt(0)) ++depth;
    EXPECT_EQ(depth, YDDataSerializer::kMaxDepth - 1);
  });
}
}  // namespace
