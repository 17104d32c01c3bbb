#pragma once
// The engine's text console: one command line in, one block of text out.
// A line is a command name followed by parameters ("cmd =v1 p1=a,b p2");
// directories offer commands by name. Every failure is an answer text; the
// console never throws to its caller.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorv {

class Systems;

// Parameter table of one line, ordered by byte comparison of the names. The
// command's own name is a key like any other and holds the command's values.
using ScriptParams = std::map<std::string, std::vector<std::string>>;
// One command: called with the name as typed and the parameter table.
using ScriptCmd = std::function<std::string(const std::string& name, ScriptParams& params)>;
using ScriptCommands = std::map<std::string, ScriptCmd>;

class ScriptDir;
using ScriptDirectories = std::map<std::string, std::shared_ptr<ScriptDir>>;

// What the host hands the engine as a console directory: a ScriptDir of its own.
class IConsoleDirectory {
public:
    virtual ~IConsoleDirectory() = default;
};

// A console directory: its name and the engine's systems registry, through
// which its commands reach the engines.
class ScriptDir : public IConsoleDirectory {
public:
    ScriptDir(std::string name, Systems* systems) : fName(std::move(name)), fSystems(systems) {}

    virtual std::string GetDescription() { return {}; }
    virtual ScriptCommands GetCommands() { return {}; }
    virtual ScriptDirectories GetDirectories() { return {}; }

    std::string fName;
    Systems* fSystems = nullptr;
};

// The root directory "/" with the commands built so far.
class RootCon : public ScriptDir {
public:
    explicit RootCon(Systems* systems) : ScriptDir("/", systems) {}

    std::string GetDescription() override;
    ScriptCommands GetCommands() override;
    // "quorv" and the host's directories (one named "quorv" replaces it).
    ScriptDirectories GetDirectories() override;

    std::string ChangeDirectory(const std::string& name, ScriptParams& params);
    std::string List(const std::string& name, ScriptParams& params);
    std::string Help(const std::string& name, ScriptParams& params);
    std::string EntityBufferMultiplier(const std::string& name, ScriptParams& params);
    std::string LoadResourcesFromDisk(const std::string& name, ScriptParams& params);
    std::string ReloadShaders(const std::string& name, ScriptParams& params);
};

// The "quorv" directory: the graphics engine's objects and instances.
class GraphicsEngineCon : public ScriptDir {
public:
    explicit GraphicsEngineCon(Systems* systems) : ScriptDir("quorv", systems) {}
    // The object count and the instances by kind.
    std::string GetDescription() override;
    // The largest stacking order numbers of the instances.
    ScriptCommands GetCommands() override;
    ScriptDirectories GetDirectories() override;
};

// "geometry": the geometry engine's cameras and octnodes.
class GeometryCon : public ScriptDir {
public:
    explicit GeometryCon(Systems* systems) : ScriptDir("geometry", systems) {}
    std::string GetDescription() override { return "Geometry engine stuff..\n"; }
    ScriptCommands GetCommands() override;
};

// "render": the render engine's directory.
class RenderCon : public ScriptDir {
public:
    explicit RenderCon(Systems* systems) : ScriptDir("render", systems) {}
    std::string GetDescription() override { return "Render Engine stuff..\n"; }
};

// The console's current path below the root (module-wide) and the root of
// the line being run (set only while a line runs).
std::vector<std::string>& ScriptPath();
std::shared_ptr<ScriptDir>& ScriptRoot();
// Walks the current path from the root: the path text ("/quorv/") and the
// directory reached; a name no longer offered cuts the path there (false).
bool ResolveScriptPath(std::string& pathText, std::shared_ptr<ScriptDir>& directory);
// One step: "..", "" or a subdirectory name of the current directory.
bool EnterScriptDirectory(const std::string& name);

// Reads one token at `pos` (which holds no separator) and moves past it;
// answers an error text, empty on success.
std::string ReadScriptToken(const std::string& line, size_t& pos, std::string& token);
// Parses a line into the parameter table and the command name (the first
// non-empty identifier); answers an error text, empty on success.
std::string ParseScriptCommand(const std::string& line, ScriptParams& params, std::string& command);
// Parses the line and runs the command of the first table that has it.
std::string DispatchScriptCommand(const std::string& line, const std::vector<ScriptCommands>& tables);
// Runs one command line against a fresh root directory.
std::string ExecuteScriptCommand(Systems* systems, const std::string& line);

// Reads a decimal 32-bit integer or a double as the C library does (leading
// blanks, a sign, trailing characters ignored); false without digits or
// out of range.
bool ReadScriptInt(const std::string& text, int32_t& value);
bool ReadScriptDouble(const std::string& text, double& value);

// The frame's part of the octnode capture that "captureOctnodes" arms: a
// frame rendered while it is armed empties the set the capture fills before
// it culls, and ends the capture once drawn; otherwise both do nothing.
void BeginOctnodeCaptureFrame();
void EndOctnodeCaptureFrame();

// The resources path that "reloadShaders" keeps between calls.
std::string& ReloadShadersResourcesPath();

}  // namespace Quorv
