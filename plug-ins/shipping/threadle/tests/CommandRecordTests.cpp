// Command records of node scripts: fields split as stored, "DOCUMENT"
// records expanded from the named node (directly, or the first member of a
// symbol definition), cycles between records, and the program that uses
// the refreshed script.
#include <gtest/gtest.h>

#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ThreadleTestHost.h"
#include "threadle/controller/CommandRecords.h"
#include "threadle/controller/NetworkRun.h"

using namespace Threadle;
using Data::CNodeDataAccessorContext;

namespace {

std::string S(const TXString& t) { return Utf8(t); }

std::string Script(KDObjectHandle node) {
  TXString text;
  GetNodeScript(node, text);
  return S(text);
}

std::vector<std::string> Fields(const std::string& script, size_t limit = 255) {
  std::vector<std::string> out;
  for (const TXString& f : SplitCommandRecord(TXString(script.c_str()), limit)) out.push_back(S(f));
  return out;
}

}  // namespace

class CommandRecordTest : public ThreadleHostTest {};

TEST_F(CommandRecordTest, FieldsAsSplit) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Fields("#COMMAND;DOCUMENT;Lib A;\nbody"), (V{"#COMMAND", "DOCUMENT", "Lib A", "\nbody"}));
  EXPECT_EQ(Fields("#COMMAND;FILE;3;a/b.ydd;;1.2.3-4.5.6;"), (V{"#COMMAND", "FILE", "3", "a/b.ydd", "", "1.2.3-4.5.6"}));
  EXPECT_EQ(Fields("#COMMAND;DOCUMENT"), (V{"#COMMAND", "DOCUMENT"}));
  // Only the first characters count: a record line cut at the limit.
  EXPECT_EQ(Fields("#COMMAND;DOCUMENT;Lib A;", 20), (V{"#COMMAND", "DOCUMENT", "Li"}));
  EXPECT_TRUE(HasCommandRecord(TXString("x\n#COMMAND;DOCUMENT;a;")));
  EXPECT_FALSE(HasCommandRecord(TXString("#command;DOCUMENT;a;")));
}

TEST_F(CommandRecordTest, DocumentRecordsFollowTheirSource) {
  const std::string source = "\tclass Params:\n\t\tthis = Threadle.Node('Source', linksObjects=False)\n"
                             "\t\tout = Threadle.OutPort('Out')\n\tdef RunNode(self):\n\t\tself.Params.out.value = 7\n";
  // A source kept as the first member of a symbol definition, one named
  // directly, and a copy of each.
  KDObjectHandle kept = PlaceNodeWithScript("kept", 0, 0, source);
  KDObjectHandle definition = JD_CreateSymbolDefinition(gHostCallBack, TXString("Lib A"));
  ASSERT_TRUE(definition);
  JD_AddObjectToContainer(gHostCallBack, kept, definition);
  ASSERT_EQ(gSDK->GetFirstMemberObject(definition), kept);
  KDObjectHandle named = PlaceNodeWithScript("named", 0, 3000, source + "\t# named\n");
  ASSERT_EQ(JD_SetObjectName(gHostCallBack, named, TXString("Src")), 0);
  const std::string old = "\tpass # old\n";
  KDObjectHandle copy = PlaceNodeWithScript("copy", 5000, 0, "#COMMAND;DOCUMENT;Lib A;\n" + old);
  KDObjectHandle lower = PlaceNodeWithScript("lower", 5000, 3000, "#COMMAND;document;Src;\n" + old);
  CNodeDataAccessorContext scope;
  RefreshCommandRecord(copy, false);
  EXPECT_EQ(Script(copy), "#COMMAND;DOCUMENT;Lib A;\n" + old);  // nothing stored without store
  RefreshCommandRecord(copy, true);
  EXPECT_EQ(Script(copy), "#COMMAND;DOCUMENT;Lib A;\n" + source);
  RefreshCommandRecord(lower, true);
  EXPECT_EQ(Script(lower), "#COMMAND;DOCUMENT;Src;\n" + source + "\t# named\n");
  // The program reads the copy's refreshed script.
  SetNodeScript(copy, TXString(("#COMMAND;DOCUMENT;Lib A;\n" + old).c_str()));
  const std::string program = S(Controller::CNodeParamExecution(copy).ExportProgramText());
  EXPECT_NE(program.find("self.Params.out.value = 7"), std::string::npos) << program;
  EXPECT_EQ(program.find("# old"), std::string::npos);
}

TEST_F(CommandRecordTest, RecordsThatAreNotExpanded) {
  KDObjectHandle a = PlaceNodeWithScript("a", 0, 0, "\tpass\n");
  ASSERT_EQ(JD_SetObjectName(gHostCallBack, a, TXString("A")), 0);
  KDObjectHandle b = PlaceNodeWithScript("b", 0, 3000, "\tpass\n");
  ASSERT_EQ(JD_SetObjectName(gHostCallBack, b, TXString("B")), 0);
  Session("rect r 0 0 10 10");
  ASSERT_EQ(JD_SetObjectName(gHostCallBack, Labelled("r"), TXString("NotANode")), 0);
  const std::string longName(260, 'x');
  const std::string cases[] = {
      "#COMMAND;DOCUMENT",                        // too few fields
      "#COMMAND;DOCUMENT;Nothing;\nold",          // names nothing
      "#COMMAND;DOCUMENT;NotANode;\nold",         // names no node
      "#COMMAND;REFFILE;[Usr]/a.py;\nold",        // kept in step elsewhere
      "#COMMAND;READONLYREFFILE;[Usr]/a.py;\r\nold",
      std::string(250, ' ') + "#COMMAND;DOCUMENT;A;\n",  // the record's name lies past the limit
  };
  CNodeDataAccessorContext scope;
  KDObjectHandle n = PlaceNodeWithScript("n", 5000, 0, "\tpass\n");
  for (const std::string& c : cases) {
    SetNodeScript(n, TXString(c.c_str()));
    RefreshCommandRecord(n, true);
    EXPECT_EQ(Script(n), c);
  }
  // Two records that name each other: each refresh ends.
  SetNodeScript(a, TXString("#COMMAND;DOCUMENT;B;\nfrom a"));
  SetNodeScript(b, TXString("#COMMAND;DOCUMENT;A;\nfrom b"));
  RefreshCommandRecord(a, true);
  EXPECT_EQ(Script(a), "#COMMAND;DOCUMENT;B;\n#COMMAND;DOCUMENT;A;\nfrom b");
  SetNodeScript(a, TXString("#COMMAND;DOCUMENT;A;\nself"));
  RefreshCommandRecord(a, true);
  EXPECT_EQ(Script(a), "#COMMAND;DOCUMENT;A;\n#COMMAND;DOCUMENT;A;\nself");
}
