// The host's IFC schema names {010983E5}: entities, their property sets and
// properties with value types, read from the schema file of the host's
// resource folder ("Yardlow/IFC/Schema.txt").
#include <fstream>
#include <sstream>

#include "IIFCSupportHidden.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

TXString Wide(const std::string& s) {
  TXString t;
  SetText(t, FromUtf8(s));
  return t;
}

// "<word> <name> [<type>] <display name...>"
void ReadSchema(std::istream& in, std::vector<IfcEntityDefinition>& out) {
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string kind, name, rest;
    words >> kind >> name;
    int type = 7;
    if (kind == "attribute" || kind == "property") words >> type;
    std::getline(words >> std::ws, rest);
    if (kind == "entity") {
      out.push_back(IfcEntityDefinition{Wide(name), Wide(rest), {}, {}});
    } else if (out.empty()) {
      continue;
    } else if (kind == "attribute") {
      out.back().properties.push_back(IfcPropertyDefinition{Wide(name), Wide(rest), int16_t(type)});
    } else if (kind == "pset") {
      out.back().propertySets.push_back(IfcPropertySetDefinition{Wide(name), Wide(rest), {}});
    } else if (kind == "property" && !out.back().propertySets.empty()) {
      out.back().propertySets.back().properties.push_back(IfcPropertyDefinition{Wide(name), Wide(rest), int16_t(type)});
    }
  }
}

class IfcSchemaNames final : public HostCounted<IIFCSupportHidden> {
 public:
  void GetDefinitions(std::vector<IfcEntityDefinition>& out, int16_t selector) override {
    Host* host = Host::Current();
    host->Record("service", "IIFCSupportHidden::GetDefinitions", selector);
    out.clear();
    if (selector != 2) return;
    std::ifstream file(host->ResourceRoot() + "/Yardlow/IFC/Schema.txt");
    if (file) ReadSchema(file, out);
  }
};

void Install(Host& host) {
  static IfcSchemaNames names;
  host.AddService(IID_IIFCSupportHidden, &names);
}

HostPart part("IFC schema names", &Install);

}  // namespace
}  // namespace ydhost
