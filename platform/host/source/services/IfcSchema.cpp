// The host's hidden IFC interface {010983E5}: entities, their property sets
// and properties with value types, read from the schema file of the host's
// resource folder ("Yardlow/IFC/Schema.txt"); and the IFC data of objects,
// read through the IFC support service, which keeps them (as the records of
// IFC formats attached to the objects), with display names from the schema.
#include <fstream>
#include <sstream>

#include "IIFCSupport.h"
#include "IIFCSupportHidden.h"
#include "TXStringArray.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

// Reads an IFC schema text file into entity definitions and uses them to put display names on the
// IFC data of objects. ReadSchema builds the nested definitions line by line, and GetDefinitions
// reads the file again on each call that asks for it. GetObjectsIfcData joins that schema with
// what the IFC support service returns for each object. The schema supplies display names alone;
// values and internal names come from the service, so a missing schema file costs only the display
// names.
TXString Wide(const std::string& s) {
  TXString t;
  SetText(t, FromUtf8(s));
  return t;
}

// "<word> <name> [<type>] <display name...>"
void ReadSchema(std::istream& in, std::vector<IfcEntityDefinition>& out) {
  // Lines depend on their order: an attribute or pset goes to the latest entity, a property to the
  // latest pset of that entity. Lines of an unknown kind are dropped.
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string kind, name, rest;
    words >> kind >> name;
    int type = 7;
    if (kind == "attribute" || kind == "property") words >> type;
    // Skipping the blanks first keeps them out of the display name, which may itself hold spaces:
    // "property Width 3 Overall width" gives type 3 and "Overall width". Without a display name,
    // rest stays empty.
    std::getline(words >> std::ws, rest);
    if (kind == "entity") {
      out.push_back(IfcEntityDefinition{Wide(name), Wide(rest), {}, {}});
    } else if (out.empty()) {
      // Nothing to attach to before the first entity; this also keeps the out.back() calls below
      // valid.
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
    // Any other selector gets an empty list, as does a schema file that cannot be opened.
    if (selector != 2) return;
    std::ifstream file(host->ResourceRoot() + "/Yardlow/IFC/Schema.txt");
    if (file) ReadSchema(file, out);
  }

  // The return value tells whether the question could be asked (1 without the service or the
  // object); the answer itself is in has.
  int32_t HasIfcData(KDObjectHandle object, bool& has) override {
    has = false;
    IIFCSupport* ifc = Support();
    if (!ifc || !Host::Current()->Doc().Get(object)) return 1;
    TXString entity;
    has = ifc->IFC_GetIFCEntity(object, entity) == 0;
    return 0;
  }

  // Gives one result per handle in the order of the input, so callers can match them by index. An
  // object that is missing or has no IFC entity still gets its default entry.
  int32_t GetObjectsIfcData(const std::vector<KDObjectHandle>& objects, std::vector<SIfcObjectData>& out) override {
    Host::Current()->Record("service", "IIFCSupportHidden::GetObjectsIfcData", int32_t(objects.size()));
    out.clear();
    IIFCSupport* ifc = Support();
    if (!ifc) return 1;
    std::vector<IfcEntityDefinition> schema;
    GetDefinitions(schema, 2);
    for (KDObjectHandle object : objects) {
      SIfcObjectData data;
      if (Host::Current()->Doc().Get(object) && ifc->IFC_GetIFCEntity(object, data.entityName) == 0) {
        data.isIfcObject = true;
        const IfcEntityDefinition* definition = Named(schema, data.entityName);
        // Falls back to the entity's own name when the schema lacks the entity or gives it no
        // display name.
        data.entityDisplayName = definition && !definition->displayName.IsEmpty() ? definition->displayName
                                                                                 : data.entityName;
        int32_t entries = 0;
        ifc->IFC_GetEntryCount(data.entityName, entries);
        for (int32_t e = 0; e < entries; ++e) {
          TXString entry;
          int32_t fields = 0;
          if (ifc->IFC_GetEntryName(data.entityName, e, entry) != 0) continue;
          ifc->IFC_GetEntryFieldCount(entry, fields);
          for (int32_t f = 0; f < fields; ++f) {
            TXString name, value;
            int16_t type = 0;
            // A field becomes an attribute only if the object has a value for it.
            if (ifc->IFC_GetEntryFieldName(entry, f, name) == 0 && ifc->IFC_GetEntityProp(object, name, value, type) == 0)
              data.attributes.emplace_back(name, value);
          }
        }
        int16_t sets = 0;
        ifc->IFC_GetNumAttachedPsets(object, sets);
        // Attached sets are counted from 1, unlike the entries and fields above, which start at 0.
        for (int16_t position = 1; position <= sets; ++position) {
          SIfcPropertySet set;
          if (ifc->IFC_GetAttachedPsetName(object, position, set.name) != 0) continue;
          set.displayName = set.name;
          if (definition)
            for (const IfcPropertySetDefinition& d : definition->propertySets)
              if (d.name.EqualNoCase(set.name) && !d.displayName.IsEmpty()) set.displayName = d.displayName;
          TXStringArray names;
          ifc->IFC_GetPsetPropNames(set.name, names);
          for (size_t i = 0; i < names.GetSize(); ++i) {
            TXString value;
            int16_t type = 0;
            if (ifc->IFC_GetPsetProp(object, set.name, names.GetAt(i), value, type) == 0)
              set.properties.emplace_back(names.GetAt(i), value);
          }
          data.propertySets.push_back(std::move(set));
        }
      }
      out.push_back(std::move(data));
    }
    return 0;
  }

 private:
  // The host's own IFC support service (kept alive by the host).
  static IIFCSupport* Support() {
    // Callers get a borrowed pointer, as the reference is given back here, and must not release it
    // again.
    void* out = nullptr;
    Host::Current()->Query(IID_IIFCSupport, &out);
    auto* ifc = static_cast<IIFCSupport*>(out);
    if (ifc) ifc->Release();
    return ifc;
  }
  // Ignores case and takes the first match. The result points into schema, so it holds only while
  // that vector is unchanged.
  static const IfcEntityDefinition* Named(const std::vector<IfcEntityDefinition>& schema, const TXString& name) {
    for (const IfcEntityDefinition& e : schema)
      if (e.name.EqualNoCase(name)) return &e;
    return nullptr;
  }
};

void InstallIfcSchema(Host& host) {
  static IfcSchemaNames names;
  host.AddService(IID_IIFCSupportHidden, &names);
}

HostPart partIfcSchema("IFC schema names", &InstallIfcSchema);

}  // namespace
}  // namespace ydhost
