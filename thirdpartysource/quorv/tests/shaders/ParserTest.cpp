/*
 * Checks how shader texts are preprocessed before GL sees them: defines are overridden from a map,
 * quoted includes are expanded in place and other lines are copied without their indentation. Most
 * tests hand a short input to Parse and compare the output exactly, while others go through
 * Shader::Preprocess with the real shader sources. Included texts are found by name in the
 * fixture's resources, so SetText has to run before the parse that includes them. Failures are
 * checked twice, by the returned flag and by the captured log.
 */
#include "ShaderFixture.h"

#include "renderengine/GLSLParser.h"
#include "renderengine/Shader.h"

#include <cstdlib>
#include <string>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Every program of these tests is compiled for real, not taken from Mesa's
// on-disk shader cache (set before the first context exists). The cache is
// also shared between test processes, and the leak checker's scan crashed on
// its mapping at exit.
const bool kNoShaderCache = setenv("MESA_SHADER_CACHE_DISABLE", "true", 1) == 0;

class ParserTest : public ShaderTest {
protected:
    // Starts from an empty output and returns it even when the parser fails, so a test can look at
    // the text produced up to then. The flag is written when the caller passes one.
    std::string Parse(const std::string& input, const DefineMap& defines = {}, bool* ok = nullptr)
    {
        std::string out;
        bool result = GLSLParser::ParseGLSL(input, defines, &fResources, out);
        if (ok != nullptr)
            *ok = result;
        return out;
    }
};

struct Case {
    const char* what;
    std::map<std::string, std::string> texts;  // extra resources (name -> text)
    std::string input;
    DefineMap defines;
    std::string expected;
};

TEST_F(ParserTest, Cases)
{
    // Strings with a NUL inside are built with an explicit length, since a plain literal would end
    // at the NUL: "kept", a break, the NUL, "dropped" and a break make 5 + 1 + 8 = 14.
    const Case cases[] = {
        {"a define in the map is replaced, its comment dropped", {}, "#define Clipping 0  // please redefine this\nx\n",
         {{"Clipping", "1"}}, "#define Clipping 1\nx\n"},
        {"a define outside the map is copied", {}, "#define Clipping 0  // keep\n", {{"Other", "1"}},
         "#define Clipping 0  // keep\n"},
        {"blank lines after a replaced define go with it", {}, "#define A 0\n\n\r\nb\n", {{"A", "7"}}, "#define A 7\nb\n"},
        {"blank lines elsewhere stay", {}, "a\n\n\nb\n", {}, "a\n\n\nb\n"},
        {"indentation is dropped, the text kept", {}, "  \t  float x = 1.0;  \n", {}, "float x = 1.0;  \n"},
        {"carriage returns are kept with the line", {}, "a\r\nb\r\n", {}, "a\r\nb\r\n"},
        {"a commented include includes nothing", {{"T_Inc.h", "included\n"}}, "//#include \"T_Inc.h\"\n", {},
         "//#include \"T_Inc.h\"\n"},
        {"a commented define is not replaced", {}, "// #define A 0\n", {{"A", "1"}}, "// #define A 0\n"},
        {"an include is replaced by the processed text", {{"T_Inc.h", "  inner\n#define A 0\n"}},
         "top\n#include \"T_Inc.h\"  // trailing\nbottom\n", {{"A", "5"}}, "top\ninner\n#define A 5\nbottom\n"},
        {"a header included twice occurs twice", {{"T_Inc.h", "h\n"}}, "#include \"T_Inc.h\"\n#include \"T_Inc.h\"\n", {},
         "h\nh\n"},
        {"nested includes", {{"T_A.h", "a\n#include \"T_B.h\"\n"}, {"T_B.h", "b\n"}}, "#include \"T_A.h\"\nz\n", {},
         "a\nb\nz\n"},
        {"angle brackets are no include", {}, "#include <T_Inc.h>\n", {}, "#include <T_Inc.h>\n"},
        {"an unclosed quote is no include", {{"T_Inc.h", "h\n"}}, "#include \"T_Inc.h\n", {}, "#include \"T_Inc.h\n"},
        {"an included text ends at its first NUL", {{"T_Inc.h", std::string("kept\n\0dropped\n", 14)}},
         "#include \"T_Inc.h\"\n", {}, "kept\n"},
        {"the input ends at a NUL", {}, std::string("a\n\0b\n", 5), {}, "a\n"},
        {"a define without a name is copied", {}, "#define\n", {{"", "1"}}, "#define\n"},
        {"the last line without a break", {}, "#define A 0", {{"A", "2"}}, "#define A 2\n"},
    };
    for (const Case& c : cases) {
        // The loop does not remove a text again, so a row that depends on an include's content
        // sets that content itself.
        for (const auto& [name, text] : c.texts)
            SetText(name, text);
        bool ok = false;
        EXPECT_EQ(Parse(c.input, c.defines, &ok), c.expected) << c.what;
        EXPECT_TRUE(ok) << c.what;
    }
}

// The parser adds to what the caller's string already holds, so a caller who wants the text alone
// has to pass an empty string.
TEST_F(ParserTest, TheOutputIsAppendedTo)
{
    std::string out = "kept:";
    EXPECT_TRUE(GLSLParser::ParseGLSL("x\n", {}, &fResources, out));
    EXPECT_EQ(out, "kept:x\n");
}

TEST_F(ParserTest, AShaderTextIsItsSourceUnchangedAndStartsWithItsOwnFirstLine)
{
    std::string text;
    ASSERT_TRUE(Shader::Preprocess(&fSystems, "Clipping.vert", {}, text));
    EXPECT_EQ(text, Text("Clipping.vert"));
    EXPECT_EQ(text.rfind("#version 120\n", 0), 0u) << "nothing is put in front";
    // Emptied first so that the searches below see the second text alone.
    text.clear();
    ASSERT_TRUE(Shader::Preprocess(&fSystems, "PointCloud.frag", {{"Clipping", "1"}}, text));
    EXPECT_NE(text.find("#define Clipping 1\n"), std::string::npos);
    EXPECT_EQ(text.find("please redefine"), std::string::npos);
}

TEST_F(ParserTest, TheClippingSwitchIsDeclaredOnlyWhereItIsRead)
{
    // A define line in a text that never tests the switch would take the
    // shader manager's override to no effect.
    const char* const kLine = "#define Clipping 0  // please redefine this";
    for (const char* name : {"Clipping.frag", "PointCloud.frag"})
        EXPECT_NE(Text(name).find(kLine), std::string::npos) << name;
    for (const char* name : {"Clipping.vert", "PlanarObject.frag"})
        EXPECT_EQ(Text(name).find(kLine), std::string::npos) << name;
}

TEST_F(ParserTest, AMissingIncludeIsReportedAndTheRestKept)
{
    // An empty quoted path names "/GLSL/", which is no resource either.
    for (const char* line : {"#include \"T_NoSuchFile.h\"", "#include \"\""}) {
        LogCapture log;
        bool ok = false;
        EXPECT_EQ(Parse(std::string("a\n") + line + "\nb\n", {}, &ok), "a\nb\n") << line;
        EXPECT_TRUE(ok) << line;
        // A missing include is logged and its line dropped, yet the parse still succeeds. The
        // message is matched letter for letter, number included, so a change to the logged text
        // must be made here as well.
        EXPECT_NE(log.Text().find("failed to laod resource Quorv::GLSLParser::ParseGLSL#87"), std::string::npos)
            << line;
    }
}

TEST_F(ParserTest, AnIncludeCycleIsReportedInsteadOfRecursingForever)
{
    // Each level writes one "c" line before it includes itself again, which makes the depth
    // countable in the output.
    SetText("T_Cycle.h", "c\n#include \"T_Cycle.h\"\n");
    LogCapture log;
    bool ok = true;
    const std::string out = Parse("#include \"T_Cycle.h\"\n", {}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(log.Text().find("includes nested deeper than 32"), std::string::npos);
    // The limit is the depth: 32 nested texts were expanded before the refusal.
    size_t count = 0;
    // One "c" line per expanded level, so the count equals the depth limit exactly; the refused
    // level adds none.
    for (size_t p = out.find("c\n"); p != std::string::npos; p = out.find("c\n", p + 1))
        ++count;
    EXPECT_EQ(count, static_cast<size_t>(GLSLParser::kMaxIncludeDepth));
}

TEST_F(ParserTest, ADefineLineLongerThanItsBufferIsRefused)
{
    // "#define A " + value + "\n" must fit in 255 characters with the terminator.
    const std::string fits(254 - 11, 'v');
    bool ok = false;
    EXPECT_EQ(Parse("#define A 0\n", {{"A", fits}}, &ok), "#define A " + fits + "\n");
    EXPECT_TRUE(ok);
    LogCapture log;
    // "#define A " and the break take 11 characters, so 243 of value fill the 254 available. One
    // more makes 255 and is refused.
    const std::string tooLong(fits.size() + 1, 'v');
    std::string out = Parse("#define A 0\n", {{"A", tooLong}}, &ok);
    EXPECT_FALSE(ok);
    // The line is refused as a whole and not cut to fit.
    EXPECT_EQ(out.find(tooLong), std::string::npos);
    EXPECT_NE(log.Text().find("define line for A longer than 254 characters"), std::string::npos);
}

TEST_F(ParserTest, SubOperations)
{
    // The second argument is where matching starts, here behind the two blanks. A tab separates as
    // well as a space does.
    EXPECT_EQ(GLSLParser::MatchDefine("  #define\tNAME value", 2), "NAME");
    EXPECT_EQ(GLSLParser::MatchDefine("#define NAME", 0), "NAME");
    EXPECT_EQ(GLSLParser::MatchDefine("#ifdef NAME", 0), "");
    EXPECT_EQ(GLSLParser::MatchInclude("#include  \"a/b.h\" x", 0), "a/b.h");
    EXPECT_EQ(GLSLParser::MatchInclude("#include a.h", 0), "");
    // Both results are empty, so callers must test data(): null means the line is no include,
    // non-null means an include whose path is empty.
    EXPECT_EQ(GLSLParser::MatchInclude("#include a.h", 0).data(), nullptr) << "no include";
    EXPECT_NE(GLSLParser::MatchInclude("#include \"\"", 0).data(), nullptr) << "an include of an empty path";
    std::string out;
    // Returns the position after the line and the blank lines that follow it: "ab" with its
    // two-character break and one empty line ends at 5.
    EXPECT_EQ(GLSLParser::CopyLine("ab\r\n\ncd", 0, out), 5u);
    EXPECT_EQ(out, "ab\r\n\n");
    EXPECT_EQ(GLSLParser::SkipLine("ab\ncd", 0), 3u);
    // Without a line break the end of the text is returned, so a loop over lines still comes to
    // its end.
    EXPECT_EQ(GLSLParser::SkipLine("ab", 0), 2u);
}

}  // namespace
