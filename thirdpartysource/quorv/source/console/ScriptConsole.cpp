#include "console/ScriptConsole.h"

#include "common/Systems.h"
#include "enginecore/EngineResources.h"

namespace Quorv {

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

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

std::string FirstValue(const std::vector<std::string>& values)
{
    return values.empty() ? std::string() : values.front();
}

}  // namespace

std::string ReadScriptToken(const std::string& line, size_t& pos, std::string& token)
{
    token.clear();
    if (pos < line.size() && (line[pos] == '"' || line[pos] == '`')) {
        const char quote = line[pos];
        const size_t close = line.find(quote, pos + 1);
        if (close == std::string::npos)
            return "close quote missing";
        token = line.substr(pos + 1, close - pos - 1);
        pos = close + 1;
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
        if (command.empty())
            command = identifier;
        if (params.count(identifier) != 0)
            return "identifier \"" + identifier + "\" already referenced";
        std::vector<std::string>& values = params[identifier];
        SkipSeparators(line, pos);
        if (pos < line.size() && line[pos] == '=') {
            do {
                ++pos;  // the "=" or ","
                SkipSeparators(line, pos);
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
            values.emplace_back();
        }
    }
}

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
        auto it = table.find(command);
        if (it != table.end())
            return it->second(command, params);
    }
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

std::string ExecuteScriptCommand(Systems* systems, const std::string& line)
{
    auto root = std::make_shared<RootCon>(systems);
    return DispatchScriptCommand(line, {root->GetCommands()});
}

std::string& ReloadShadersResourcesPath()
{
    static std::string path;
    return path;
}

std::string RootCon::GetDescription()
{
    return "Welcome to the Quorv Console.  \"Help\" command for more information";
}

ScriptCommands RootCon::GetCommands()
{
    using namespace std::placeholders;
    ScriptCommands commands;
    commands["help"] = std::bind(&RootCon::Help, this, _1, _2);
    commands["?"] = commands["help"];
    commands["loadResourcesFromDisk"] = std::bind(&RootCon::LoadResourcesFromDisk, this, _1, _2);
    commands["reloadShaders"] = std::bind(&RootCon::ReloadShaders, this, _1, _2);
    return commands;
}

std::string RootCon::Help(const std::string&, ScriptParams&)
{
    std::string text = "help\n   Lists the available commands\n"
                       "   Generally \"command =?\" will print help for command\n"
                       "   Command Syntax:  command =value param1=value1 p2=v2,v3,v4 ...\n"
                       "   Commands from /\n";
    for (const auto& entry : GetCommands())
        text += entry.first + " ";
    return text;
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
    for (const auto& [key, values] : params) {
        if (key == "?")
            return kHelp;
        if (key == name)
            path = FirstValue(values);
    }
    if (path.empty())
        return "diskPath required\n";
    Quorv::LoadResourcesFromDisk(*fSystems, path);
    return "ok";
}

std::string RootCon::ReloadShaders(const std::string& name, ScriptParams& params)
{
    std::string& path = ReloadShadersResourcesPath();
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
            path = FirstValue(values);
        } else {
            return "invalid parameters\n" + help;
        }
    }
    Quorv::LoadResourcesFromDisk(*fSystems, path);
    Quorv::ReloadShaders(*fSystems);
    return "ok";
}

}  // namespace Quorv
