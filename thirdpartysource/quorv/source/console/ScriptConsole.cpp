/*
 * Runs text commands against the live engine. A line is split into named parameters with value
 * lists, its first name picks a handler from the tables of the current directory and the root, and
 * the handler answers with text. ExecuteScriptCommand builds a root directory for the line and
 * drops it afterwards, while the current path stays in a static list of names between lines. Many
 * handlers read or change the shared DebugSettings through a few setting helpers, others walk the
 * objects of the engines. Handlers may hold a pointer to the directory that made them, so a table
 * must go before its directory.
 */
#include "console/ScriptConsole.h"

#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "console/StackingOrder.h"
#include "enginecore/EngineResources.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/GeometryEngine.h"
#include "renderengine/RenderBackings.h"
#include "geometryengine/Octree.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GraphicObject.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"
#include "gl/GLDump.h"
#include "gl/ImageTexture.h"
#include "renderengine/MemoryReports.h"
#include "renderengine/RenderEngine.h"
#include "geometryengine/FramerateMgr.h"
#include "geometryengine/VertexStreamJob.h"
#include "geometryengine/RenderSorts.h"

#include <fstream>
#include <iomanip>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <list>
#include <set>

namespace Quorv {

namespace {

// Line ends count as blanks, so a command spread over several lines parses like one on a single
// line.
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Leaves `pos` on the next character that is not a blank, or at line.size(). Callers test for the
// end before they index the line.
void SkipSeparators(const std::string& line, size_t& pos)
{
    while (pos < line.size() && IsSeparator(line[pos]))
        ++pos;
}

// A command's own values, inserted empty when the table lacks them.
std::vector<std::string>& OwnValues(const std::string& name, ScriptParams& params)
{
    return params[name];
}

// An empty list and a bare parameter both read as the empty string, which the setting helpers take
// as a query for the current value.
std::string FirstValue(const std::vector<std::string>& values)
{
    return values.empty() ? std::string() : values.front();
}

}  // namespace

// Reads one identifier or value starting at `pos` and answers an error text, empty on success.
// `pos` moves past the token and past a closing quote, but stays on the blank, "=" or "," that
// ended a bare token, because the parser decides what comes next from that character. A bare token
// may be empty: standing on "=" or ",", `pos` does not move at all.
std::string ReadScriptToken(const std::string& line, size_t& pos, std::string& token)
{
    token.clear();
    if (pos < line.size() && (line[pos] == '"' || line[pos] == '`')) {
        const char quote = line[pos];
        // The closing mark must be the same character as the opening one, so a back-quoted value
        // can hold double quotes; there is no escape character. Blanks, "=" and "," between the
        // marks are plain text, which is how a path with spaces is passed.
        const size_t close = line.find(quote, pos + 1);
        if (close == std::string::npos)
            return "close quote missing";
        token = line.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        // Names and values both come through here, so a quoted value that begins with "=" is
        // refused with the same text.
        if (!token.empty() && token.front() == '=')
            return "invalid identifier -- identifier cannot start with \"=\"";
        return {};
    }
    const size_t start = pos;
    while (pos < line.size() && !IsSeparator(line[pos]) && line[pos] != '=' && line[pos] != ',')
        ++pos;
    token = line.substr(start, pos - start);
    return {};
}

// Splits a line into names, each with its list of values. "cd =quorv,geometry x" gives the command
// "cd", the list {quorv, geometry} under "cd" and one empty value under "x". `params` should come
// in empty, since a name already present counts as a repeat. After an error the entries read so
// far are still in it, so the caller has to look at the answer first.
std::string ParseScriptCommand(const std::string& line, ScriptParams& params, std::string& command)
{
    command.clear();
    size_t pos = 0;
    for (;;) {
        SkipSeparators(line, pos);
        if (pos >= line.size())
            return {};
        std::string identifier;
        std::string error = ReadScriptToken(line, pos, identifier);
        if (!error.empty())
            return error;
        // The first identifier names the command and is stored as a parameter as well, so a
        // handler finds the command's own values under the command's name.
        if (command.empty())
            command = identifier;
        // A repeated name is an error and does not overwrite: "a=1 a=2" is refused. The test also
        // ends the loop on a stray comma. In "a ,b" the token at the comma is empty and `pos`
        // stands still, so the next pass finds the empty identifier already present and returns.
        if (params.count(identifier) != 0)
            return "identifier \"" + identifier + "\" already referenced";
        std::vector<std::string>& values = params[identifier];
        SkipSeparators(line, pos);
        if (pos < line.size() && line[pos] == '=') {
            do {
                ++pos;  // the "=" or ","
                SkipSeparators(line, pos);
                // Blanks are allowed around "=" and ",", but a line that stops right after either,
                // such as "a=" or "a=1,", has no value to read. A value left out in the middle is
                // accepted as empty: "a=,2" gives an empty value and then "2".
                if (pos >= line.size())
                    return "missing value on right side of =";
                std::string value;
                error = ReadScriptToken(line, pos, value);
                if (!error.empty())
                    return error;
                values.push_back(value);
                SkipSeparators(line, pos);
                if (pos >= line.size())
                    return {};
            } while (line[pos] == ',');
        } else {
            // A name without "=" carries one empty value. A flag such as "push" can therefore be
            // found with count(), and FirstValue reads it as empty.
            values.emplace_back();
        }
    }
}

// Looks the command up in the tables in the order given, and the first hit wins. A parse error is
// answered before any handler runs. A line of blanks yields no parameters and an empty answer,
// just like an empty line.
std::string DispatchScriptCommand(const std::string& line, const std::vector<ScriptCommands>& tables)
{
    if (line.empty())
        return {};
    ScriptParams params;
    std::string command;
    std::string error = ParseScriptCommand(line, params, command);
    if (!error.empty())
        return error;
    if (params.empty())
        return {};
    for (const ScriptCommands& table : tables) {
        // The handler is given the name as it was typed. That lets one method serve an alias: "cd
        // =quorv" stores its values under "cd", and ChangeDirectory looks them up under the same
        // word.
        auto it = table.find(command);
        if (it != table.end())
            return it->second(command, params);
    }
    // An unknown command is answered with the entries that contain the typed text. The search is
    // case-sensitive: "evict" brings up evictHigh but not quorvEviction. A name present in two
    // tables is listed twice.
    std::string answer = "command \"" + command + "\" unrecognized";
    std::string similar;
    for (const ScriptCommands& table : tables)
        for (const auto& entry : table)
            if (entry.first.find(command) != std::string::npos)
                similar += entry.first + " ";
    if (!similar.empty())
        answer += "\n   similar commands:  " + similar;
    return answer;
}

// The current directory, kept as names from the root down and not as pointers, because the
// directory objects are rebuilt for each line. An empty list is the root itself. There is one path
// for the whole process.
std::vector<std::string>& ScriptPath()
{
    static std::vector<std::string> path;
    return path;
}

// Holds the root directory while a line runs and is null before and after. Code that resolves a
// path outside ExecuteScriptCommand therefore has to expect a null directory.
std::shared_ptr<ScriptDir>& ScriptRoot()
{
    static std::shared_ptr<ScriptDir> root;
    return root;
}

// Walks from the root through the stored names and hands back the last directory reached with its
// text. If a name no longer exists, the stored path is cut there: {quorv, gone} becomes {quorv},
// the text is "/quorv/", the directory is the one for quorv and the answer is false. With no root
// and an empty path the answer is true and the directory null, so callers test the pointer.
bool ResolveScriptPath(std::string& pathText, std::shared_ptr<ScriptDir>& directory)
{
    pathText = "/";
    directory = ScriptRoot();
    std::vector<std::string>& path = ScriptPath();
    for (size_t i = 0; i < path.size(); ++i) {
        if (!directory)
            return false;
        // The child map lives for one round of the loop. Copying the shared pointer into
        // `directory` keeps the chosen child alive after the map is gone.
        ScriptDirectories children = directory->GetDirectories();
        auto found = children.find(path[i]);
        if (found == children.end() || !found->second) {
            path.resize(i);
            return false;
        }
        pathText += path[i] + "/";
        directory = found->second;
    }
    return true;
}

// Moves the current path by one step. ".." drops the last name and fails at the root, an empty
// name succeeds and changes nothing, and any other name is added only if the current directory
// lists it as a child. On failure the step itself is not added.
bool EnterScriptDirectory(const std::string& name)
{
    std::vector<std::string>& path = ScriptPath();
    if (name == "..") {
        if (path.empty())
            return false;
        path.pop_back();
        return true;
    }
    if (name.empty())
        return true;
    std::string text;
    std::shared_ptr<ScriptDir> current;
    // This call may shorten the stored path first, so the new name is looked up in, and added
    // below, the directory that was really reached.
    ResolveScriptPath(text, current);
    if (!current)
        return false;
    ScriptDirectories children = current->GetDirectories();
    if (children.count(name) == 0)
        return false;
    path.push_back(name);
    return true;
}

// Runs one console line from start to end. The root is built anew from `systems`, so added
// directories and handlers reflect the engine as it is now, and the stored path is then resolved
// against it.
std::string ExecuteScriptCommand(Systems* systems, const std::string& line)
{
    ScriptRoot() = std::make_shared<RootCon>(systems);
    std::string pathText;
    std::shared_ptr<ScriptDir> current;
    ResolveScriptPath(pathText, current);
    std::vector<ScriptCommands> tables;
    // The current directory's table goes first, so its commands hide root commands of the same
    // name. The root's table is added only when the current directory is a different one;
    // otherwise each root command would show up twice among the similar names.
    tables.push_back(current ? current->GetCommands() : ScriptCommands{});
    if (current != ScriptRoot())
        tables.push_back(ScriptRoot()->GetCommands());
    std::string answer = DispatchScriptCommand(line, tables);
    // The line's directories go with their tables; the root last.
    tables.clear();
    current.reset();
    ScriptRoot().reset();
    return answer;
}

// Reads a decimal number from the start of the text. Leading blanks are skipped and trailing text
// is ignored, so "12ms" gives 12 and "0x10" gives 0. The range is tested in the wider type before
// narrowing: 3000000000 is refused instead of wrapping to a negative number. `value` is untouched
// on failure.
bool ReadScriptInt(const std::string& text, int32_t& value)
{
    // strtoll sets errno on overflow but never resets it, so an old ERANGE left here would make a
    // good number look bad.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

// Works as ReadScriptInt does, with the same tolerance for trailing text and the same untouched
// `value` on failure. A number beyond the range of a double, such as 1e999, is refused through
// ERANGE.
bool ReadScriptDouble(const std::string& text, double& value)
{
    errno = 0;
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || errno == ERANGE)
        return false;
    value = number;
    return true;
}

namespace {

// Six digits after the point, so 0.05 is shown as "0.050000". snprintf cuts at the end of the
// array, which bounds very large numbers to 63 characters.
std::string SixDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

// The commands that take no value: "?" answers the help text, any other
// value or a second parameter is refused, none runs the command.
std::string HandleNoValueCommand(const std::string& name, ScriptParams& params, const char* help,
                                 const std::function<std::string()>& run,
                                 const char* refusal = "invalid parameters\n")
{
    // OwnValues adds the command's entry if it is missing, so it runs before the count: from then
    // on a size of 2 means one parameter besides the command. The help test sits inside the
    // refusal branch, so "defrag =? x=1" still answers the help text.
    const std::string value = FirstValue(OwnValues(name, params));
    if (params.size() >= 2 || !value.empty())
        return value == "?" ? std::string(help) : std::string(refusal);
    return run();
}

// The shared rules of the setting commands: a query answers the current
// value, "?" the help text, a readable number sets the field ("ok"); two or
// more parameters, or an unreadable number, change nothing.
template <typename Field>
std::string HandleBoolSetting(const std::string& name, ScriptParams& params, Field& field, const char* help)
{
    // Read before the count for the same reason as in HandleNoValueCommand. Extra parameters are
    // refused before the value is looked at, so here "cropEnabled =? x" answers the refusal and
    // not the help.
    const std::string value = FirstValue(OwnValues(name, params));
    if (params.size() >= 2)
        return "invalid parameters\n";
    if (value.empty())
        return static_cast<bool>(field) ? "1" : "0";
    if (value == "?")
        return help;
    int32_t number = 0;
    if (!ReadScriptInt(value, number))
        return "invalid value\n";
    // Only the number 1 switches the field on; 0, 2 and -1 store false.
    field = number == 1;
    return "ok";
}

// Follows the steps of HandleBoolSetting but keeps the number itself. The cast in the query gives
// std::to_string one exact overload, whatever type Field is.
template <typename Field>
std::string HandleIntSetting(const std::string& name, ScriptParams& params, Field& field, const char* help)
{
    const std::string value = FirstValue(OwnValues(name, params));
    if (params.size() >= 2)
        return "invalid parameters\n";
    if (value.empty())
        return std::to_string(static_cast<int32_t>(field));
    if (value == "?")
        return help;
    int32_t number = 0;
    if (!ReadScriptInt(value, number))
        return "invalid value\n";
    field = number;
    return "ok";
}

// Help can be asked for in two ways: as the value ("=?") or as a separate parameter named "?". The
// second form is tested first, so it answers help even when a number is given too, and then
// nothing is stored.
template <typename Field>
std::string HandleDoubleSetting(const std::string& name, ScriptParams& params, Field& field, const char* help)
{
    const std::string value = FirstValue(OwnValues(name, params));
    if (params.count("?") != 0)
        return help;
    if (value.empty())
        return SixDecimals(field);
    if (value == "?")
        return help;
    double number = 0;
    if (!ReadScriptDouble(value, number))
        return "invalid value\n";
    field = number;
    return "ok";
}

// A switch whose unreadable number answers "bad value" and whose query
// answers the field as a number.
template <typename Field>
std::string HandlePlainSwitch(const std::string& name, ScriptParams& params, Field& field, const char* help)
{
    // Differs from HandleBoolSetting in the wording of its refusal only, so scripts that compare
    // answers must know which helper a command uses.
    const std::string value = FirstValue(OwnValues(name, params));
    if (params.size() >= 2)
        return "invalid parameters\n";
    if (value.empty())
        return static_cast<bool>(field) ? "1" : "0";
    if (value == "?")
        return help;
    int32_t number = 0;
    if (!ReadScriptInt(value, number))
        return "bad value";
    field = number == 1;
    return "ok";
}

// An eviction time in milliseconds: a 32-bit number widened with its sign
// into the unsigned field (-1 keeps the levels all but for ever).
std::string HandleEvictionTime(const std::string& name, ScriptParams& params, Relaxed<uint64_t>& field,
                               const char* help)
{
    const std::string value = FirstValue(OwnValues(name, params));
    if (params.size() >= 2)
        return "invalid parameters\n";
    if (value.empty())
        return std::to_string(uint64_t(field)) + " milliseconds";
    if (value == "?")
        return help;
    int32_t number = 0;
    if (!ReadScriptInt(value, number))
        return "bad value";
    // The inner cast widens with the sign and the outer one reinterprets: -1 becomes
    // 18446744073709551615. Going through an unsigned 32-bit type first would give 4294967295
    // milliseconds, which is about 50 days.
    field = static_cast<uint64_t>(static_cast<int64_t>(number));
    return "ok";
}

// The console's pointer notation: every hexadecimal digit of the address,
// upper case, no prefix (null too), so identities line up and read back.
std::string PointerText(const void* pointer)
{
    std::ostringstream text;
    // setw holds for the next insertion only, so it has to stand directly before the number. With
    // 8-byte pointers the width is 16, and the address 255 prints as 00000000000000FF.
    text << std::uppercase << std::hex << std::setfill('0') << std::setw(2 * sizeof(void*))
         << reinterpret_cast<uintptr_t>(pointer);
    return text.str();
}

// An octnode identity in the pointer notation the octnode commands print.
uint64_t ReadOctnodeIdentity(const std::string& text)
{
    // Reading into a void* lets the stream parse the address form that PointerText writes. Text
    // that cannot be read gives 0, the same as a null address, which OctnodeChain then answers as
    // not valid.
    std::istringstream in(text);
    void* pointer = nullptr;
    in >> pointer;
    return in.fail() ? 0 : static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

// Converts the stored number back to a pointer for printing only; the node is not read, so an
// identity whose node has been freed can still be shown.
std::string OctnodeIdentityText(uint64_t identity)
{
    return PointerText(reinterpret_cast<const void*>(static_cast<uintptr_t>(identity)));
}

std::string HandleOctnodeFilter(const std::string& name, ScriptParams& params, Relaxed<bool>& enabled,
                                DebugSettings::OctNodeSet& set, const char* help)
{
    // Edits a filter made of a switch and a set of node identities. No value lists the set,
    // "empty" clears it and turns the switch off, and any list of identities turns the switch on.
    const std::vector<std::string>& values = OwnValues(name, params);
    const std::string value = FirstValue(values);
    if (params.size() >= 2)
        return "invalid parameters\n";
    if (value == "?")
        return help;
    if (value.empty()) {
        std::string list;
        for (uint64_t identity : set)
            list += OctnodeIdentityText(identity) + ", ";
        return list;
    }
    if (value == "empty") {
        set.clear();
        enabled = false;
        return "ok";
    }
    enabled = true;
    // The sign of the first item decides whether the old set is kept. With {A} stored, "+B,-A"
    // works on the old set and leaves {B}, while "C" clears it first and leaves {C}. `value` is
    // known to be non-empty here, so indexing its first character is valid.
    if (value[0] != '+' && value[0] != '-')
        set.clear();
    // Items are applied from left to right, so a later item can undo an earlier one: "+A,-A" ends
    // without A. An item with no sign in a list that began with a sign is added.
    for (const std::string& item : values) {
        const bool remove = !item.empty() && item[0] == '-';
        const bool signed_ = !item.empty() && (item[0] == '+' || item[0] == '-');
        const uint64_t identity = ReadOctnodeIdentity(signed_ ? item.substr(1) : item);
        if (remove)
            set.erase(identity);
        else
            set.insert(identity);
    }
    return "ok";
}

// Sets the tessellation jobs' sleep and the backings' vertex budget
// together; a stop anywhere changes neither.
std::string OdtDebug(const std::string& name, ScriptParams& params)
{
    // The locals start from the current settings, so a parameter that is not named keeps its value
    // when both are stored at the end.
    DebugSettings& settings = DebugSettings::Get();
    int32_t sleep = settings.tessSleepMS;
    int32_t vertices = static_cast<int32_t>(static_cast<uint32_t>(int64_t(settings.maxVerticesPerVBO)));
    OwnValues(name, params);
    for (const auto& [parameter, values] : params) {
        if (parameter == name) {
            if (values.size() == 1 && values[0] == "help")
                return "   " + name +
                       " tessSleepMS=# verticesPerVBO=#\n      tessSleepMS    - the number of milliseconds to sleep "
                       "on the tessellation thread (default 0)\n      verticesPerVBO - the max(ish) number of "
                       "vertices allowed in a single backing (default 100000)\n";
        } else if (parameter == "tessSleepMS" || parameter == "verticesPerVBO") {
            // Exactly one value is wanted, so "tessSleepMS=1,2" is refused. A bare "tessSleepMS"
            // carries one empty value, which strtol reads as 0.
            if (values.size() != 1)
                return parameter + " - bad syntax\n";
            const int32_t number = static_cast<int32_t>(std::strtol(values[0].c_str(), nullptr, 10));
            (parameter == "tessSleepMS" ? sleep : vertices) = number;
        } else {
            return parameter + " - unknown parameter\n";
        }
    }
    // When nothing would change, the line is taken as a query. The bare command and a line that
    // repeats the stored numbers both print the two settings instead of "ok".
    if (sleep == settings.tessSleepMS && int64_t(vertices) == int64_t(settings.maxVerticesPerVBO))
        return "tessSleepMS = " + std::to_string(sleep) + "\nverticesPerVBO = " + std::to_string(vertices) + "\n";
    settings.tessSleepMS = sleep;
    settings.maxVerticesPerVBO = int64_t(vertices);
    return "ok\n";
}

// ---- octnode inspection ----

// Visits the node and its subtree depth-first with an explicit stack: the
// children are pushed in link order, so the last child comes first; a null
// node is visited and not expanded.
void WalkOctnodeSubtree(OctNode* start, const std::function<void(OctNode*)>& visit)
{
    // For a root with children A and B, where A has a child A1, the visits are root, B, A, A1.
    // Keeping the pending nodes in a vector means a deep tree cannot use up the call stack.
    std::vector<OctNode*> stack{start};
    while (!stack.empty()) {
        OctNode* node = stack.back();
        stack.pop_back();
        // The children are put on the stack before the node is visited, so a callback that changes
        // the node's links does not change which of its children are walked.
        if (node != nullptr && node->fHasChildren)
            for (OctNode* child : node->fChildren)
                if (child != nullptr)
                    stack.push_back(child);
        visit(node);
    }
}

// Empties the set that captureIndex names, and does so only when a capture was asked for.
// CaptureOctnodes has by then moved the index to the older of the two sets, so the newer one
// survives for the next comparison.
void BeginOctnodeCaptureFrame()
{
    DebugSettings& settings = DebugSettings::Get();
    if (settings.captureRequested)
        settings.octnodeCaptures[settings.captureIndex.load() & 1].clear();
}

// Withdraws the request, so one command covers one frame and later frames leave the collected set
// alone.
void EndOctnodeCaptureFrame() { DebugSettings::Get().captureRequested = false; }

std::string CaptureOctnodes(const std::string& name, ScriptParams& params)
{
    if (params.size() >= 2)
        return "invalid parameters\n";
    if (FirstValue(OwnValues(name, params)) == "?")
        return "captureOctnodes\n   The octnodes rendered in the next frame will be collected.  The list of octnodes "
               "that were collected previously will be printed.  A + prefix indicates a node new to the previous "
               "collection; - indicates a node removed from the previous collection (compared with the one before "
               "that)";
    // Two sets are kept and swap roles at each call. With index 0, set 0 is compared as the latest
    // against set 1, and then the index becomes 1, so the frame that follows refills set 1. The
    // next call compares the refilled set 1 against set 0.
    DebugSettings& settings = DebugSettings::Get();
    const int64_t latest = settings.captureIndex.load() & 1;
    const DebugSettings::OctNodeSet& a = settings.octnodeCaptures[latest];
    const DebugSettings::OctNodeSet& b = settings.octnodeCaptures[1 - latest];
    std::string text = "common nodes in last 2 captures (diff):  ";
    // The three loops are a set difference in both directions. With {1, 2} in the latest set and
    // {2, 3} in the one before, 2 is common, 1 is listed as added and 3 as removed.
    for (uint64_t node : a)
        if (b.count(node) != 0)
            text += OctnodeIdentityText(node) + " ";
    text += "\nnodes added in diff:  ";
    for (uint64_t node : a)
        if (b.count(node) == 0)
            text += "+" + OctnodeIdentityText(node) + " ";
    text += "\nnodes removed in diff:  ";
    for (uint64_t node : b)
        if (a.count(node) == 0)
            text += "-" + OctnodeIdentityText(node) + " ";
    text += "\n";
    settings.captureRequested = true;
    settings.captureIndex = 1 - latest;
    return text;
}

// Prints the captured nodes that still exist, each followed by its subtree. The value chooses one
// kind of node; any other value, and no value, filters nothing.
std::string PrintOctnodes(Systems* systems, const std::string& name, ScriptParams& params)
{
    if (params.size() >= 2)
        return "invalid parameters\n";
    const std::string value = FirstValue(OwnValues(name, params));
    if (value == "?")
        return "PrintOctnodes\n   The requested octnodes will be printed out. Else the entire tree gets printed "
               "out.\ns for solid octnodes\nu for unfilled octnodes\nw for wire octnodes\npl for planar "
               "octnodes\npo for point octnodes\n";
    // A node passes only if its display mode equals the table's number exactly. The modes are not
    // tested bit by bit, so sharing some bits with the entry is not enough.
    static const std::map<std::string, uint16_t> kKinds = {
        {"s", 0x1001}, {"u", 0x0002}, {"w", 0x0804}, {"pl", 0x2008}, {"po", 0x0010}};
    const auto kind = kKinds.find(value);
    const auto passes = [&](const OctNode* node) { return kind == kKinds.end() || node->fDisplayMode == kind->second; };
    // Identities are followed only when they are live nodes of this engine:
    // a capture may name a node that has since been freed, and walking it
    // would read freed memory.
    GeometryEngine* geometry = systems ? systems->GetGeometryEngine() : nullptr;
    const std::vector<Scene*> scenes = geometry ? geometry->Scenes() : std::vector<Scene*>();
    DebugSettings& settings = DebugSettings::Get();
    std::string text = "visible nodes: \n";
    for (uint64_t identity : settings.octnodeCaptures[settings.captureIndex.load() & 1]) {
        auto* node = reinterpret_cast<OctNode*>(static_cast<uintptr_t>(identity));
        if (node == nullptr || !IsValidOctNode(scenes, node))
            continue;
        if (passes(node))
            text += OctnodeIdentityText(identity) + "\n";
        // The walk begins with the captured node itself, so such a node appears twice: once at the
        // left margin and again, indented, as the first line of its subtree.
        WalkOctnodeSubtree(node, [&](OctNode* visited) {
            if (visited != nullptr && passes(visited))
                text += "\t" + OctnodeIdentityText(reinterpret_cast<uintptr_t>(visited)) + "\n";
        });
    }
    return text;
}

std::string OctnodeChain(Systems* systems, const std::string& name, ScriptParams& params)
{
    if (params.size() >= 2)
        return "invalid parameters\n";
    const std::string value = FirstValue(OwnValues(name, params));
    if (value == "?")
        return "octnodeChain =####\n   prints from root to the specified octnode";
    // The typed address is turned into a pointer but not followed until IsValidOctNode has
    // accepted it, so a mistyped or outdated address gets an answer instead of a read from
    // arbitrary memory.
    const uint64_t identity = ReadOctnodeIdentity(value);
    GeometryEngine* geometry = systems ? systems->GetGeometryEngine() : nullptr;
    auto* node = reinterpret_cast<OctNode*>(static_cast<uintptr_t>(identity));
    if (geometry == nullptr || node == nullptr || !IsValidOctNode(geometry->Scenes(), node))
        return OctnodeIdentityText(identity) + " is not a valid octnode";
    // The links lead from child to parent, so the nodes are gathered from the bottom up and
    // printed in reverse. For C below B below the root A the answer is "A -> B -> C -> ", with an
    // arrow after the last node too.
    std::vector<OctNode*> chain;
    for (OctNode* at = node; at != nullptr; at = at->fParent)
        chain.push_back(at);
    std::string text;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        text += OctnodeIdentityText(reinterpret_cast<uintptr_t>(*at)) + " -> ";
    return text + "\n";
}

// ---- files ----

std::string& PrintFilePath()
{
    // The path is remembered between commands. The initial text marks that no file has been named
    // yet: PrintFile compares with it and then shows its usage instead of opening anything.
    static std::string path = "pathToFile";
    return path;
}

std::string& EditorPath()
{
    // Works like PrintFilePath for the editor program. EditFile compares with this exact text, so
    // the two must be changed together.
    static std::string path = "pathToEditor";
    return path;
}

std::string& EditFilePath()
{
    // Kept apart from the path of the print command, so naming a file for one of them does not
    // change the other.
    static std::string path = "pathToFile";
    return path;
}

std::string PrintFile(const std::string& name, ScriptParams& params)
{
    // The new path is stored before the help test. "print =? file=a.txt" therefore remembers a.txt
    // and shows it in the usage text, and a later bare "print" prints that file.
    if (auto file = params.find("file"); file != params.end() && !file->second.empty())
        PrintFilePath() = file->second[0];
    const std::string value = FirstValue(OwnValues(name, params));
    const std::string& path = PrintFilePath();
    if (value == "?" || value == "help" || path == "pathToFile")
        return name + "\n   file=" + path + "\n";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "could not open " + path + "\n";
    std::ostringstream contents;
    contents << in.rdbuf();
    const std::string text = contents.str();
    // The answer stops at the first zero byte. Without one, find gives npos and substr keeps the
    // whole text.
    return text.substr(0, text.find('\0'));
}

// Runs the editor with the file as its one argument, no shell between, and
// waits for it.
std::string EditFile(const std::string& name, ScriptParams& params)
{
    // Both paths are stored before anything is decided, so they can be given on separate lines;
    // the editor starts once neither holds its initial text.
    if (auto app = params.find("app"); app != params.end() && !app->second.empty())
        EditorPath() = app->second[0];
    if (auto file = params.find("file"); file != params.end() && !file->second.empty())
        EditFilePath() = file->second[0];
    const std::string value = FirstValue(OwnValues(name, params));
    const std::string& editor = EditorPath();
    const std::string& file = EditFilePath();
    if (value == "?" || value == "help" || editor == "pathToEditor" || file == "pathToFile")
        return name + "\n   app=" + editor + " file=" + file + "\n";
    // The argument list must end with a null pointer. Its entries point into the static path
    // strings, which stay alive and unchanged while the child is started; the casts are there
    // because the call takes pointers to non-const characters.
    std::vector<char*> argv{const_cast<char*>(editor.c_str()), const_cast<char*>(file.c_str()), nullptr};
    pid_t child = -1;
    // posix_spawn does not search PATH, so the editor has to be given as a path to the program.
    if (posix_spawn(&child, editor.c_str(), nullptr, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated; giving up would leave the ended
        // child unreaped. The calling thread stands still until the editor is closed.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return "ok";
}

// ---- materials ----

template <typename T, size_t N>
std::string Bracketed(const T (&values)[N])
{
    // The array is taken by reference so that its length N is part of the type and cannot disagree
    // with the data. {1, 2, 3} gives "[1 2 3]", with no blank before the first number.
    std::ostringstream text;
    text << "[";
    for (size_t i = 0; i < N; ++i)
        text << (i ? " " : "") << values[i];
    text << "]";
    return text.str();
}

std::string MaterialText(const Material& material)
{
    std::ostringstream text;
    text << "fExternalID = " << material.fID << "\n";
    text << "fMatColor = " << material.fColor[0] << ", " << material.fColor[1] << ", " << material.fColor[2] << ", "
         << material.fColor[3] << "\n";
    // Textures are shown by address, so two materials that share one show the same digits, and a
    // material without one shows zeros.
    text << "fColorTex = " << PointerText(material.fColorTexture.get()) << "\n";
    text << "fBumpTex = " << PointerText(material.fSecondTexture.get()) << "\n";
    text << "fModulate = " << material.fProviderColor << "\n";
    return text.str();
}

std::string BackgroundText(const BackgroundData& background)
{
    // A plain dump of the record. The images are printed as addresses and never followed, so a
    // null image is fine here.
    std::ostringstream text;
    text << "fImage = " << PointerText(background.fImage) << "\n";
    text << "fSkyImages = [";
    for (int i = 0; i < 6; ++i)
        text << (i ? ", " : "") << PointerText(background.fSkyImages[i]);
    text << "]\n";
    text << "fSkyAvgColors= [";
    for (int i = 0; i < 6; ++i)
        text << (i ? ", " : "") << Bracketed(background.fSkyAvgColors[i]);
    text << "]\n";
    text << "fColor1 = " << Bracketed(background.fColor1) << "\n";
    text << "fColor2 = " << Bracketed(background.fColor2) << "\n";
    text << "fQuadVars= [";
    for (int i = 0; i < 4; ++i)
        text << (i ? ", " : "") << Bracketed(background.fQuadVars[i]);
    text << "]\n";
    text << "fHorizonColorBottom1 = " << Bracketed(background.fHorizonColorBottom1) << "\n";
    text << "fHorizonColorBottom2 = " << Bracketed(background.fHorizonColorBottom2) << "\n";
    text << "fHorizonColorTop1 = " << Bracketed(background.fHorizonColorTop1) << "\n";
    text << "fHorizonColorTop2 = " << Bracketed(background.fHorizonColorTop2) << "\n";
    text << "fID = " << background.fID << "\n";
    // The cast makes the stream print a number whatever type the field is declared with.
    text << "fType = " << static_cast<int16_t>(background.fType) << "\n";
    text << "fRenderDataIndex" << background.fRenderDataIndex << "\n";
    // Only the lowest bit belongs to the horizon colour, so the other bits are masked off.
    text << "fDirty.fHorizonColor = " << (background.fDirty & 1) << "\n";
    return text.str();
}

// Every material and background, under the material manager's lock.
std::string MaterialsReport(MaterialMgr& materials)
{
    // Held until the whole text is built, since both maps and the records behind their pointers
    // are read on the way. The mutex is recursive, so a thread that already holds it can ask for
    // the report.
    std::lock_guard<std::recursive_mutex> lock(materials.fLock);
    std::ostringstream text;
    for (const auto& [key, material] : materials.fMaterials) {
        text << "key = " << static_cast<int64_t>(key) << "\n";
        if (material)
            text << "material = \n" << MaterialText(*material);
        else
            text << "material = nullptr\n";
    }
    for (const auto& [key, background] : materials.fBackgrounds) {
        text << "key = " << key << "\n";
        if (background)
            text << "background = \n" << BackgroundText(*background);
        else
            text << "background = nullptr\n";
    }
    return text.str();
}

// The advisory bounds inflation: over every mesh with levels of detail that
// have vertices, the largest ratio of a level's extent to the smallest
// level's extent on any axis (meshes flat on an axis are passed over).
double OptimalMeshBoundsExpandPercent(GraphicsEngine* engine)
{
    // If a mesh has levels 10 and 8 units wide on one axis and equal extents on the others, its
    // ratio is 10 / 8 = 1.25. A mesh with a single filled level gives 1, and with no engine or no
    // usable mesh the answer stays 0.
    double advisory = 0;
    if (engine == nullptr)
        return advisory;
    for (auto& [id, object] : engine->fObjects) {
        (void)id;
        for (GraphicObject::MeshList* list : {&object.fSolid, &object.fWire, &object.fPoint, &object.fPlanar})
            for (const Mesh& mesh : *list) {
                double largest[3] = {0, 0, 0};
                double smallest[3] = {0, 0, 0};
                // Tells the first filled level apart from the later ones. That level sets both
                // extremes; comparing with the initial zeros instead would hold the smallest
                // extent at 0 for good.
                bool any = false;
                for (const DetailLevel& level : mesh.fDetailLevels) {
                    if (level.VertexCount() == 0)
                        continue;
                    for (int axis = 0; axis < 3; ++axis) {
                        // Positions are stored as x, y, z in one flat array, so axis 1 reads the
                        // entries 1, 4, 7 and so on. Reading the first vertex is valid because
                        // empty levels were passed over above.
                        double lo = level.fPositions[axis], hi = lo;
                        for (size_t v = axis; v < level.fPositions.size(); v += 3) {
                            lo = std::min(lo, level.fPositions[v]);
                            hi = std::max(hi, level.fPositions[v]);
                        }
                        const double extent = hi - lo;
                        largest[axis] = any ? std::max(largest[axis], extent) : extent;
                        smallest[axis] = any ? std::min(smallest[axis], extent) : extent;
                    }
                    any = true;
                }
                // Guards the division below. One axis without extent drops the whole mesh, even if
                // its other two axes could be compared.
                if (!any || smallest[0] <= 0 || smallest[1] <= 0 || smallest[2] <= 0)
                    continue;
                for (int axis = 0; axis < 3; ++axis)
                    advisory = std::max(advisory, largest[axis] / smallest[axis]);
            }
    }
    return advisory;
}

std::string RootCon::EntityBufferMultiplier(const std::string& name, ScriptParams& params)
{
    const std::string value = FirstValue(OwnValues(name, params));
    if (params.size() >= 2)
        return "invalid parameters\n";
    // Shares the query and number format of the other double settings, but the word that brings up
    // its help is "help".
    auto& field = DebugSettings::Get().entityBufferMultiplier;
    if (value.empty())
        return SixDecimals(field);
    if (value == "help")
        return "entityBufferMultiplier influences the size of the buffers in Quorv's Heap allocator. Larger "
               "multipliers potentially waste memory, while the smaller numbers could cause performance hits";
    double number = 0;
    if (!ReadScriptDouble(value, number))
        return "bad value";
    field = number;
    return "ok";
}

std::string& ReloadShadersResourcesPath()
{
    // Remembers the folder between calls of ReloadShaders, so it has to be named only once. It is
    // empty until then.
    static std::string path;
    return path;
}

std::string GraphicsEngineCon::GetDescription()
{
    // Without an engine the statistics are still formatted, for an empty set of objects, so the
    // listing keeps its shape.
    GraphicsEngine* engine = fSystems ? fSystems->GetGraphicsEngine() : nullptr;
    return engine ? InstanceStatistics(engine->fObjects) : InstanceStatistics({});
}

std::string RootCon::GetDescription()
{
    return "Welcome to the Quorv Console.  \"Help\" command for more information";
}

namespace {

// Whether any parameter name asks for the help text ("?" or "help"); a value
// of that spelling is an ordinary value.
bool AsksForHelp(const ScriptParams& params)
{
    // "lodRamAllocated ?" has a parameter named "?" and is caught here, while "lodRamAllocated =?"
    // has "?" as a value and is not.
    for (const auto& entry : params)
        if (entry.first == "?" || entry.first == "help")
            return true;
    return false;
}

// The disk log, the named logs, the text-greeking stack, the assertion
// indicator, the memory-tracking stubs, the pause and the second culling
// switch of the root directory.
void AddLoggingAndSmallCommands(ScriptCommands& commands, Systems* systems)
{
    // The line is read completely into local variables before any logging state is touched, so a
    // refused line leaves a running log as it was.
    commands["beginLogging"] = [](const std::string& name, ScriptParams& params) -> std::string {
        DebugSettings& settings = DebugSettings::Get();
        std::vector<std::string>& own = OwnValues(name, params);
        if (FirstValue(own) == "?") {
            std::string help = "beginLogging *=diskPath logGLErrors=0 logGLCalls=0 logInterfaceCalls=0 "
                               "logIndicesRendered=0 logVerboseVerify=0";
            return help + (settings.diskPath.empty() ? "\n    currently not logging\n"
                                                     : "\n    currently logging to " + settings.diskPath + "\n");
        }
        // The position in this list is also the position in `levels`, and the levels are handed to
        // BeginLogging by position. Reordering or extending the list means changing all three
        // together.
        static const char* const kSwitches[5] = {"logGLErrors", "logGLCalls", "logInterfaceCalls",
                                                 "logIndicesRendered", "logVerboseVerify"};
        int32_t levels[5] = {0, 0, 0, 0, 0};
        std::string path;
        for (const auto& entry : params) {
            if (entry.first == name) {
                path = FirstValue(entry.second);
                continue;
            }
            int which = -1;
            for (int i = 0; i < 5; ++i)
                if (entry.first == kSwitches[i])
                    which = i;
            if (which < 0)
                return "invalid parameter \"" + entry.first + "\"\n";
            // A switch needs a readable number: a bare "logGLErrors" carries an empty value and is
            // refused, while "logGLErrors=1" is taken.
            if (!ReadScriptInt(FirstValue(entry.second), levels[which]))
                return "invalid parameters\n";
        }
        if (path.empty())
            return "diskPath required\n";
        // A new start always begins afresh: the old log is closed first, so
        // a new path takes effect and switches left unnamed stay off.
        settings.StopLogging();
        settings.BeginLogging(path, levels[0], levels[1], levels[2], levels[3], levels[4]);
        return "ok";
    };
    commands["log"] = [](const std::string& name, ScriptParams& params) -> std::string {
        DebugSettings& settings = DebugSettings::Get();
        // "print" and "writeEnable" act on the log selected so far, so they work only if the
        // command's own entry, which selects it, is met earlier in this loop. Before that they are
        // answered as unknown parameters.
        NamedLog* selected = nullptr;
        for (const auto& entry : params) {
            if (entry.first == name) {
                const std::string value = FirstValue(entry.second);
                if (value.empty()) {
                    std::string text = "logs:  ";
                    for (const auto& log : settings.namedLogs)
                        text += "\"" + log.first + "\" ";
                    return text + "\n";
                }
                if (value == "help")
                    return "   " + name +
                           "=name print writeEnable=#\n      log         - name of a log to print\n"
                           "      writeEnable - dis/allow writing to specified log\n";
                auto found = settings.namedLogs.find(value);
                if (found == settings.namedLogs.end())
                    return "log not found\n";
                selected = &found->second;
            } else if (entry.first == "print" && selected != nullptr) {
                // Printing returns at once, so parameters that come after it in the loop are not
                // looked at.
                return selected->text + "\n";
            } else if (entry.first == "writeEnable" && selected != nullptr) {
                // Any value except "0" allows writing, including an empty one.
                selected->writeEnable = FirstValue(entry.second) != "0";
            } else {
                return entry.first + " - unknown parameter\n";
            }
        }
        return "ok\n";
    };
    // Keeps a stack of thresholds and works on its last entry. From {6}, "=8 push" gives {6, 8},
    // then "=9" replaces the top and gives {6, 9}, and "pop" without a value gives {6} and answers
    // 6. A value together with "pop" sets the top and returns before anything is popped.
    commands["textGreekThreshold"] = [](const std::string& name, ScriptParams& params) -> std::string {
        std::list<int32_t>& stack = DebugSettings::Get().textGreekThresholds;
        // Every path below reads or writes the last entry, which an empty list does not have.
        if (stack.empty())
            return "error:  stack is empty";
        const std::string value = FirstValue(OwnValues(name, params));
        if (value == "?")
            return "textGreekThreshold <=##> <push> <pop>\n  specifies the threshold (in pixels) for when text "
                   "becomes greeked";
        if (!value.empty()) {
            int32_t number = 0;
            if (!ReadScriptInt(value, number))
                return "invalid value\n";
            if (params.count("push") != 0)
                stack.push_back(number);
            else
                stack.back() = number;
            return "ok";
        }
        // The first entry is never popped.
        if (params.count("pop") != 0 && stack.size() >= 2)
            stack.pop_back();
        return std::to_string(stack.back());
    };
    // The help names milliseconds, while the frame end compares the value
    // with the seconds since the last failed check.
    commands["quorvAssert"] = [](const std::string& name, ScriptParams& params) {
        return HandleDoubleSetting(name, params, DebugSettings::Get().quorvAssert,
                                   "\nquorvAssert = #\n   When Quorv fails an assert a red square is drawn in the "
                                   "bottom left as an indicator for # milliseconds.\n   0 will disable this "
                                   "functionality");
    };
    const auto unavailable = [](const std::string&, ScriptParams&) {
        return std::string("unavailable.  Recompile Quorv with #define MEMTRACKER_ENABLED 1");
    };
    commands["ramAllocated"] = unavailable;
    commands["ramTracking"] = unavailable;
    // The exact lines never get here: the engine's Debug answers them.
    for (const bool pause : {true, false})
        commands[pause ? "quorvPause" : "quorvResume"] = [systems, pause](const std::string&, ScriptParams&) {
            // `pause` is copied into each handler, so the two commands share this body with
            // opposite values. The engine is asked for when the command runs, and a console
            // without one still answers "ok".
            if (GraphicsEngine* engine = systems ? systems->GetGraphicsEngine() : nullptr) {
                if (pause)
                    engine->Pause();
                else
                    engine->Resume();
            }
            return std::string("ok");
        };
    commands["lodThreaded"] = [](const std::string& name, ScriptParams& params) {
        return HandleBoolSetting(
            name, params, DebugSettings::Get().viewFrustumCullingEnabled,
            "lodThreaded = 1\n   the LOaD thread calculates the detail level for its input meshes.  It then starts "
            "the stream-to-VRAM process for detail levels that are not already there.  Detail levels are "
            "determined by projecting a mesh's bounding cube to screen space and taking a pixel measurement to "
            "look up in the mesh's table of LODs.  Setting to 0 runs all this code in the main thread making it "
            "extremely slow.");
    };
}

// The level-of-detail reports and the lock of every instance's level.
void AddStateDumps(ScriptCommands& commands, Systems* systems)
{
    // Looks the engine up each time a handler calls it and not when the table is built. A null
    // answer is expected, and the handlers below test for it.
    const auto engineOf = [systems]() { return systems ? systems->GraphicsEngineIfAny() : nullptr; };
    commands["lodInfo"] = [engineOf](const std::string&, ScriptParams&) {
        GraphicsEngine* engine = engineOf();
        std::ostringstream text;
        if (engine == nullptr)
            return text.str();
        // Writes one line for each mesh of a list, with its levels in order. `text` is captured by
        // reference, so both calls below add to the same answer. The command passes the solid and
        // planar lists; wire and point meshes are not shown.
        const auto parts = [&text](const char* label, GraphicObject::MeshList& list) {
            for (size_t j = 0; j < list.size(); ++j) {
                const Mesh& mesh = list[j];
                text << label << j << " LODs:";
                for (size_t k = 0; k < mesh.fDetailLevels.size(); ++k) {
                    const DetailLevel& level = mesh.fDetailLevels[k];
                    text << "[" << k << "]" << " Ind=" << level.fIndices.size() << "," << "V=" << level.VertexCount();
                    // The list of texture coordinates can be shorter than the list of levels, so
                    // the index is tested before use. A coordinate is two numbers, hence the
                    // halved size.
                    if (k < mesh.fTexCoords.size())
                        text << ",UV=" << mesh.fTexCoords[k].size() / 2;
                    text << "\t";
                }
                text << "materialID: " << (mesh.fMaterialRecord != nullptr ? mesh.fMaterialRecord->fID : 0) << "\n";
            }
        };
        for (auto& [id, object] : engine->fObjects) {
            (void)id;
            text << "---- Object ----\n";
            parts("Solid MeshPart ", object.fSolid);
            parts("Planar MeshPart ", object.fPlanar);
        }
        return text.str();
    };
    commands["percentInfo"] = [engineOf](const std::string&, ScriptParams&) {
        // Collects the counts for one kind of mesh. `parts` counts every mesh, but `optimized` and
        // `plain` cover only meshes with at least two filled levels, so they need not add up to
        // `parts`.
        struct Tally {
            uint64_t parts = 0, withLOD = 0, optimized = 0, plain = 0;
            void Add(const Mesh& mesh)
            {
                ++parts;
                // A mesh counts as having levels of detail from the third level on, whether or not
                // those levels hold vertices.
                if (mesh.fDetailLevels.size() > 2)
                    ++withLOD;
                std::vector<uint64_t> counts;
                for (const DetailLevel& level : mesh.fDetailLevels)
                    if (level.VertexCount() != 0)
                        counts.push_back(level.VertexCount());
                // Compares the first two filled levels: counts of 100 and 400 make the mesh
                // optimized, 400 and 400 make it plain. A mesh with fewer than two filled levels
                // is counted as neither.
                if (counts.size() >= 2)
                    ++(counts[1] != counts[0] ? optimized : plain);
            }
        } solids, planars;
        if (GraphicsEngine* engine = engineOf())
            for (auto& [id, object] : engine->fObjects) {
                (void)id;
                for (const Mesh& mesh : object.fSolid)
                    solids.Add(mesh);
                for (const Mesh& mesh : object.fPlanar)
                    planars.Add(mesh);
            }
        std::ostringstream text;
        text.precision(2);
        const auto report = [&text](const char* label, const Tally& t) {
            text << label << t.parts << "\n";
            // Leaves before the division by the number of meshes; the test of `both` below does
            // the same for the second pair of percentages.
            if (t.parts == 0)
                return;
            text << "\tPercent with LOD\t" << double(t.withLOD) * 100 / double(t.parts) << " %\n";
            const uint64_t both = t.optimized + t.plain;
            if (both > 0) {
                text << "\tPercent optimized mesh LODs \t" << double(t.optimized) * 100 / double(both) << "\n";
                text << "\tPercent non-optimized mesh LODs \t" << double(t.plain) * 100 / double(both) << "\n";
            }
        };
        report("Total Solids:\t", solids);
        report("Total Planar:\t", planars);
        return text.str();
    };
    commands["lod"] = [engineOf](const std::string& name, ScriptParams& params) -> std::string {
        DebugSettings& settings = DebugSettings::Get();
        // The answer when no known parameter is given is the present state of the switch. Each
        // known parameter replaces it, so with several of them the last one handled decides the
        // text.
        std::string answer = settings.dynamicSwitching ? "1" : "0";
        for (const auto& entry : params) {
            if (entry.first == "lock") {
                // atol reads 0 from text that is not a number, and labs drops a minus sign, so
                // "lock=-2" means level 2.
                const long value = std::labs(std::atol(FirstValue(entry.second).c_str()));
                try {
                    if (GraphicsEngine* engine = engineOf())
                        for (auto& entry : engine->fObjects) {
                            GraphicObject& object = entry.second;
                            object.ForEachMesh([&object, value](Mesh* mesh) {
                                // Needed before the clamp below: with no levels, size() - 1 would
                                // wrap round to a huge index.
                                if (mesh->fDetailLevels.empty())
                                    return true;
                                // The requested level is limited to the last one of this mesh.
                                // "lock=9" puts a mesh with three levels on level 2, so one
                                // command can serve meshes with different numbers of levels.
                                const uint64_t level =
                                    std::min<uint64_t>(uint64_t(value), mesh->fDetailLevels.size() - 1);
                                for (auto& [key, instance] : object.fInstances) {
                                    (void)key;
                                    // An instance that holds no render data for this mesh has no
                                    // level to set and is passed over.
                                    if (instance.HasRenderData(*mesh))
                                        instance.SetDetailLevel(*mesh, 0, level);
                                }
                                return true;
                            });
                        }
                } catch (...) {
                    return "parse error";
                }
                answer = "ok";
            } else if (entry.first == "dynamicSwitching") {
                settings.dynamicSwitching = std::atol(FirstValue(entry.second).c_str()) != 0;
                answer = "ok";
            } else if (entry.first == "?" || entry.first == "help") {
                answer = "   " + name +
                         " (lock=#|dynamicSwitching=#)\n      lock:  sets all LODs to the specified value (0 means "
                         "low quality).  They will start switching to appropriate if dynamicSwitching is not "
                         "enabled      dynamicSwitching:  1 to allow Quorv to switch LODs as appropriate, 0 to "
                         "prevent switching (LODs are left at their current state) (default 0)";
            }
        }
        return answer;
    };
}

// Every mesh reference of the render structures checked against the meshes
// the engine's objects own.
std::string ValidateMeshRefs(Systems* systems)
{
    // First gathers the addresses of all owned meshes, then goes through the holders and looks up
    // each mesh address they keep. The held mesh pointers are compared and printed by label but
    // never followed, so a pointer to a freed mesh can be reported without reading its memory.
    GraphicsEngine* engine = systems ? systems->GraphicsEngineIfAny() : nullptr;
    IRenderEngine* render = systems ? systems->RenderEngineIfAny() : nullptr;
    // Gives null for another kind of render engine as well as for none. The checks that need the
    // concrete class are then skipped, while the backings reached through the interface are still
    // checked.
    auto* concrete = dynamic_cast<RenderEngine*>(render);
    SectionCapMgr* cap = concrete ? &concrete->GetSectionCapMgr() : nullptr;
    ShadowMgr* shadow = concrete ? &concrete->GetShadowMgr() : nullptr;

    // 1. The meshes the engine owns, with every label they are known by.
    std::multimap<const Mesh*, std::string> known;
    // Registers the four mesh lists of an object under the owner's name. The address of the list
    // element is the identity that the lookups compare.
    const auto own = [&known](GraphicObject& object, const std::string& owner) {
        for (const auto& [list, suffix] :
             {std::pair<GraphicObject::MeshList*, const char*>{&object.fSolid, ".fSolidParts"},
              {&object.fWire, ".fWireParts"},
              {&object.fPoint, ".fPointParts"},
              {&object.fPlanar, ".fPlanarParts"}})
            for (const Mesh& mesh : *list)
                known.emplace(&mesh, owner + suffix);
    };
    // `known` has to be complete before the first lookup. Any further owner of meshes must be
    // registered in this part too, or its living meshes would be reported as dangling.
    if (engine != nullptr) {
        for (auto& [id, object] : engine->fObjects)
            own(object, "ge.fObjects");
        for (auto& [key, object] : engine->fCropObjects)
            own(object, "ge.fCropObjects");
    }
    if (cap != nullptr) {
        own(cap->fClipCubeFrontFaces, "cap->fClipCubeFrontFaces");
        own(cap->fClipCubeBackFaces, "cap->fClipCubeBackFaces");
    }
    if (shadow != nullptr)
        own(shadow->fGroundPlane, "shadow->fGroundPlane");

    std::string text;
    // Null is never an owned address, so a null reference is reported in the same way as a
    // dangling one.
    const auto test = [&known, &text](const Mesh* mesh, const std::string& label) {
        if (known.find(mesh) == known.end())
            text += "found a Mesh* dangling pointer: " + label + "\n";
    };

    // 2. The backings, a later label winning.
    std::map<BatchBacking*, std::string> backings;
    // The map is keyed by address, so a backing reached by several routes is checked once.
    if (concrete != nullptr)
        for (BatchBacking* backing : concrete->fScreenCropBackings)
            if (backing != nullptr)
                backings[backing] = "re.fScreenCropBackings";
    if (render != nullptr)
        render->ForEachBatchBacking([&backings](BatchBacking* backing) {
            backings[backing] = "re.fBacking";
            return true;
        });
    if (cap != nullptr)
        for (const auto* list : {&cap->fFrontBatches, &cap->fBackBatches})
            for (Batch* batch : *list)
                if (batch != nullptr && batch->fBacking != nullptr)
                    backings[batch->fBacking] = "cap->fClipCubeBackings";
    // 3.
    for (const auto& [backing, label] : backings) {
        for (const PendingLevel& pending : backing->PreReadyFlags())
            test(pending.mesh, label + ".fPreReadyFlags");
        for (const PendingLevel& pending : backing->ReadyFlags())
            test(pending.mesh, label + ".fReadyFlags");
        for (const auto& pair : backing->Meshes())
            test(pair.first, label + ".fMeshes");
    }

    // 4. The draw lists.
    if (concrete != nullptr) {
        // This list is divided into buckets and needs one loop more than the flat lists below.
        for (const auto& bucket : concrete->fTransparentDrawList)
            for (const DrawList2DData& item : bucket)
                test(item.fMesh, "re.fTransparentDrawList");
        const std::pair<const std::vector<DrawList2DData>*, const char*> lists[] = {
            {&concrete->fPlanarDrawList, "re.fPlanarDrawList"},
            {&concrete->fTransparentPlanarDrawList, "re.fTransparentPlanarDrawList"},
            {&concrete->fDeEmphasizedPlanarDrawList, "re.fDeEmphasizedPlanarDrawList"},
            {&concrete->fScreenDrawList, "re.fScreenDrawList"},
            {&concrete->fDeEmphasizedScreenDrawList, "re.fDeEmphasizedScreenDrawList"},
            {&concrete->fDeEmphasizedCropDrawList, "re.fDeEmphasizedCropDrawList"},
            {&concrete->fCropDrawList, "re.fCropDrawList"}};
        for (const auto& [list, label] : lists)
            for (const DrawList2DData& item : *list)
                test(item.fMesh, label);
    }

    // Nodes are gathered first and examined afterwards, so each is checked once even if two
    // octrees lead to it.
    std::map<OctNode*, std::string> nodes;
    if (GeometryEngine* geometry = systems ? systems->GeometryEngineIfAny() : nullptr)
        for (const auto& [key, scene] : geometry->fScenes) {
            if (!scene)
                continue;
            // The octrees are named one by one, so a tree added to the scene is checked only when
            // it gets a row here. A scene need not have all of them; empty entries are skipped
            // below.
            const std::pair<Octree*, const char*> octrees[] = {
                {scene->fSolidOctree.get(), ".fSolidOctree"},
                {scene->fLargeSolidOctree.get(), ".fLargeSolidOctree"},
                {scene->fUnfilledSolidOctree.get(), ".fUnfilledSolidOctree"},
                {scene->fLargeUnfilledSolidOctree.get(), ".fLargeUnfilledSolidOctree"},
                {scene->fWireFrameOctree.get(), ".fWireFrameOctree"},
                {scene->fLargeWireFrameOctree.get(), ".fLargeWireFrameOctree"},
                {scene->fPlanarOctree.get(), ".fPlanarOctree"},
                {scene->fLargePlanarOctree.get(), ".fLargePlanarOctree"},
                {scene->fScreenOctree.get(), ".fScreenOctree"},
                {scene->fLargeScreenOctree.get(), ".fLargeScreenOctree"},
                {scene->fPointOctree.get(), ".fPointOctree"}};
            for (const auto& [octree, suffix] : octrees) {
                if (octree == nullptr)
                    continue;
                // The label joins the scene's key and the tree's name, as in "7.fSolidOctree", and
                // the node's address is added in decimal. It is the only hint in the report to
                // where a bad reference sits.
                const std::string label = std::to_string(key) + suffix;
                octree->ForEachNode([&nodes, &label](OctNode* node) {
                    nodes[node] = label + ".octnode_" + std::to_string(reinterpret_cast<uintptr_t>(node));
                });
            }
        }
    // A batch can be met through both lists or through several nodes. It is then checked once,
    // under the last label it was given.
    std::map<Batch*, std::string> batches;
    for (const auto& [node, label] : nodes) {
        for (Batch* batch : node->fBigBatches)
            batches[batch] = label + ".fBigBatches";
        for (Batch* batch : node->fBatches)
            batches[batch] = label + ".fBatches";
        for (const auto& pair : node->fUnbatchableObjects)
            test(pair.first, label + ".fUnbatchableObjects");
        for (const auto& pair : node->fBigUnbatchableObjects)
            test(pair.first, label + ".fBigUnbatchableObjects");
        // These four lists share the node's own label, so a report names the node but not which of
        // the four held the mesh.
        for (const auto* list : {&node->fAlphaObjects, &node->fBigAlphaObjects, &node->fObjects, &node->fBigObjects})
            for (const auto& pair : *list)
                test(pair.first, label);
    }
    for (const auto& [batch, label] : batches)
        for (const auto& pair : batch->fMeshes)
            test(pair.first, label + ".fMeshes");
    // 8. The meshes the frame-rate managers' current jobs placed and have
    // still to flush.
    if (GeometryEngine* geometry = systems ? systems->GeometryEngineIfAny() : nullptr) {
        const std::pair<FramerateMgr*, const char*> managers[] = {
            {geometry->GetFramerateMgr(), "geo.fFramerateMgr"},
            {geometry->GetInteractiveFramerateMgr(), "geo.fInteractvieFramerateMgr"}};
        for (const auto& [manager, label] : managers) {
            if (manager == nullptr)
                continue;
            // The scenes and their current jobs are read under the manager's job lock, which is
            // released before the next manager is examined.
            std::lock_guard<std::mutex> lock(manager->fJobLock);
            for (const auto& [scene, entry] : manager->fScenes)
                if (entry.fCurrent)
                    for (const auto& pair : entry.fCurrent->fInstances)
                        test(pair.first, std::string(label) + ".scene_" + std::to_string(scene) + ".fFlushMeshes");
        }
    }
    return text.empty() ? "no invalid mesh refs" : text;
}

// The frame's index throughput and the visible instances of a scene.
void AddInspectionCommands(ScriptCommands& commands, Systems* systems)
{
    commands["indicesRendered"] = [](const std::string& name, ScriptParams& params) {
        return HandleNoValueCommand(
            name, params,
            "indicesRendered\n   shows the approximate number of indices sent to OpenGL for rendering over the "
            "last few frames.  More indices generally mean more geometry is visible and the framerate is lower.",
            [] {
                // The answer is a quarter of the sum over the history, cut to a whole number: a
                // total of 10 gives 2.
                uint64_t total = 0;
                for (const auto& count : DebugSettings::Get().indicesRenderedHistory)
                    total += count;
                return std::to_string(static_cast<uint64_t>(static_cast<double>(total) * 0.25));
            });
    };
    commands["countVisibleInstances"] = [systems](const std::string& name, ScriptParams& params) -> std::string {
        // -1 stands for every scene and is the value when "scene" is not given; typing "scene=-1"
        // means the same.
        int64_t scene = -1;
        for (const auto& entry : params) {
            if (entry.first == name) {
                if (FirstValue(entry.second) == "help")
                    return name + " scene=#\n   displays the number of gray/visible instances in a given scene\n\n"
                                  "   scene - if specified, only count instances in this scene otherwise all scenes\n";
            } else if (entry.first == "scene") {
                // A bare "scene" carries one empty value, which reads as 0.
                if (entry.second.empty())
                    return "invalid scene syntax\n";
                // Text that is not a number reads as 0, so it selects scene 0 and not every scene.
                scene = std::atol(FirstValue(entry.second).c_str());
            }
        }
        uint64_t count = 0;
        if (GraphicsEngine* engine = systems ? systems->GetGraphicsEngine() : nullptr)
            for (auto& [id, object] : engine->fObjects) {
                (void)id;
                for (auto& [key, instance] : object.fInstances) {
                    (void)key;
                    // Counts an instance when its scene matches, or no scene was chosen, and its
                    // kind is 0 or 2. Other kinds are left out of the total.
                    if ((scene == -1 || instance.fSceneKey == static_cast<uint64_t>(scene)) &&
                        (instance.fKind == 0 || instance.fKind == 2))
                        ++count;
                }
            }
        return std::to_string(count);
    };
    // The pixel memory of the materials' first two textures (the third is not counted).
    commands["textureRamAllocated"] = [systems](const std::string& name, ScriptParams& params) -> std::string {
        if (AsksForHelp(params))
            return name + "\n   prints the amount of RAM used by textures";
        uint64_t total = 0;
        GraphicsEngine* engine = systems ? systems->GraphicsEngineIfAny() : nullptr;
        if (MaterialMgr* materials = engine ? engine->GetMaterialMgr() : nullptr) {
            // Held while the materials and their textures are read. Each texture adds its height
            // times its bytes per row, so 256 rows of 1024 bytes add 262144. A negative height
            // counts as 0, and the widening before the product keeps it from overflowing 32 bits.
            std::lock_guard<std::recursive_mutex> lock(materials->fLock);
            for (const auto& entry : materials->fMaterials)
                for (const ImageTexture* texture : {entry.second->fColorTexture.get(), entry.second->fSecondTexture.get()})
                    if (texture != nullptr)
                        total += uint64_t(std::max(texture->fHeight, 0)) * texture->fRowBytes;
        }
        return "total:  " + FormatBytes(total) + "\n";
    };
    commands["endLogging"] = [](const std::string& name, ScriptParams& params) {
        // This command's refusal is capitalised.
        return HandleNoValueCommand(
            name, params, "endLogging\n   stops logging to disk",
            [] {
                DebugSettings::Get().StopLogging();
                return std::string("ok");
            },
            "Invalid parameters\n");
    };
    commands["test"] = [](const std::string& name, ScriptParams& params) -> std::string {
        DebugSettings& settings = DebugSettings::Get();
        // Being a set, it runs each named test once and in the order of the names, however they
        // were typed.
        std::set<std::string> wanted;
        for (const auto& entry : params) {
            if (entry.first == name) {
                const std::string value = FirstValue(entry.second);
                if (value == "help" || value == "?") {
                    std::string text = name + "  [tests=test1, test2, ...]  Runs specified automated tests (or all "
                                              "tests):\n   ";
                    for (const auto& test : settings.testRegistry)
                        text += test.first + " ";
                    return text + "\n";
                }
            } else if (entry.first == "tests") {
                wanted.insert(entry.second.begin(), entry.second.end());
            }
        }
        // With no names given, all registered tests are run.
        if (wanted.empty())
            for (const auto& test : settings.testRegistry)
                wanted.insert(test.first);
        std::string text;
        for (const std::string& test : wanted) {
            // A name that is not registered is skipped without a word in the answer.
            auto found = settings.testRegistry.find(test);
            if (found == settings.testRegistry.end())
                continue;
            // The count is shared by all tests, so it is reset before each run. Without that, one
            // failure would mark every later test as failed.
            settings.testFailureCount = 0;
            text += "running " + test + "...\n";
            found->second();
            text += settings.testFailureCount != 0 ? "failed\n" : "passed\n";
        }
        return text;
    };
}

}  // namespace

// Builds a new table at each call. Several entries are bound to `this`, so the table must not be
// used after the RootCon is gone; this is why ExecuteScriptCommand clears its tables before it
// drops the root.
ScriptCommands RootCon::GetCommands()
{
    using namespace std::placeholders;
    ScriptCommands commands;
    commands["help"] = std::bind(&RootCon::Help, this, _1, _2);
    // An alias is a copy of the handler. It works because the handler is told the typed name and
    // finds its values under that name.
    commands["?"] = commands["help"];
    AddLoggingAndSmallCommands(commands, fSystems);
    AddStateDumps(commands, fSystems);
    AddInspectionCommands(commands, fSystems);
    commands["validateMeshRefs"] = [systems = fSystems](const std::string&, ScriptParams&) {
        return ValidateMeshRefs(systems);
    };
    commands["changeDirectory"] = std::bind(&RootCon::ChangeDirectory, this, _1, _2);
    commands["cd"] = commands["changeDirectory"];
    commands["list"] = std::bind(&RootCon::List, this, _1, _2);
    commands["ls"] = commands["list"];
    commands["loadResourcesFromDisk"] = std::bind(&RootCon::LoadResourcesFromDisk, this, _1, _2);
    commands["reloadShaders"] = std::bind(&RootCon::ReloadShaders, this, _1, _2);

    // One row describes one on/off setting: its command, the field as a pointer to a member, and
    // its help. A further switch of the same type needs only a new row.
    struct Switch {
        const char* name;
        Relaxed<bool> DebugSettings::*field;
        const char* help;
    };
    static const Switch kSwitches[] = {
        {"occlusionCullingEnabled", &DebugSettings::occlusionCullingEnabled,
         "occlusionCullingEnabled = 1\n   specifies whether occlusion culling should run.  Occlusion culling is a "
         "technique to quickly determine  which objects are not visible because opaque objects are blocking the "
         "viewer's line-of-sight to said objects"},
        {"viewFrustumCullingEnabled", &DebugSettings::viewFrustumCullingEnabled,
         "viewFrustumCullingEnabled = 1\n   specifies whether view-frustum culling should run.  View-frustum culling "
         "is a technique to quickly determine  which objects are not visible because they are out-of-view (beside, "
         "behind, above, or below the viewer)"},
        {"clipPlaneCullingEnabled", &DebugSettings::clipPlaneCullingEnabled,
         "clipPlaneCullingEnabled = 1\n   disable to prevent culling due to clip cube or other clip planes"},
        {"nonBatchDrawnPlanarObjectQueueEnabled", &DebugSettings::nonBatchDrawnPlanarObjectQueueEnabled,
         "nonBatchDrawnPlanarObjectQueueEnabled = #\n   disable to prevent non-batch-drawn planar objects from being "
         "queued for render."},
        {"octnodeSplitEnabled", &DebugSettings::octnodeSplitEnabled,
         "octnodeSplitEnabled = 1\n   determines whether octnodes will split when they reach the appropriate vertex "
         "threshold"},
        {"octnodeMergeEnabled", &DebugSettings::octnodeMergeEnabled,
         "octnodeMergeEnabled = 1\n   determines whether octnodes will merge when they reach the appropriate vertex "
         "threshold"},
        {"quorvNoOp", &DebugSettings::quorvNoOp,
         "quorvNoOp = #\n   if set to 1, prevents quorv from doing anything except running console commands."},
        {"batchedPlanarRenderEnabled", &DebugSettings::batchedPlanarRenderEnabled,
         "batchedPlanarRenderEnabled = #\n   disable to prevent the batched planar objects from drawing."},
        {"nonBatchDrawnPlanarObjectRenderEnabled", &DebugSettings::nonBatchDrawnPlanarObjectRenderEnabled,
         "nonBatchDrawnPlanarObjectRenderEnabled = #\n   disable to prevent non - batch - drawn objects from being "
         "rendered."},
        {"textRenderEnabled", &DebugSettings::textRenderEnabled,
         "textRenderEnabled = #\n   disable to prevent text from rendering."},
        {"clientDrawEnabled", &DebugSettings::clientDrawEnabled,
         "clientDrawEnabled = #\n   disable to prevent Quorv client from drawing during render"},
        {"showDepthBuffer", &DebugSettings::showDepthBuffer,
         "showDepthBuffer = 0\n   specifies whether to visualize the depth buffer or not"},
        {"newStackingOrder", &DebugSettings::newStackingOrder,
         "newStackingOrder =#\n   enables the new stacking order calculations which should fix stacking order "
         "problems in large files at the cost of some slow code.  After enabling, use 'updateStackingOrder' command "
         "to recalculate all object stacking order values."},
        {"cropEnabled", &DebugSettings::cropEnabled,
         "cropEnabled = #\n   disable to prevent crops from writing to stencil buffer"},
        {"staticFrameRenderEnabled", &DebugSettings::staticFrameRenderEnabled,
         "staticFrameRenderEnabled = #\n   disable to prevent static frames from rendering."},
        {"lineSmoothingEnabled", &DebugSettings::lineSmoothingEnabled,
         "lineSmoothingEnabled = #\n   enable to turn on OpenGL line smoothing"},
        {"enableVerboseVerify", &DebugSettings::enableVerboseVerify,
         "EnableVerboseVerify = 1\n   Turns on Quorv VERIFYMSG for when Quorv has unexpected behavior.\n "
         "EnableVerboseVerify = 0\n   Turns off Quorv VERIFYMSGs."},
        {"stopVerboseVerify", &DebugSettings::stopVerboseVerify,
         "StopVerboseVerify = 1\n   Stops program within VERIFYMSG for all exceptions caught. (WARNING: TURNING "
         "THIS ON IN AUTOBUILDS WILL CRASH YARDLOW!)\n StopVerboseVerify = 0\n   Turns this functionality off."},
        {"doSSR", &DebugSettings::doSSR, "doSSR = #\n   enable/disable screen-space reflections."},
        {"fixSolidTessellation", &DebugSettings::fixSolidTessellation,
         "fixSolidTessellation = #\n   enable/disable fix for TK-141192"},
        {"newGreeking", &DebugSettings::newGreeking, "newGreeking = #\n   toggle using new greeking or not"},
        {"prioritizetess", &DebugSettings::prioritizetess, "prioritizetess = #\n toggle prioritizing on/off"},
    };
    for (const Switch& s : kSwitches)
        commands[s.name] = [s](const std::string& name, ScriptParams& params) {
            return HandleBoolSetting(name, params, DebugSettings::Get().*(s.field), s.help);
        };
    // Stored as 1 or 0 in a 32-bit field.
    commands["hiddenLinePostProcessEnabled"] = [](const std::string& name, ScriptParams& params) {
        return HandleBoolSetting(name, params, DebugSettings::Get().hiddenLinePostProcessEnabled,
                                 "hiddenLinePostProcessEnabled = 0\n   controls whether to use the code path which "
                                 "does ambient occlusion/edges/shadows for wireframedepthtested render mode");
    };
    commands["defragEnabled"] = [](const std::string& name, ScriptParams& params) {
        return HandlePlainSwitch(name, params, DebugSettings::Get().defragEnabled,
                                 "defragEnabled=0\n    allows VRAM/RAM defrag to run or not.  Defrag includes "
                                 "eviction of stale LODs from memory.");
    };
    commands["sectionCapsEnabled"] = [](const std::string& name, ScriptParams& params) {
        return HandlePlainSwitch(name, params, DebugSettings::Get().sectionCapsEnabled,
                                 "sectionCapsEnabled=1\n    allows section caps to draw or not.");
    };
    commands["evictHigh"] = [](const std::string& name, ScriptParams& params) {
        return HandleEvictionTime(name, params, DebugSettings::Get().evictHigh,
                                  "evictHigh=30000 milliseconds\n   high detail levels will be evicted from memory "
                                  "after ### milliseconds and when Defrag runs.");
    };
    commands["evictLow"] = [](const std::string& name, ScriptParams& params) {
        return HandleEvictionTime(name, params, DebugSettings::Get().evictLow,
                                  "evictLow=180000 milliseconds\n   low detail levels will be evicted from memory "
                                  "after ### milliseconds and when Defrag runs.");
    };
    commands["maxVerticesPerVBO"] = [](const std::string& name, ScriptParams& params) -> std::string {
        const std::string value = FirstValue(OwnValues(name, params));
        if (params.size() >= 2)
            return "invalid parameters\n";
        auto& field = DebugSettings::Get().maxVerticesPerVBO;
        if (value.empty())
            return std::to_string(int64_t(field));
        if (value == "?")
            return "maxVerticesPerVBO = #\n   set the approximate max number of vertices allowed in a single VBO.";
        // The field is 64 bits wide but is set through a 32-bit number, so 2147483647 is the
        // largest value this command takes.
        int32_t number = 0;
        if (!ReadScriptInt(value, number))
            return "invalid value\n";
        field = int64_t(number);
        return "ok";
    };
    commands["odtDebug"] = OdtDebug;
    commands["captureOctnodes"] = CaptureOctnodes;
    commands["materials"] = [systems = fSystems](const std::string& name, ScriptParams& params) {
        return HandleNoValueCommand(name, params, "materials\n   prints information about the materials in the Quorv",
                                    [systems] {
                                        GraphicsEngine* engine = systems ? systems->GetGraphicsEngine() : nullptr;
                                        MaterialMgr* materials = engine ? engine->GetMaterialMgr() : nullptr;
                                        return materials ? MaterialsReport(*materials) : std::string();
                                    });
    };
    commands["printOctnodes"] = [systems = fSystems](const std::string& name, ScriptParams& params) {
        return PrintOctnodes(systems, name, params);
    };
    commands["print"] = PrintFile;
    commands["edit"] = EditFile;
    commands["writeTexturesToDisk"] = [](const std::string& name, ScriptParams& params) -> std::string {
        if (params.size() >= 2)
            return "invalid parameters\n";
        const std::string value = FirstValue(OwnValues(name, params));
        if (value == "?")
            return "writeTexturesToDisk *=diskPath\n   writes all opengl textures to disk";
        GL::WriteTexturesToDisk(value);
        return "ok";
    };
    commands["octnodeExclusionFilter"] = [](const std::string& name, ScriptParams& params) {
        DebugSettings& settings = DebugSettings::Get();
        return HandleOctnodeFilter(name, params, settings.octnodeExclusionFilterEnabled,
                                   settings.octnodeExclusionFilter,
                                   "octnodeExclusionFilter = ###,###,...\noctnodeExclusionFilter = "
                                   "+###,-###,...\nnoctnodeExclusionFilter = empty\n   The specified octnodes are "
                                   "not allowed to be rendered from.  Setting to \"empty\" will empty the filter "
                                   "and disable the functionality.  Using +### or -### will add or remove to the "
                                   "filter respectively.");
    };
    commands["octnodeInclusionFilter"] = [](const std::string& name, ScriptParams& params) {
        DebugSettings& settings = DebugSettings::Get();
        return HandleOctnodeFilter(name, params, settings.octnodeInclusionFilterEnabled,
                                   settings.octnodeInclusionFilter,
                                   "octnodeInclusionFilter = ###,###,...\noctnodeInclusionFilter = "
                                   "+###,-###,...\nnoctnodeInclusionFilter = empty\n   Only the specified octnodes "
                                   "are allowed to be rendered from.  Setting to \"empty\" will empty the filter "
                                   "and disable the functionality.  Using +### or -### will add or remove to the "
                                   "filter respectively.");
    };
    commands["numTessellationThreads"] = [](const std::string& name, ScriptParams& params) {
        return HandleIntSetting(name, params, DebugSettings::Get().numTessellationThreads,
                                "   numTessellationThreads=# (default 3)\n      set the number of concurrent "
                                "tessellation threads");
    };
    commands["meshBoundsExpandPercent"] = [systems = fSystems](const std::string& name, ScriptParams& params) {
        // "compute" only calculates and prints; the stored setting stays as it is, even if a
        // number is given on the same line.
        if (params.count("compute") != 0)
            return "   optimal meshBoundsExpandPercent for this scene:  " +
                   SixDecimals(OptimalMeshBoundsExpandPercent(systems ? systems->GraphicsEngineIfAny() : nullptr));
        return HandleDoubleSetting(
            name, params, DebugSettings::Get().meshBoundsExpandPercent,
            "   meshBoundsExpandPercent (=# | compute)\n      (default 0.05) A mesh has various representations "
            "(LODs) and each has a slightly different bounding volume.  The mesh itself needs a single bounds for "
            "various culling purposes.  This variable inflates the lowest LODs bounds by some small percentage to "
            "address culling\n      compute:  calculates and prints the optimal meshBoundsExpandPercent for the "
            "current scene");
    };
    commands["entityBufferMultiplier"] = std::bind(&RootCon::EntityBufferMultiplier, this, _1, _2);

    Systems* systems = fSystems;
    commands["quorvEviction"] = [systems](const std::string& name, ScriptParams& params) {
        // The answer is formed first because this call may change the switch that is read below. A
        // plain query passes through here as well, so Start and Stop must accept being called
        // again in the state they are already in.
        std::string answer = HandleBoolSetting(
            name, params, DebugSettings::Get().quorvEviction,
            "quorvEviction = 1\n  quorv will evict objects not currently in the current view to prevent memory for "
            "becoming bloated.\n quorvEviction = 0\n turns off this functionality.");
        // Whatever the answer, the thread follows the switch as it now stands.
        if (GeometryEngine* geometry = systems ? systems->GeometryEngineIfAny() : nullptr) {
            if (DebugSettings::Get().quorvEviction)
                geometry->GetEvictionMgr()->Start();
            else
                geometry->GetEvictionMgr()->Stop();
        }
        return answer;
    };
    commands["evictAllGeometry"] = [systems](const std::string& name, ScriptParams& params) {
        if (FirstValue(OwnValues(name, params)) == "help")
            return std::string("evictAllGeometry evicts all geometry from the Quorv");
        GraphicsEngine* engine = systems ? systems->GetGraphicsEngine() : nullptr;
        GeometryEngine* geometry = systems ? systems->GetGeometryEngine() : nullptr;
        if (engine != nullptr && geometry != nullptr) {
            // Held from before the jobs are stopped until the last object has been handled, so the
            // objects and scenes are walked under one lock.
            std::lock_guard<std::recursive_mutex> lock(engine->fEngineLock);
            // No background or streaming job may write the levels while they go.
            if (std::shared_ptr<VertexStreamGroup>& pool = engine->VertexStreamPool())
                pool->ClearAndWait();
            if (FramerateMgr* framerate = geometry->GetFramerateMgr())
                framerate->CancelAllAndWait(false);
            // Every scene not marked to be left alone; its instances live
            // with their objects, which hold the scene's meshes.
            std::set<uint64_t> scenes;
            // The keys are gathered first because one object can have instances in several scenes.
            // Each object is then visited once and given the whole set.
            for (const auto& [key, scene] : geometry->fScenes)
                if (scene && scene->fSkip == 0)
                    scenes.insert(key);
            for (auto& [id, object] : engine->fObjects) {
                (void)id;
                EvictSceneInstances(*geometry->GetEvictionMgr(), object, scenes, true);
            }
        }
        return std::string("everything has been evicted from memory\n");
    };
    commands["updateStackingOrder"] = [systems](const std::string& name, ScriptParams& params) -> std::string {
        if (params.size() >= 2)
            return "invalid parameters\n";
        if (FirstValue(OwnValues(name, params)) == "?")
            return "updateStackingOrder\n   calculates the optimal stacking order for every instance.";
        GraphicsEngine* engine = systems ? systems->GetGraphicsEngine() : nullptr;
        GeometryEngine* geometry = systems ? systems->GetGeometryEngine() : nullptr;
        // Declared empty outside the test so that the lock, once taken, lasts until the answer is
        // returned. Locking inside the `if` alone would release it before the job runs.
        std::unique_lock<std::recursive_mutex> lock;
        if (engine != nullptr)
            lock = std::unique_lock<std::recursive_mutex>(engine->fEngineLock);
        // No streaming job may read the stacking values while they change.
        if (FramerateMgr* framerate = geometry ? geometry->GetFramerateMgr() : nullptr)
            framerate->CancelAllAndWait(false);
        // The callback stores the computed level in the instance first and refreshes its batches
        // second, so the refresh finds the new order in place.
        StackingOrderJob job(systems, [geometry](GraphicObject& object, InstanceMetaData& instance, uint32_t level) {
            instance.fStackingOrder = static_cast<int32_t>(level);
            if (geometry != nullptr)
                geometry->RefreshInstanceBatches(object, instance);
        });
        job.Run();
        std::string text;
        // Timings are read after Run has finished and give one line for each label with its
        // milliseconds.
        for (const auto& [label, ms] : job.Timings())
            text += label + " " + std::to_string(ms) + "\n";
        return text;
    };
    commands["memBlocks"] = [systems](const std::string& name, ScriptParams& params) {
        return HandleNoValueCommand(name, params, "memBlocks\n   writes information about the RenderEngine's memblocks",
                                    [systems] {
                                        IRenderEngine* engine = systems ? systems->GetRenderEngine() : nullptr;
                                        return engine ? engine->ReportBufferMemory() : std::string();
                                    });
    };
    commands["lastMemBlock"] = [systems](const std::string& name, ScriptParams& params) {
        return HandleNoValueCommand(name, params,
                                    "lastMemBlock\n   writes information about the last memblock in each of the "
                                    "RenderEngine's VBO/IBOs",
                                    [systems] {
                                        IRenderEngine* engine = systems ? systems->GetRenderEngine() : nullptr;
                                        return engine ? engine->GetLastMemBlockReport() : std::string();
                                    });
    };
    commands["vramAllocated"] = [systems](const std::string& name, ScriptParams& params) {
        return HandleNoValueCommand(name, params, "vramAllocated\n   prints the amount of VRAM used by Quorv", [systems] {
            IRenderEngine* engine = systems ? systems->GetRenderEngine() : nullptr;
            // There may be no engine, or an engine without a counter; both are reported as 0
            // bytes.
            const uint64_t* total = engine ? engine->GetVramBytesCounter() : nullptr;
            return FormatBytes(total ? *total : 0);
        });
    };
    commands["defrag"] = [systems](const std::string& name, ScriptParams& params) {
        return HandleNoValueCommand(
            name, params, "defrag\n   recovers fragmented memory and evicts non-recently used LODs from VRAM/RAM",
            [systems] {
                // Runs even while the switch is off; the switch is left as it was.
                DebugSettings& settings = DebugSettings::Get();
                const int32_t saved = settings.defragEnabled;
                settings.defragEnabled = 1;
                if (IRenderEngine* engine = systems ? systems->GetRenderEngine() : nullptr)
                    engine->Defragment();
                settings.defragEnabled = saved;
                return std::string("ok");
            });
    };
    // The tight render loop is not built into this engine.
    commands["renderLoop"] = [](const std::string&, ScriptParams&) {
        return std::string("TIGHT_QUORV_RENDER_LOOP_ENABLED must be enabled for this to work");
    };
    commands["finishStream"] = [systems](const std::string& name, ScriptParams& params) {
        return HandleNoValueCommand(name, params,
                                    "finishStream\n   stream all graphics data for the current viewing parameters to VRAM.",
                                    [systems] {
                                        // The flush runs the queued frame-rate jobs to their end first.
                                        // Whether anything was streamed is not the command's answer.
                                        if (IRenderEngine* engine = systems ? systems->GetRenderEngine() : nullptr)
                                            (void)engine->FlushAllBackings();
                                        return std::string("ok");
                                    });
    };
    commands["lodRamAllocated"] = [systems](const std::string& name, ScriptParams& params) {
        if (AsksForHelp(params))
            return name + "\n   prints the amount of RAM used by LODs";
        GraphicsEngine* engine = systems ? systems->GetGraphicsEngine() : nullptr;
        return engine ? LODRamReport(engine->fObjects) : LODRamReport({});
    };
    return commands;
}

std::string RootCon::Help(const std::string&, ScriptParams&)
{
    std::string text = "help\n   Lists the available commands\n"
                       "   Generally \"command =?\" will print help for command\n"
                       "   Command Syntax:  command =value param1=value1 p2=v2,v3,v4 ...\n"
                       "   Commands from /\n";
    // The root's commands come first, whichever directory is current. They are read from a newly
    // built table, so a new command appears without any change here.
    for (const auto& entry : GetCommands())
        text += entry.first + " ";
    std::string pathText;
    std::shared_ptr<ScriptDir> current;
    // Outside a running line there is no root to resolve the path against, so the second part is
    // left out. It is also left out when the current directory is the root, whose commands are
    // already listed.
    if (ScriptRoot()) {
        ResolveScriptPath(pathText, current);
        if (current && current != ScriptRoot()) {
            text += "\n   Commands from " + pathText + "\n";
            for (const auto& entry : current->GetCommands())
                text += entry.first + " ";
        }
    }
    return text;
}

std::string RootCon::ChangeDirectory(const std::string& name, ScriptParams& params)
{
    // Takes a reference to the command's own list, because each value is one step down the path.
    // From the root, "cd =quorv,geometry" ends at "/quorv/geometry/". The name is not split at
    // slashes: "cd =quorv/geometry" looks for one child of that whole name.
    std::vector<std::string>& values = OwnValues(name, params);
    if (params.size() > 1)
        return "invalid parameters\n";
    const std::string first = FirstValue(values);
    if (first == "?")
        return "changeDirectory =path\n   navigate the hierarchy of data in Quorv";
    // "/" goes back to the root; further values on the line are then not used. Every other path is
    // taken from the current directory.
    if (first == "/") {
        ScriptPath().clear();
    } else {
        // The steps are taken one at a time and stay taken: if the second of two fails, the
        // current directory is the one the first led to. A bare "cd" has one empty step, which
        // changes nothing, so it simply answers the current path.
        for (const std::string& step : values)
            if (!EnterScriptDirectory(step))
                return "bad path";
    }
    std::string pathText;
    std::shared_ptr<ScriptDir> current;
    ResolveScriptPath(pathText, current);
    return pathText;
}

std::string RootCon::List(const std::string& name, ScriptParams& params)
{
    const std::string first = FirstValue(OwnValues(name, params));
    // The command's own entry is already in the count, so more than one means an extra parameter.
    if (params.size() > 1 || !first.empty())
        return first == "?" ? "shows the contents of the current directory" : "invalid parameters\n";
    std::string pathText;
    std::shared_ptr<ScriptDir> current;
    ResolveScriptPath(pathText, current);
    if (!current)
        return {};
    // Ends a line only if it is still open, which keeps blank lines out whether or not a
    // description brings its own line end.
    const auto endLine = [](std::string& text) {
        if (!text.empty() && text.back() != '\n')
            text += "\n";
    };
    std::string text = current->GetDescription();
    // The heading for the directories appears only below a description; without one, the listing
    // begins with the entries themselves.
    if (!text.empty()) {
        endLine(text);
        text += "--------------- DIRECTORIES -----------------------------\n";
    }
    // Every directory except the root offers the way up, which EnterScriptDirectory accepts as
    // "..".
    if (current != ScriptRoot())
        text += "/.. ";
    ScriptDirectories children = current->GetDirectories();
    if (!children.empty()) {
        for (const auto& entry : children)
            text += "/" + entry.first + " ";
        text += "\n";
    }
    if (!text.empty()) {
        // Needed when ".." was written but there were no children to end that line.
        endLine(text);
        text += "---------------- COMMANDS ----------------------------\n";
    }
    ScriptCommands commands = current->GetCommands();
    if (!commands.empty()) {
        for (const auto& entry : commands)
            text += entry.first + " ";
        text += "\n";
    }
    return text;
}

ScriptDirectories RootCon::GetDirectories()
{
    // Directories are made at each call and hold no state of their own between lines; the map's
    // shared pointers keep them alive.
    ScriptDirectories directories;
    directories["quorv"] = std::make_shared<GraphicsEngineCon>(fSystems);
    // Directories that the engine supplies are entered under their own fName after the built-in
    // one, so an entry with the same name would replace it. Those that are not a ScriptDir are
    // left out.
    if (GraphicsEngine* engine = fSystems ? fSystems->GraphicsEngineIfAny() : nullptr)
        for (const std::shared_ptr<IConsoleDirectory>& added : engine->GetScriptDirectories())
            if (auto directory = std::dynamic_pointer_cast<ScriptDir>(added))
                directories[directory->fName] = directory;
    return directories;
}

ScriptCommands GeometryCon::GetCommands()
{
    ScriptCommands commands;
    commands["octnodeChain"] = [systems = fSystems](const std::string& name, ScriptParams& params) {
        return OctnodeChain(systems, name, params);
    };
    commands["forceUpdateBounds"] = [](const std::string& name, ScriptParams& params) {
        return HandlePlainSwitch(name, params, DebugSettings::Get().forceUpdateBounds,
                                 "forceUpdateBounds =#\n   attempt to fix tk-143436");
    };
    commands["camera"] = [systems = fSystems](const std::string& name, ScriptParams& params) -> std::string {
        if (params.size() >= 2)
            return "invalid parameters\n";
        if (FirstValue(OwnValues(name, params)) == "?")
            return "camera =#\n   prints the latest sync'd camera";
        GeometryEngine* geometry = systems ? systems->GetGeometryEngine() : nullptr;
        // Tested before back(), which needs at least one camera. The last entry is the one
        // printed.
        if (geometry == nullptr || geometry->fCameras.empty())
            return "no sync'd cameras";
        const Camera& camera = geometry->fCameras.back();
        std::ostringstream text;
        // Prints 16 numbers as four groups of four neighbours: the second group holds the entries
        // 4 to 7. The layout in memory is shown as it is, without transposing.
        const auto matrix = [&text](const double* m) {
            for (int c = 0; c < 4; ++c)
                text << (c ? " " : "") << "[" << m[4 * c] << " " << m[4 * c + 1] << " " << m[4 * c + 2] << " "
                     << m[4 * c + 3] << "]";
        };
        text << "view matrix = ";
        matrix(camera.fViewMatrix);
        text << "\nproj matrix = ";
        matrix(camera.fProjectionMatrix);
        text << " \nviewport = [" << camera.fViewport[0] << " " << camera.fViewport[1] << " " << camera.fViewport[2]
             << " " << camera.fViewport[3] << "]\n";
        return text.str();
    };
    return commands;
}

ScriptCommands GraphicsEngineCon::GetCommands()
{
    ScriptCommands commands;
    // The stacking order an instance is drawn with, and the one the
    // stacking-order update computes.
    for (const bool optimised : {false, true})
        commands[optimised ? "maxOptimizedStackingID" : "maxStackingID"] =
            [systems = fSystems, optimised](const std::string& name, ScriptParams& params) -> std::string {
            // One body serves both commands. `optimised` is copied into each handler and chooses
            // between fStackingOrder and fDrawOrder further down.
            if (params.size() >= 2)
                return "invalid parameters\n";
            if (FirstValue(OwnValues(name, params)) == "?")
                return "maxStackingID =#\n   prints the largest stacking order ID";
            // Starts at 0, so that is also the answer when there is no engine or no instance.
            uint32_t largest = 0;
            if (GraphicsEngine* engine = systems ? systems->GetGraphicsEngine() : nullptr)
                for (auto& [id, object] : engine->fObjects) {
                    (void)id;
                    for (auto& [key, instance] : object.fInstances) {
                        (void)key;
                        // updateStackingOrder stores an unsigned level through a signed type, and
                        // the cast turns fStackingOrder back into the same unsigned number before
                        // comparing.
                        largest = std::max(largest, static_cast<uint32_t>(optimised ? instance.fStackingOrder
                                                                                    : instance.fDrawOrder));
                    }
                }
            return std::to_string(largest);
        };
    return commands;
}

ScriptDirectories GraphicsEngineCon::GetDirectories()
{
    // Both children are given the same systems pointer, so they look up the engines for themselves
    // when their commands run.
    ScriptDirectories directories;
    directories["geometry"] = std::make_shared<GeometryCon>(fSystems);
    directories["render"] = std::make_shared<RenderCon>(fSystems);
    return directories;
}

std::string RootCon::LoadResourcesFromDisk(const std::string& name, ScriptParams& params)
{
    static const char* const kHelp =
        "loadResourcesFromDisk *=diskPath\n"
        "   adds/overwrites resources in the Quorv.  For example, a file named \"diskPath\"/GLSL/PlanarObject.frag "
        "would translate to a resource with the key \"/GLSL/PlanarObject.frag\" and with contents being the "
        "contents of that file (this would replace the contents of the PlanarObject fragment shader, then you "
        "could \"ReloadShaders\" and see the effect)";
    OwnValues(name, params);
    std::string path;
    // The path is the command's own value. A parameter named "?" brings up the help, and other
    // names are passed over.
    for (const auto& [key, values] : params) {
        if (key == "?")
            return kHelp;
        if (key == name)
            path = FirstValue(values);
    }
    if (path.empty())
        return "diskPath required\n";
    // The qualification is needed: inside the class the plain name means this method, which hides
    // the free function of the same name.
    Quorv::LoadResourcesFromDisk(*fSystems, path);
    return "ok";
}

std::string RootCon::ReloadShaders(const std::string& name, ScriptParams& params)
{
    // A reference to the remembered folder, so an assignment below lasts beyond this command.
    std::string& path = ReloadShadersResourcesPath();
    // Built before the parameters are read, so the help shows the folder remembered from earlier,
    // not one named on the same line.
    const std::string help = std::string("reloadShaders\n") + "   resourcesPath=path_to_resources\n" +
                             "   Reload's resources from disk and regenerate the GLSL shaders.\n" +
                             "      resourcesPath:  if specified, locates the Resources folder (e.g., "
                             "c:\\stuff\\Resources)).  Otherwise, the previous resourcesPath is used.\n" +
                             "resourcesPath=" + path;
    OwnValues(name, params);
    for (const auto& [key, values] : params) {
        if (key == name) {
            if (FirstValue(values) == "?")
                return help;
        } else if (key == "resourcesPath") {
            // Stored as soon as it is met. A later bare "reloadShaders" uses this folder again.
            path = FirstValue(values);
        } else {
            return "invalid parameters\n" + help;
        }
    }
    // The order matters: the resources have to be read from disk first, so that the shaders are
    // rebuilt from the new texts and not from the old ones.
    Quorv::LoadResourcesFromDisk(*fSystems, path);
    Quorv::ReloadShaders(*fSystems);
    return "ok";
}

}  // namespace Quorv
