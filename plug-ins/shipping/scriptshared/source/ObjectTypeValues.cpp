// The plug-in object values the host receives once when the extension is
// made: the universal names of the host's own object types and the value
// each one carries. What the values mean is the host's.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Scriptshared.h"

namespace YSSharedLibrary {

// Pairs 64 object type names with numbers and passes them to the host one request at a time, in
// table order. The entry's create action starts the send through SendObjectTypeValues, so the
// table is constant data with a single reader here. The declared size is fixed: an extra row does
// not compile, while a missing one would leave a null name that the loop still sends.
const ObjectTypeValue kObjectTypeValues[kObjectTypeValueCount] = {
    {"Base Cabinet", 170},        {"Wall Cabinet", 170},         {"Tall Cabinet", 170},
    {"Corner Cabinet", 170},      {"Counter Top", 170},          {"Door", 186},
    {"Window", 186},              {"Window Wall", 191},          {"Skylight", 186},
    {"Garage Door", 170},         {"Drawing Label", 176},        {"Title Block", 176},
    {"Sheet Border", 176},        {"North Arrow", 170},          {"Scale Bar", 170},
    {"Section Marker", 170},      {"Elevation Marker", 170},     {"Detail Callout", 170},
    {"Revision Cloud", 170},      {"Grid Bubble", 170},          {"Bolt", 170},
    {"Nut", 170},                 {"Washer", 170},               {"Spur Gear", 170},
    {"Bearing", 170},             {"Spring", 170},               {"Steel Shape", 202},
    {"Pipe Fitting", 170},        {"Valve Body", 170},           {"Lighting Device", 131242},
    {"Light Position", 131242},   {"Focus Point", 131271},       {"Lighting Pipe", 131274},
    {"Ladder Truss", 131274},     {"Box Truss", 131274},         {"Truss Base", 131274},
    {"Hoist", 131271},            {"Speaker", 170},              {"Video Screen", 170},
    {"Plant", 202},               {"Tree", 202},                 {"Hedge", 170},
    {"Landscape Area", 170},      {"Site Model", 1000},          {"Grade", 170},
    {"Pad", 170},                 {"Road", 170},                 {"Parking Space", 170},
    {"Property Line", 170},       {"Survey Point", 170},         {"Irrigation Head", 170},
    {"Stair", 191},               {"Railing", 170},              {"Ramp", 170},
    {"Column", 170},              {"Beam", 170},                 {"Slab Edge", 170},
    {"Space", 191},               {"Wall Closure", 170},         {"Ceiling Grid", 170},
    {"Fixture Label", 176},       {"Data Tag", 176},             {"Repetitive Unit", 170},
    {"Script Node", 1000},
};

void SendObjectTypeValues() {
  // The host gets only the address of this record, so the order and types of its fields are part
  // of the request: name first, then the 32-bit value.
  struct Record {
    TXString name;
    int32_t value;
  };
  for (const ObjectTypeValue& row : kObjectTypeValues) {
    Record record{TXString(row.name), row.value};
    // The record lives for one pass of the loop, so its address holds only during this call. The
    // first pass sends "Base Cabinet" with 170, the last "Script Node" with 1000.
    JD_HostRequest(gHostCallBack, 3663, &record, nullptr);
  }
}

}  // namespace YSSharedLibrary
