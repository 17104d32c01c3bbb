// The library document reader: what the dump writes reads back to the same
// document, and bad documents are refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "ydhost/DocDump.h"
#include "ydhost/LibraryFiles.h"

namespace {

using namespace ydhost;

// A name or text with a lone surrogate (a file may carry one) is dumped with
// U+FFFD in its place; the dump ends and reads back as a library document.
TEST(LibraryDocument, LoneSurrogatesAreDumpedAsReplacementCharacters) {
  Document doc;
  // D800 is the first half of a surrogate pair with nothing after it. The text below begins with
  // DC01, a second half with nothing before it, so both kinds of lone surrogate are covered, one
  // at the end of a string and one at the start.
  ObjectId def = doc.NewResource(kSymDefNode, std::u16string(u"Chair") + char16_t(0xD800)).id;
  Object& text = doc.NewObject(kTextNode, def);
  Own(text.text).chars = std::u16string(1, char16_t(0xDC01)) + u"seat";
  // There is one run entry for each UTF-16 unit, here five, so the runs can be sized only once the
  // characters are set.
  text.text->runs.assign(text.text->chars.size(), text.text->defaults);
  std::string dump;
  ASSERT_NO_THROW(dump = DumpJson(doc));
  EXPECT_NE(dump.find("Chair\xEF\xBF\xBD"), std::string::npos);
  EXPECT_NE(dump.find("\xEF\xBF\xBDseat"), std::string::npos);
  // A surrogate encoded as UTF-8 would begin with the byte ED. That byte also begins U+D000 to
  // U+D7FF, but the document holds none of those, so an ED here could only be a surrogate let
  // through.
  EXPECT_EQ(dump.find("\xED"), std::string::npos) << "no surrogate bytes are written";
  Document back;
  std::string error;
  EXPECT_TRUE(ReadLibraryDocument(dump, back, error)) << error;
}

// The comparison is between two dump texts, not two documents: a field that DumpJson does not
// write could be lost in reading without failing here. The order of objects counts as well, since
// it shows in the text.
TEST(LibraryDocument, TheDumpReadsBackToTheSameDump) {
  Document doc;
  ObjectId cls = doc.NewClass(u"Walls");
  Own(doc.Change(cls).classData).attrs.lineWeight = 35;
  doc.Change(cls).classData->useAttributes = true;
  ObjectId def = doc.NewResource(kSymDefNode, u"Chair").id;
  Object& box = doc.NewObject(kBoxNode, def);
  box.box = WorldRect{10, 0, 0, 20};
  // The box stores its class as an index looked up by name, so the class has to be made first.
  box.classIndex = doc.ClassIndexOf(u"Walls");
  box.attrs.colors.penFore = 5;
  // Taken as a signed 16-bit number, 65535 would come back as -1 and the second dump would differ.
  box.attrs.colors.fillBack = 65535;  // colour indexes are unsigned 16-bit
  Object& text = doc.NewObject(kTextNode, def);
  // The quotes inside the text have to be escaped in the JSON and come back as plain characters.
  Own(text.text).chars = u"Seat \"A\"";
  text.text->runs.assign(text.text->chars.size(), text.text->defaults);
  // Where it stands from its anchor: right-justified, centred, flipped.
  text.text->justification = 3;
  text.text->verticalAlignment = 3;
  text.text->flip = 1;
  ObjectId folder = doc.NewResource(kFolderNode, u"Furniture").id;
  ObjectId inFolder = doc.NewResource(kSymDefNode, u"Table").id;
  doc.LinkAtEnd(inFolder, folder, ListKind::Members);
  Object& arc = doc.NewObject(kArcNode, inFolder);
  arc.box = WorldRect{1, -1, -1, 1};
  arc.startAngle = 30;
  arc.sweepAngle = 90;
  Object& placed = doc.NewObject(kSymbolNode);
  placed.definition = def;
  placed.location = WorldPt3{3, 4, 0};
  placed.rotation = 45;
  doc.NewLayer(u"Second");

  const std::string dump = DumpJson(doc);
  Document back;
  std::string error;
  ASSERT_TRUE(ReadLibraryDocument(dump, back, error)) << error;
  EXPECT_EQ(DumpJson(back), dump);
  // Symbols inside a folder are listed too, with the folder's name beside them, while the folder
  // is no entry of its own: three resources were made and two symbols come back.
  std::vector<LibraryEntry> symbols = LibraryResources(back, kSymDefNode);
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0].name, u"Chair");
  EXPECT_EQ(symbols[1].name, u"Table");
  EXPECT_EQ(symbols[1].folder, u"Furniture");
}

TEST(LibraryDocument, BadDocumentsAreRefusedWithAReason) {
  // Each of the 100 groups opens an object and an array. With the four brackets around them and
  // the two of the locus, the nesting reaches 206 levels. The text is otherwise well-formed, so
  // only its depth can be the reason for refusing it.
  const std::string deep = [] {
    std::string s = R"({"resources": [{"type": "kSymDefNode", "name": "D", "members": [)";
    for (int i = 0; i < 100; ++i) s += R"({"type": "kGroupNode", "members": [)";
    s += R"({"type": "kLocusNode", "at": [0, 0, 0]})";
    for (int i = 0; i < 100; ++i) s += "]}";
    return s + "]}]}";
  }();
  struct Case {
    std::string text;
    // A fragment to be found in the error, so a case proves that its own rule refused the text.
    // Some cases sit just past a limit: "A" and "a" clash because case does not tell names apart,
    // 1e999 overflows a double, 65536 is one above the largest colour index, "0a0" is one digit
    // short of two bytes, and "0g00" has the right length but a bad digit.
    const char* reason;
  } cases[] = {
      {R"({"resources": [{"type": "kSymDefNode", "name": "A")", "not well-formed"},
      {R"([1, 2])", "JSON object"},
      {R"({"resources": [{"type": "kNoSuchNode", "name": "A"}]})", "unknown object type"},
      {R"({"resources": [{"type": "kSymDefNode"}]})", "without a name"},
      {R"({"resources": [{"type": "kSymDefNode", "name": "A"}, {"type": "kSymDefNode", "name": "a"}]})", "taken"},
      {R"({"layers": [{"type": "kLayerNode", "name": "L", "members": [{"type": "kSymbolNode", "definition": "Nope"}]}]})",
       "unknown definition"},
      {R"({"layers": [{"type": "kLayerNode", "name": "L", "members": [{"type": "kLineNode", "vertices": [[0, 0]]}]}]})",
       "two vertices"},
      {R"({"layers": [{"type": "kLayerNode", "name": "L", "members": [{"type": "kLocusNode", "class": "Ghost"}]}]})",
       "unknown class"},
      {R"({"resources": [{"type": "kFormatNode", "name": "F", "fields": [{"name": "n", "type": 1, "default": 0}]},
          {"type": "kSymDefNode", "name": "S", "aux": [{"type": "kRecordNode", "format": "F", "values": {"m": 2}}]}]})",
       "not in its format"},
      {R"({"resources": [{"type": "kFormatNode", "name": "F", "fields": [{"name": "n", "type": 1, "default": "x"}]}]})",
       "integer"},
      {R"({"layers": [{"type": "kLayerNode", "name": "L", "members": [{"type": "kLocusNode", "at": [0, 1e999, 0]}]}]})",
       "not well-formed"},
      {R"({"layers": [{"type": "kLayerNode", "name": "L", "members": [{"type": "kLayerNode", "name": "M"}]}]})",
       "inside another"},
      {R"({"active layer": "Nowhere"})", "no such layer"},
      {R"({"defaults": {"colors": [0, -255, 255, 0]}})", "colors: out of range"},
      {R"({"defaults": {"colors": [0, 65536, 255, 0]}})", "colors: out of range"},
      {deep, "nested too deeply"},
      {R"({"resources": [{"type": "kSymDefNode", "name": "S", "aux": [{"type": "kDataNode", "tag": "KXGZ",
          "bytes": 2, "data": "0a0"}]}]})",
       "does not match its size"},
      {R"({"resources": [{"type": "kSymDefNode", "name": "S", "aux": [{"type": "kDataNode", "tag": "KXGZ",
          "bytes": 2, "data": "0g00"}]}]})",
       "not hexadecimal"},
  };
  for (const Case& c : cases) {
    // Each case reads into a new document, so nothing a refused text may have left behind can
    // affect the next one.
    Document doc;
    std::string error;
    EXPECT_FALSE(ReadLibraryDocument(c.text, doc, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\n" << error;
  }
}

TEST(LibraryDocument, ACopyTakesTheTargetsResourcesOfTheSameName) {
  Document from, to;
  ObjectId cap = from.NewResource(kSymDefNode, u"Cap").id;
  from.NewObject(kLocusNode, cap);
  ObjectId post = from.NewResource(kSymDefNode, u"Post").id;
  from.NewObject(kSymbolNode, post).definition = cap;
  // The target's Cap is empty while the source's holds a locus. That difference shows which one
  // the copy uses: the placed symbol must point at the target's Cap, and that Cap must still be
  // empty afterwards.
  ObjectId theirs = to.NewResource(kSymDefNode, u"Cap").id;
  ObjectId copy = CopyResource(from, post, to);
  ASSERT_NE(copy, 0u);
  ObjectId member = to.ListOf(copy, ListKind::Members)[0];
  EXPECT_EQ(to.Find(member)->definition, theirs);
  EXPECT_TRUE(to.ListOf(theirs, ListKind::Members).empty());
  // A name the target holds is refused.
  EXPECT_EQ(CopyResource(from, post, to), 0u);
  // A symbol placing itself is copied once.
  ObjectId loop = from.NewResource(kSymDefNode, u"Loop").id;
  // The definition places itself, so a copy that followed each reference without noting what it
  // had already begun would not end. The member of the copy has to point at the copy, not at the
  // source's id.
  from.NewObject(kSymbolNode, loop).definition = loop;
  ObjectId loopCopy = CopyResource(from, loop, to);
  ASSERT_NE(loopCopy, 0u);
  EXPECT_EQ(to.Find(to.ListOf(loopCopy, ListKind::Members)[0])->definition, loopCopy);
}

// The resources a copied object uses by index (its fill, its line type)
// come along, and the references follow them to their indices in the
// target; a resource the target has under that name serves.
TEST(LibraryDocument, ACopyTakesTheResourcesItsObjectsUseByIndex) {
  Document from, to;
  const ObjectId cross = from.NewResource(66, u"Cross").id;
  const ObjectId dashes = from.NewResource(96, u"Dashes").id;
  const ObjectId carrier = from.NewResource(kSymDefNode, u"Carrier").id;
  Object& member = from.NewObject(kPolygonNode, carrier);
  // A negative value names a resource by its id with the sign turned; a positive one, such as the
  // 1 on the second polygon, is no reference and has to pass through the copy unchanged. The line
  // type is held in 16 bits, hence the narrowing below.
  member.attrs.fillPattern = -int32_t(cross);
  member.attrs.lineType = int16_t(-int32_t(dashes));
  Object& plain = from.NewObject(kPolygonNode, carrier);
  plain.attrs.fillPattern = 1;
  // The target numbers its objects otherwise and has a line type of that name.
  for (const char16_t* name : {u"A", u"B", u"C"}) to.NewResource(kSymDefNode, name);
  const ObjectId theirs = to.NewResource(96, u"Dashes").id;
  const ObjectId copy = CopyResource(from, carrier, to);
  ASSERT_NE(copy, 0u);
  const ObjectId crossThere = to.FindNamed(u"Cross");
  ASSERT_NE(crossThere, 0u);
  EXPECT_EQ(to.Find(crossThere)->type, 66);
  // If both documents gave Cross the same id, a reference copied without being renumbered would
  // pass the checks below, so the ids are required to differ.
  EXPECT_NE(crossThere, cross);
  const std::vector<ObjectId> members = to.ListOf(copy, ListKind::Members);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(to.Find(members[0])->attrs.fillPattern, -int32_t(crossThere));
  // The line type leads to the Dashes the target already had, not to a second one brought along.
  EXPECT_EQ(to.Find(members[0])->attrs.lineType, -int32_t(theirs));
  EXPECT_EQ(to.Find(members[1])->attrs.fillPattern, 1);
}

// A library file holds the content of its data blocks; the plain dump only
// their sizes.
TEST(LibraryDocument, DataBlocksKeepTheirContentInALibraryFile) {
  Document doc;
  ObjectId def = doc.NewResource(kSymDefNode, u"Carrier").id;
  Object& data = doc.NewObject(kDataNode, 0);
  const ObjectId dataId = data.id;
  // NewObject has already put the block in a list, so it is unlinked from there before it joins
  // the auxiliary list of the symbol.
  doc.Unlink(dataId);
  doc.LinkAtEnd(dataId, def, ListKind::Aux);
  // The tag packs four characters into one number with the first in the highest byte, so it reads
  // KXGZ from the top down.
  doc.Change(dataId).tag = OSType(('K' << 24) | ('X' << 16) | ('G' << 8) | 'Z');
  // The bytes include zero and both sides of the sign bit (7f, 80), which would show a lost
  // leading zero or a sign-extended byte in the hexadecimal text.
  doc.Change(dataId).data = {0x00, 0x7f, 0x80, 0xff, 0x12};
  const std::string library = DumpJson(doc, true);
  EXPECT_NE(library.find("007f80ff12"), std::string::npos) << library;
  EXPECT_EQ(DumpJson(doc).find("007f80ff12"), std::string::npos);
  Document back;
  std::string error;
  ASSERT_TRUE(ReadLibraryDocument(library, back, error)) << error;
  const std::vector<ObjectId> aux = back.ListOf(back.FindNamed(u"Carrier"), ListKind::Aux);
  ASSERT_EQ(aux.size(), 1u);
  EXPECT_EQ(back.Find(aux[0])->data, (std::vector<uint8_t>{0x00, 0x7f, 0x80, 0xff, 0x12}));
  // The flag has to be given again: without it the second dump would leave out the content and
  // could not match.
  EXPECT_EQ(DumpJson(back, true), library);
}

}  // namespace
