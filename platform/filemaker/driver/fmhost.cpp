// fmhost: loads a plug-in of the database program and runs a script of
// calls against it, printing what comes back.
//
//   fmhost <script>
//
// Script lines (blank lines and lines starting with # are skipped):
//   db <path>                 the current file (an SQLite database)
//   sql <statement>           runs SQL on the current file directly
//   load <plug-in>            loads the plug-in library
//   init <version>            init call; prints the answer
//   string <id>               get-string call; prints the text
//   window <title>            a top-level window of another program
//   call <name> [a ; b ; c]   calls a registered function
//   functions                 lists the registered functions
//   put <file> <name>         copies a file into the exchange folder
//   request <file>            copies a file in as the request file
//   focus                     drops the focus-notify file
//   result                    prints the result file, one item a line
//   shutdown                  shutdown call
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "FMHost.h"
#include "Win32Desktop.h"

namespace {

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) out.push_back(char(c));
    else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fmhost <script>\n";
    return 2;
  }
  std::ifstream script(argv[1]);
  if (!script) {
    std::cerr << "fmhost: cannot read " << argv[1] << "\n";
    return 2;
  }
  fmhost::Plugin plugin;
  std::string line;
  int status = 0;
  auto commFolder = [&]() {
    fmhost::Value v;
    FMX_Err e = 0;
    plugin.CallFunction("Yardlow_GetCommPath", {}, &v, &e);
    return v.text;
  };
  while (std::getline(script, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    std::string cmd = line.substr(0, line.find(' '));
    std::string rest = line.size() > cmd.size() ? Trim(line.substr(cmd.size())) : std::string();
    if (cmd == "db") {
      if (!fmhost::OpenDatabase(rest)) {
        std::cerr << "fmhost: cannot open " << rest << "\n";
        return 1;
      }
    } else if (cmd == "sql") {
      std::string error;
      if (!fmhost::ExecuteDirect(rest, &error)) std::cout << "sql error: " << error << "\n";
    } else if (cmd == "load") {
      std::string error;
      if (!plugin.Load(rest, &error)) {
        std::cerr << "fmhost: " << error << "\n";
        return 1;
      }
      std::cout << "loaded " << rest << "\n";
    } else if (cmd == "init") {
      std::cout << "init " << rest << " -> " << plugin.Init(uint16_t(std::stoi(rest))) << "\n";
    } else if (cmd == "string") {
      std::cout << "string " << rest << ": " << Utf8(plugin.GetString(uint8_t(std::stoi(rest)))) << "\n";
    } else if (cmd == "window") {
      ydwin32::AddDesktopWindow(rest);
    } else if (cmd == "functions") {
      for (const auto& f : fmhost::RegisteredFunctions())
        std::cout << "function " << f.id << " " << f.name << " (" << f.minArgs << ".." << f.maxArgs << "): "
                  << f.prototype << "\n";
    } else if (cmd == "call") {
      std::string name = rest.substr(0, rest.find(' '));
      std::vector<std::string> args;
      if (rest.size() > name.size()) {
        std::string list = Trim(rest.substr(name.size()));
        size_t at = 0;
        while (true) {
          size_t semi = list.find(" ; ", at);
          args.push_back(Trim(list.substr(at, semi == std::string::npos ? std::string::npos : semi - at)));
          if (semi == std::string::npos) break;
          at = semi + 3;
        }
      }
      fmhost::Value v;
      FMX_Err e = 0;
      std::string problem;
      if (!plugin.CallFunction(name, args, &v, &e, &problem)) {
        std::cout << "call " << name << ": " << problem << "\n";
        status = 1;
      } else {
        std::cout << "call " << name << " -> error " << e << ", type " << v.nativeType << ", \"" << v.text << "\"\n";
      }
    } else if (cmd == "put" || cmd == "request") {
      std::string from = cmd == "put" ? rest.substr(0, rest.find(' ')) : rest;
      std::string name = cmd == "put" ? Trim(rest.substr(from.size())) : "YardlowFMCommInFile.txt";
      if (!CopyFile(from, commFolder() + name)) {
        std::cout << cmd << ": cannot copy " << from << "\n";
        status = 1;
      }
    } else if (cmd == "focus") {
      std::ofstream(commFolder() + "YDFMFocusNotify.txt") << "focus";
    } else if (cmd == "result") {
      std::ifstream in(commFolder() + "YardlowFMCommOutFile.txt", std::ios::binary);
      if (!in) {
        std::cout << "no result file\n";
        continue;
      }
      std::stringstream all;
      all << in.rdbuf();
      std::string bytes = all.str();
      if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes = bytes.substr(3);
      std::cout << "result:\n";
      std::string item;
      for (char c : bytes) {
        if (c == '\r') {
          std::cout << "  [" << item << "]\n";
          item.clear();
        } else {
          item.push_back(c == 6 ? '|' : c == 7 ? '|' : c);
        }
      }
      std::remove((commFolder() + "YardlowFMCommOutFile.txt").c_str());
    } else if (cmd == "shutdown") {
      plugin.Shutdown();
      std::cout << "shutdown; " << fmhost::RegisteredFunctions().size() << " functions left\n";
    } else {
      std::cerr << "fmhost: unknown command " << cmd << "\n";
      return 2;
    }
  }
  fmhost::CloseDatabase();
  return status;
}
