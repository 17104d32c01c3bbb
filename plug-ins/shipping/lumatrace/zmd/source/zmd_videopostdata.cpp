// The node data of two render effects: global illumination (GIData, with
// its presets and the conversion of older settings) and the effect 1023342
// (VPXMBData, with its quality levels).
#include <algorithm>
#include <cmath>

#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/ParamPath.h"
#include "tessera/RenderData.h"
#include "zmd_defaults.h"

namespace Tessera {
namespace {

using Put = DefaultValue;

// Keeps the settings of two render effects as numbered container entries, filled from tables of
// id, kind and value. For GIData, ApplyPreset lays down a base table, a preset's rows and then the
// values derived from them. Its SetParameter marks edited groups as custom, and ReadData converts
// older files step by step before deriving again. VPXMBData ties one level choice to four linked
// values in a similar way.
void Store(BaseContainer* c, const Put* rows, size_t n) { StoreDefaults(c, rows, n); }
// Takes the row count from the array type, so a table can grow without a separate number to
// update.
template <size_t N>
void Store(BaseContainer* c, const Put (&rows)[N]) {
  StoreDefaults(c, rows, N);
}

// Written before ApplyPreset runs. Preset 6201 has no rows in kGiPresets, so a new node gets the
// base table alone plus its derived values. Entry 8192 = 4120 is the mark ReadData looks for.
const Put kGiInit[] = {{1180, 'i', 6201}, {3816, 'b', 0}, {3802, 'b', 0}, {3803, 'b', 0}, {3804, 'b', 1},
                       {3817, 'b', 1},    {3902, 'b', 0}, {3903, 'b', 0}, {3904, 'b', 1}, {4102, 'b', 0},
                       {4103, 'b', 1},    {4104, 'b', 1}, {3809, 'b', 0}, {8192, 'i', 4120}};

// The common start for presets: storing all of it first clears what an earlier preset left in
// these ids, so a preset only has to list what differs.
const Put kGiBase[] = {
    {1100, 'i', 6018}, {1101, 'i', 6021}, {1102, 'i', 32},   {1104, 'i', 6031}, {1105, 'f', 0.75}, {1107, 'b', 0},
    {1108, 'f', 4.0},  {1200, 'i', 2},    {1202, 'i', 6043}, {1203, 'f', 1.0},  {1205, 'i', 6047}, {1206, 'f', 1.0},
    {1300, 'i', 6051}, {1301, 'f', 1.0},  {1310, 'f', 1.0},  {1311, 'f', 1.0},  {1400, 'i', 6130}, {1401, 'b', 0},
    {1402, 'b', 0},    {1406, 'b', 1},    {1405, 'f', 0.8},  {1404, 'b', 1},    {1403, 'b', 0},    {4000, 'i', 64},
    {2000, 'i', 64},   {2010, 'i', 6063}, {2020, 'f', 0.75}, {2030, 'b', 1},    {2200, 'i', 6113}, {2201, 'i', 8},
    {2300, 'b', 1},    {2310, 'b', 0},    {2320, 'b', 0},    {2330, 'i', 64},   {2400, 'b', 1},    {2410, 'b', 0},
    {2420, 'b', 0},    {2430, 'i', 64},   {2600, 'b', 0},    {2610, 'i', 6150}, {2620, 'f', 1.0},  {2630, 'i', 1},
    {2650, 'b', 0},    {2651, 'i', 64},   {2660, 'b', 0},    {2661, 'i', 64},   {2710, 'i', 6160}, {2720, 'i', 5000},
    {2722, 'i', 16},   {2723, 'b', 1},    {2775, 'b', 0},    {2724, 'b', 0},    {2726, 'i', 6180}, {2721, 'f', 0.01},
    {2727, 'f', 1.0},  {2730, 'b', 0},    {2731, 'i', 8},    {2740, 'i', 6170}, {2741, 'i', 8},    {2742, 'f', 2.0},
    {2750, 'b', 0},    {2751, 'f', 1.0},  {2752, 'i', 1},    {5300, 'i', 6072}, {5301, 'i', -3},   {5302, 'i', 0},
    {5303, 'f', 0.4},  {5304, 'f', 0.5},  {5258, 'f', 0.5},  {5305, 'f', 0.5},  {5308, 'b', 1},    {5250, 'f', 0.45},
    {5257, 'f', 0.5},  {5256, 'b', 0},    {5251, 'f', 1.0},  {5252, 'f', 1.0},  {5253, 'b', 0},    {5254, 'b', 0},
    {5255, 'i', 0},    {3000, 'i', 6063}, {3001, 'f', 0.75}, {3002, 'i', 64},   {3200, 'i', 6072}, {3204, 'i', -3},
    {3205, 'i', 0},    {3220, 'f', 0.4},  {3221, 'f', 0.125}, {3222, 'f', 0.6}, {3206, 'b', 1},    {3300, 'i', 6081},
    {3301, 'i', 0},    {3302, 'f', 1.0},  {3304, 'f', 0.9},  {3303, 'f', 0.0},  {3400, 'i', 6120}, {3401, 'i', 6103},
    {3402, 'i', 32},   {3403, 'f', 2.4},  {3404, 'b', 0},    {3500, 'i', 6113}, {3501, 'i', 8},    {3502, 'b', 0},
    {3600, 'b', 0},    {3610, 'b', 0},    {3700, 'b', 0},    {3703, 'b', 0},    {3705, 'b', 1},    {3701, 'f', 0.1},
    {3702, 'f', 1.0},  {3704, 'i', 6090}};

// Q(n, x): 2720 = n, 2721 = x, 2730 = true.
#define TESSERA_Q(n, x) {2720, 'i', n}, {2721, 'f', x}, {2730, 'b', 1}
struct Preset {
  int32_t id;
  // Unused rows are zero-filled and must not be stored; n tells how many are real.
  Put rows[12];
  int32_t n;
};
// The last number must match the rows, with TESSERA_Q counting as three: preset 6211 has five
// plain rows plus three, so 8. Too small a number silently drops the final rows.
const Preset kGiPresets[] = {
    {6210, {{1202, 'i', 6043}, {1205, 'i', 6045}, {2010, 'i', 6062}, {5300, 'i', 6071}, {5305, 'f', 1.0},
            {2620, 'f', 0.5}, {2650, 'b', 1}, {2651, 'i', 32}, {2660, 'b', 1}, {2661, 'i', 32}}, 10},
    {6211, {{1202, 'i', 6043}, {1205, 'i', 6046}, {2010, 'i', 6062}, {5300, 'i', 6071}, {5305, 'f', 1.0},
            TESSERA_Q(2000, 0.02)}, 8},
    {6212, {{1202, 'i', 6043}, {1205, 'i', 6046}, {2010, 'i', 6062}, {2310, 'b', 1}, {2320, 'b', 1},
            {2330, 'i', 32}, {5300, 'i', 6071}, {5305, 'f', 1.0}, TESSERA_Q(2000, 0.02)}, 11},
    {6213, {{1202, 'i', 6043}, {1205, 'i', 6044}, {2010, 'i', 6063}}, 3},
    {6214, {{1202, 'i', 6043}, {1205, 'i', 6046}, {2010, 'i', 6063}, TESSERA_Q(10000, 0.01)}, 6},
    {6215, {{1202, 'i', 6043}, {1205, 'i', 6046}, {2010, 'i', 6063}, {2310, 'b', 1}, {2320, 'b', 1},
            {2330, 'i', 128}, TESSERA_Q(10000, 0.01)}, 9},
    {6220, {{1202, 'i', 6043}, {1205, 'i', 6045}, {2010, 'i', 6060}, {2000, 'i', 32}, {5300, 'i', 6071},
            {2660, 'b', 1}, {2661, 'i', 16}}, 7},
    {6221, {{1202, 'i', 6043}, {1205, 'i', 6040}, {2010, 'i', 6060}, {2000, 'i', 128}}, 4},
    {6222, {{1202, 'i', 6043}, {1205, 'i', 6040}, {2010, 'i', 6060}, {2000, 'i', 128}, {2410, 'b', 1}}, 5},
    {6230, {{1202, 'i', 6043}, {1205, 'i', 6046}, {2010, 'i', 6060}, {2000, 'i', 32}, {5300, 'i', 6078},
            {2720, 'i', 1000}, {2722, 'i', 8}, {2721, 'f', 0.05}}, 8},
    {6231, {{1202, 'i', 6043}, {1205, 'i', 6044}, {2010, 'i', 6060}, {2000, 'i', 128}}, 4},
    {6240, {{1202, 'i', 6040}, {1205, 'i', 6040}, {2010, 'i', 6060}, {2000, 'i', 8}}, 4},
    {6241, {{1202, 'i', 6040}, {1205, 'i', 6046}, {2010, 'i', 6060}, {2000, 'i', 8}, TESSERA_Q(2000, 0.025)}, 7},
};
#undef TESSERA_Q

// A table keyed by the int at `key`: each row stores its values under `ids`.
struct KeyRow {
  int32_t key;
  // Held as double whatever the column's kind; shorter tables leave the rest at zero, and the
  // columns argument keeps those from being stored.
  double v[6];
};
// ids and kinds must both have at least `columns` entries. Only the first matching row is applied.
// A key without a row changes nothing, which is how the custom keys 6070 and 6080 preserve values
// set by hand.
void ApplyKeyTable(BaseContainer* c, int32_t keyId, const int32_t* ids, const char* kinds, int32_t columns,
                   const KeyRow* rows, int32_t count) {
  const int32_t key = c->GetInt32(keyId);
  for (int32_t r = 0; r < count; ++r) {
    if (rows[r].key != key) continue;
    for (int32_t k = 0; k < columns; ++k) {
      const Put p{ids[k], kinds[k], rows[r].v[k]};
      Store(c, &p, 1);
    }
    return;
  }
}

// Kept apart because ApplyPreset needs this table without the other two. It does not write 5305,
// so the 1.0 some presets put there survives.
void Apply5300Table(BaseContainer* c) {
  static const int32_t k5300Ids[] = {5301, 5302, 5303, 5304, 5258};
  static const KeyRow k5300[] = {{6071, {-3, -1, 0.3, 0.8, 0.5}},
                                 {6072, {-3, 0, 0.4, 0.5, 0.5}},
                                 {6073, {-4, 1, 0.5, 0.25, 0.25}},
                                 {6078, {-3, -1, 0.2, 1.0, 0.75}}};
  ApplyKeyTable(c, 5300, k5300Ids, "iifff", 5, k5300, 4);
}

// Refreshes the values behind the keys 3200, 5300 and 3300. For example, 3200 = 6078 stores -2,
// -1, 0.8, 0.4, 0.5 and false in 3204, 3205, 3220, 3221, 3222 and 3206.
void ApplyTables(BaseContainer* c) {
  static const int32_t k3200Ids[] = {3204, 3205, 3220, 3221, 3222, 3206};
  static const KeyRow k3200[] = {{6071, {-3, -1, 0.6, 0.25, 0.5, 0}},
                                 {6078, {-2, -1, 0.8, 0.4, 0.5, 0}},
                                 {6072, {-3, 0, 0.4, 0.125, 0.6, 1}},
                                 {6073, {-4, 0, 0.4, 0.075, 0.7, 1}},
                                 {6074, {-4, 0, 0.3, 0.05, 0.7, 1}}};
  static const int32_t k3300Ids[] = {3301, 3302, 3303};
  static const KeyRow k3300[] = {{6081, {0, 1.0, 0.0}},
                                 {6082, {1, 0.5, 0.25}},
                                 {6083, {2, 0.25, 0.5}},
                                 {6084, {3, 0.15, 0.75}},
                                 {6085, {4, 0.0, 1.0}}};
  ApplyKeyTable(c, 3200, k3200Ids, "iifffb", 6, k3200, 5);
  Apply5300Table(c);
  ApplyKeyTable(c, 3300, k3300Ids, "iff", 3, k3300, 5);
}

// Other choices leave 2020 alone; among them is 6061, which SetParameter selects when 2020 is
// edited directly.
void Apply2010Rule(BaseContainer* c) {
  switch (c->GetInt32(2010)) {
    case 6062: c->SetFloat(2020, 0.5); break;
    case 6063: c->SetFloat(2020, 0.75); break;
    case 6064: c->SetFloat(2020, 0.9); break;
    default: break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Global illumination

BaseContainer* GIData::Container() const { return GetNode() ? GetNode()->GetDataContainer() : nullptr; }

// 6200 is the custom state, where the stored values must stay. Otherwise the order matters: base,
// preset rows, then the rules that read those rows. Preset 6210 sets 2010 to 6062, so 2020 goes
// from the base's 0.75 to 0.5; run any earlier, the rule would have worked from the base's choice.
void GIData::ApplyPreset(BaseContainer* c) {
  const int32_t preset = c->GetInt32(1180);
  if (preset == 6200) return;
  Store(c, kGiBase);
  for (const Preset& p : kGiPresets)
    if (p.id == preset) Store(c, p.rows, size_t(p.n));
  Apply2010Rule(c);
  // The 5300 table follows the preset's choice of method.
  Apply5300Table(c);
}

// kGiInit has to go in first, since it supplies the preset id that ApplyPreset reads.
bool GIData::Init(BaseList2D* node) {
  if (node) SetNode(node);
  BaseContainer* c = Container();
  if (!c) return false;
  Store(c, kGiInit);
  ApplyPreset(c);
  return true;
}

// Reports 1200 as 2 while 1205 is 6045 or 6046, without touching the stored value. For anything
// else it returns false and leaves out unset.
bool GIData::GetParameter(const ParamPath& id, GeData* out) {
  BaseContainer* c = Container();
  if (!c || id.GetLevel(0).id != 1200) return false;
  const int32_t method = c->GetInt32(1205);
  if (method != 6045 && method != 6046) return false;
  out->SetInt(2);
  return true;
}

// Returns true when the write is finished here. For ordinary ids it only adjusts related entries
// and returns false; the new value itself is not stored in this method.
bool GIData::SetParameter(const ParamPath& path, const GeData& value) {
  BaseContainer* c = Container();
  if (!c) return false;
  const int32_t id = path.GetLevel(0).id;
  if (id == 1180) {
    // Stored first because ApplyPreset reads the preset from the container.
    c->SetInt32(1180, value.GetIntValue());
    ApplyPreset(c);
    return true;
  }
  // Writes to these ids are accepted and dropped, and they do not turn the preset to custom.
  if (id == 3806 || id == 3901 || id == 4101) return true;
  // Keeps a (low, high) pair of ints ordered when one of them is written.
  auto ordered = [&](int32_t low, int32_t high) {
    const int32_t v = value.GetIntValue();
    // The container still holds the old values, so the incoming one is compared with its partner.
    // With 3204 = -3 and 3205 = 0, writing 2 to 3204 raises 3205 to 2.
    if (id == low && v > c->GetInt32(high)) c->SetInt32(high, v);
    if (id == high && v < c->GetInt32(low)) c->SetInt32(low, v);
  };
  if (id == 2020) {
    if (c->GetInt32(2010) != 6061) c->SetInt32(2010, 6061);
  } else if ((id >= 3204 && id <= 3206) || (id >= 3220 && id <= 3222)) {
    // 6070 has no row in the 3200 table, so a later ApplyTables will not overwrite the edited
    // value. The two groups below use 6080 and 6070 for the same purpose.
    c->SetInt32(3200, 6070);
    ordered(3204, 3205);
  } else if (id >= 3301 && id <= 3304) {
    c->SetInt32(3300, 6080);
  } else if (id == 3402 || id == 3403) {
    c->SetInt32(3401, 6100);
  } else if (id >= 5301 && id <= 5304) {
    c->SetInt32(5300, 6070);
    ordered(5301, 5302);
  }
  // Any write that gets this far makes the settings differ from a named preset, so ApplyPreset
  // must leave them alone from now on.
  c->SetInt32(1180, 6200);
  return false;
}

// The version steps run from oldest to newest and build on each other, so an old file passes
// through all of them and later steps may replace what earlier ones wrote. With method 6016 and
// version 13000, 1205 becomes 6047 first and 6040 in the last step.
bool GIData::ReadData(HyperFile* hf, int32_t, int32_t) {
  BaseContainer* c = Container();
  if (!c) return false;
  // Without the expected mark the entries are not converted but discarded, and the defaults take
  // their place.
  if (c->GetInt32(8192) != 4120) {
    c->FlushAll();
    Init(GetNode());
  }
  const int32_t version = hf->GetFileVersion();
  // Read once; the steps below write 1202 and 1205 but not 1100, so each of them tests the same
  // method.
  const int32_t method = c->GetInt32(1100);
  if (version < 13315) {
    if (method == 6017) {
      c->SetInt32(1202, 6040);
      c->SetInt32(1205, 6047);
      c->SetInt32(2000, c->GetInt32(4000));
      c->SetBool(2030, false);
      c->SetBool(2300, false);
      c->SetBool(2400, true);
      c->SetInt32(2430, c->GetInt32(4000));
    } else if (method == 6016) {
      c->SetInt32(1202, 6040);
      c->SetInt32(1205, 6047);
      c->SetInt32(2010, 6060);
    } else {
      // Other methods carry the values of 3002, 3000 and 3001 over to 2000, 2010 and 2020.
      c->SetInt32(2000, c->GetInt32(3002));
      c->SetInt32(2010, c->GetInt32(3000));
      c->SetFloat(2020, c->GetFloat(3001));
    }
  }
  if (version < 14618) {
    if (method == 6011) {
      c->SetInt32(1202, 6043);
      c->SetInt32(1205, 6044);
    } else if (method == 6015) {
      c->SetInt32(1202, 6043);
      c->SetInt32(1205, 6040);
    } else if (method == 6012 || method == 6013) {
      c->SetInt32(1202, 6043);
      c->SetInt32(1205, 6040);
      c->SetBool(3817, true);
      c->SetBool(3904, true);
      c->SetBool(4104, true);
    }
    const int32_t s = c->GetInt32(3200);
    // The 3200 table has no rows for 6075 to 6077; as 6072 the choice gets its values from
    // ApplyTables at the end.
    if (s == 6075 || s == 6076 || s == 6077) c->SetInt32(3200, 6072);
  }
  if (version < 14921) {
    if (method == 6010 || method == 6011) {
      c->SetInt32(1202, 6041);
      c->SetInt32(1205, 6044);
    } else if (method >= 6012 && method <= 6015) {
      c->SetInt32(1202, 6041);
      c->SetInt32(1205, 6040);
    } else if (method == 6016) {
      c->SetInt32(1202, 6040);
      c->SetInt32(1205, 6040);
    } else if (method == 6018) {
      c->SetInt32(1202, 6043);
      c->SetInt32(1205, 6040);
    }
    if (method == 6010 && c->GetInt32(1202) == 6040) c->SetInt32(1205, 6047);
    // These two checks come after the method mapping so that they win over it, and 1200 = 1 wins
    // over 2600.
    if (c->GetBool(2600)) c->SetInt32(1205, 6045);
    if (c->GetInt32(1200) == 1) {
      c->SetInt32(1205, 6047);
      c->SetInt32(1200, 2);
    }
  }
  const int32_t secondary = c->GetInt32(1205);
  // Applies to files of every version: 6041 and 6043 are not kept as values of 1205.
  if (secondary == 6041 || secondary == 6043) c->SetInt32(1205, 6044);
  // Must follow the conversions, which may have changed the key in 3200. Groups with a custom key
  // keep the values read from the file.
  ApplyTables(c);
  return false;
}

// ---------------------------------------------------------------------------
// The effect 1023342

namespace {

// Takes a, the base-2 logarithm of 1/x rounded up, and stores a - 1, a - 3 and a. For x = 0.05, n
// is 20 and a is 5, giving 4, 2 and 5, the same as the middle row of kLevels. The lower bound on x
// limits n to 1000, and the clamp stops small a from going negative: x = 1 gives 0, 0, 0.
void DeriveLevels(BaseContainer* c, double x) {
  const int32_t n = static_cast<int32_t>(1 / std::max(0.001, x));
  const int32_t a = static_cast<int32_t>(std::ceil(std::log(double(n)) / std::log(2.0)));
  c->SetFloat(3126, std::clamp(a - 1, 0, 16));
  c->SetFloat(3124, std::clamp(a - 3, 0, 16));
  c->SetFloat(3125, std::clamp(a, 0, 16));
}

// Level 0 in 3180 goes with 2, 0, 3 and 0.2 in 3126, 3124, 3125 and 3123, the first row of
// kLevels; change them together.
const Put kMbInit[] = {{1401, 'i', 4},   {1402, 'i', 1},   {1403, 'i', 1},    {3100, 'i', 1},   {3180, 'i', 0},
                       {3190, 'i', 0},   {3191, 'i', 256}, {3192, 'f', 10.0}, {3193, 'i', 16},  {3194, 'i', 0},
                       {3126, 'f', 2.0}, {3124, 'f', 0.0}, {3125, 'f', 3.0},  {3123, 'f', 0.2}, {3128, 'b', 0},
                       {3170, 'f', 8.0}, {3171, 'f', 2.0}, {3172, 'f', 2.0},  {3173, 'f', 2.0}, {3177, 'f', 4.0},
                       {3176, 'b', 0},   {3174, 'f', 4.0}, {3175, 'i', 1},    {4000, 'i', 1},   {4001, 'i', 1},
                       {4003, 'i', 5},   {4004, 'i', 1},   {4002, 'i', 0},    {9002, 'b', 0},   {9003, 'b', 0},
                       {9000, 'b', 0},   {9001, 'f', 0.0}, {9004, 'i', 0},    {9015, 'f', 10000.0}};

}  // namespace

bool VPXMBData::Init(BaseList2D* node) {
  if (node) SetNode(node);
  BaseContainer* c = GetNode() ? GetNode()->GetDataContainer() : nullptr;
  if (!c) return false;
  Store(c, kMbInit);
  return true;
}

// Only updates the entries linked to the one being written and returns false in every case; the
// written value itself is not stored here.
bool VPXMBData::SetParameter(const ParamPath& path, const GeData& value) {
  BaseContainer* c = GetNode() ? GetNode()->GetDataContainer() : nullptr;
  if (!c) return false;
  const int32_t id = path.GetLevel(0).id;
  if (id == 3180) {
    // The columns follow the order of ids below: 3126, 3124, 3125, 3123.
    static const double kLevels[3][4] = {{2, 0, 3, 0.2}, {4, 2, 5, 0.05}, {6, 4, 7, 0.01}};
    const int32_t mode = value.GetIntValue();
    if (mode >= 0 && mode <= 2) {
      const int32_t ids[4] = {3126, 3124, 3125, 3123};
      for (int k = 0; k < 4; ++k) c->SetFloat(ids[k], kLevels[mode][k]);
    } else if (mode == 3) {
      // Mode 3 derives the levels from the 3123 already stored. Mode 4, which direct edits select,
      // has no branch and so keeps the values as they are.
      DeriveLevels(c, c->GetFloat(3123));
    }
  } else if (id == 3123) {
    if (c->GetInt32(3180) == 3)
      DeriveLevels(c, value.GetFloat());
    else
      c->SetInt32(3180, 4);
  } else if (id == 3124 || id == 3125 || id == 3126) {
    c->SetInt32(3180, 4);
    const double v = value.GetFloat();
    // Keeps 3124 at or below 3125 by moving the partner: with 0 and 3 stored, writing 5 to 3124
    // lifts 3125 to 5.
    if (id == 3124 && v > c->GetFloat(3125)) c->SetFloat(3125, v);
    if (id == 3125 && v < c->GetFloat(3124)) c->SetFloat(3124, v);
  }
  return false;
}

}  // namespace Tessera
