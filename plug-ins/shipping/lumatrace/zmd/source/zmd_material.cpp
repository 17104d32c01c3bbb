// The standard material: its channel switches and container defaults, the
// three generations of its chunk, and its reflection layers.
#include <cmath>
#include <type_traits>

#include "tessera/BaseContainer.h"
#include "tessera/FilePath.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Material.h"
#include "tessera/ParamPath.h"
#include "tessera/Reflections.h"

namespace Tessera {
namespace {

// Builds the standard material, answers its parameters and carries it through files of several
// ages. A parameter id takes one of three ways: enable ids go to the channel switches, layer ids
// to the reflection layers as well as the container, and the rest to the container alone. Reading
// picks a path by file version, then brings old values up to today's meaning and makes sure a
// layer value exists. Writing changes the container for a moment and puts it back afterwards. The
// layer object may be missing after a failed allocation, so its uses are guarded.
constexpr int32_t kChunkStandard = 5703;

// Enable-flag parameter ids and the channel each switches (2010 reads
// channel 8 and writes channel 9).
struct EnableId {
  int32_t id;
  int32_t channel;
};
const EnableId kEnableIds[] = {{2000, 0},  {2001, 12}, {2002, 1},  {2003, 2},  {2004, 3},
                               {2005, 4},  {2006, 5},  {2007, 6},  {2008, 7},  {2009, 8},
                               {2010, 8},  {2011, 10}, {2012, 11}, {2013, 13}};

// Gives -1 for an id that is no switch, which GetParameter and SetParameter take as "treat it as
// an ordinary parameter". For example, 2001 gives channel 12, so the channel cannot be computed
// from the id.
int32_t EnableChannelOf(int32_t id) {
  for (const EnableId& e : kEnableIds)
    if (e.id == id) return e.channel;
  return -1;
}

enum Kind { kBool, kInt, kFloat, kVec, kStr, kLink };
// The kind decides which fields count: kVec uses a, b and c, kStr uses text, kLink uses none, and
// the others use a alone. Integers are held as doubles and cast when stored.
struct Default {
  int32_t id;
  Kind kind;
  double a, b, c;
  const char* text;
};

// The constructor stores these in table order, so if an id were listed twice the later row would
// win. A row's kind also fixes the type under which the container first holds the value.
const Default kDefaults[] = {
    {8000, kLink, 0, 0, 0, nullptr}, {8002, kLink, 0, 0, 0, nullptr}, {8003, kLink, 0, 0, 0, nullptr},
    {8004, kLink, 0, 0, 0, nullptr}, {8005, kLink, 0, 0, 0, nullptr}, {8006, kLink, 0, 0, 0, nullptr},
    {8007, kLink, 0, 0, 0, nullptr}, {8008, kLink, 0, 0, 0, nullptr}, {8009, kLink, 0, 0, 0, nullptr},
    {8001, kLink, 0, 0, 0, nullptr}, {8012, kLink, 0, 0, 0, nullptr}, {3300, kFloat, 1, 0, 0, nullptr},
    {3302, kBool, 0, 0, 0, nullptr}, {3303, kBool, 0, 0, 0, nullptr}, {3304, kBool, 0, 0, 0, nullptr},
    {3306, kBool, 0, 0, 0, nullptr}, {3305, kInt, 0, 0, 0, nullptr},  {2100, kVec, 0.8, 0.8, 0.8, nullptr},
    {2101, kFloat, 1, 0, 0, nullptr}, {2102, kFloat, 1, 0, 0, nullptr}, {2103, kInt, 0, 0, 0, nullptr},
    {2110, kInt, 0, 0, 0, nullptr},  {1135, kFloat, 0.5, 0, 0, nullptr}, {1138, kFloat, 1, 0, 0, nullptr},
    {1136, kFloat, 0, 0, 0, nullptr}, {2200, kFloat, 1, 0, 0, nullptr}, {2201, kFloat, 1, 0, 0, nullptr},
    {2202, kInt, 0, 0, 0, nullptr},  {2300, kVec, 1, 1, 1, nullptr},  {2301, kFloat, 1, 0, 0, nullptr},
    {2302, kFloat, 1, 0, 0, nullptr}, {2303, kInt, 0, 0, 0, nullptr},  {2400, kVec, 1, 1, 1, nullptr},
    {2401, kFloat, 1, 0, 0, nullptr}, {2402, kFloat, 1, 0, 0, nullptr}, {2403, kInt, 0, 0, 0, nullptr},
    {2500, kVec, 1, 1, 1, nullptr},  {2501, kFloat, 0, 0, 0, nullptr}, {2502, kFloat, 1, 0, 0, nullptr},
    {2503, kInt, 0, 0, 0, nullptr},  {2600, kVec, 1, 1, 1, nullptr},  {2601, kFloat, 1, 0, 0, nullptr},
    {2602, kFloat, 1, 0, 0, nullptr}, {2603, kInt, 3, 0, 0, nullptr},  {2700, kVec, 1, 1, 1, nullptr},
    {2701, kFloat, 1, 0, 0, nullptr}, {2900, kVec, 1, 1, 1, nullptr},  {3100, kVec, 1, 1, 1, nullptr},
    {3101, kFloat, 1, 0, 0, nullptr}, {3102, kFloat, 1, 0, 0, nullptr}, {3103, kInt, 0, 0, 0, nullptr},
    {3200, kVec, 1, 1, 1, nullptr},  {3201, kFloat, 1, 0, 0, nullptr}, {8020, kFloat, 0, 0, 0, nullptr},
    {1122, kInt, 5, 0, 0, nullptr},  {1123, kInt, 128, 0, 0, nullptr}, {1121, kFloat, 0.5, 0, 0, nullptr},
    {8100, kInt, 0, 0, 0, nullptr},  {8021, kFloat, 0, 0, 0, nullptr}, {8101, kFloat, 0.5, 0, 0, nullptr},
    {8102, kFloat, 0, 0, 0, nullptr}, {1132, kInt, 5, 0, 0, nullptr},  {1133, kInt, 128, 0, 0, nullptr},
    {1131, kFloat, 0.5, 0, 0, nullptr}, {8022, kBool, 0, 0, 0, nullptr}, {8110, kBool, 1, 0, 0, nullptr},
    {1000, kBool, 1, 0, 0, nullptr}, {1001, kBool, 0, 0, 0, nullptr}, {1002, kBool, 0, 0, 0, nullptr},
    {1003, kBool, 1, 0, 0, nullptr}, {2404, kFloat, 1, 0, 0, nullptr}, {1004, kBool, 0, 0, 0, nullptr},
    {1005, kFloat, 1, 0, 0, nullptr}, {2405, kVec, 1, 1, 1, nullptr}, {2406, kFloat, 100, 0, 0, nullptr},
    {2407, kBool, 1, 0, 0, nullptr}, {2408, kVec, 0, 0, 0, nullptr},  {1006, kFloat, 1, 0, 0, nullptr},
    {1007, kFloat, 1, 0, 0, nullptr}, {1028, kBool, 1, 0, 0, nullptr}, {1008, kFloat, 1000, 0, 0, nullptr},
    {1009, kFloat, 0.2, 0, 0, nullptr}, {10110, kFloat, 0, 0, 0, nullptr}, {10111, kInt, 8, 0, 0, nullptr},
    {1010, kBool, 1, 0, 0, nullptr}, {1011, kVec, 0.1, 0.1, 0.1, nullptr}, {1012, kBool, 1, 0, 0, nullptr},
    {1027, kBool, 0, 0, 0, nullptr}, {1016, kFloat, 0.5, 0, 0, nullptr}, {1017, kFloat, 0.2, 0, 0, nullptr},
    {1137, kFloat, 0, 0, 0, nullptr}, {1139, kFloat, 0, 0, 0, nullptr}, {1018, kInt, 0, 0, 0, nullptr},
    {1019, kFloat, 1, 0, 0, nullptr}, {1020, kFloat, 5, 0, 0, nullptr}, {1021, kFloat, 10, 0, 0, nullptr},
    {1022, kFloat, 0, 0, 0, nullptr}, {1023, kFloat, 1, 0, 0, nullptr}, {1024, kBool, 1, 0, 0, nullptr},
    {1025, kFloat, 1, 0, 0, nullptr}, {1026, kFloat, 5, 0, 0, nullptr}, {3202, kBool, 0, 0, 0, nullptr},
    {3203, kInt, 4, 0, 0, nullptr},  {3205, kBool, 1, 0, 0, nullptr}, {3206, kBool, 1, 0, 0, nullptr},
    {3207, kBool, 0, 0, 0, nullptr}, {3208, kBool, 0, 0, 0, nullptr}, {3209, kBool, 1, 0, 0, nullptr},
    {3211, kBool, 1, 0, 0, nullptr}, {3212, kBool, 0, 0, 0, nullptr}, {3213, kBool, 0, 0, 0, nullptr},
    {3210, kInt, 1, 0, 0, nullptr},  {3220, kInt, 0, 0, 0, nullptr},  {3221, kFloat, 8, 0, 0, nullptr},
    {3222, kFloat, 8, 0, 0, nullptr}, {3223, kStr, 0, 0, 0, "0 (GPU support not available)"},
    {1014, kBool, 0, 0, 0, nullptr}, {1013, kBool, 1, 0, 0, nullptr}, {2050, kBool, 1, 0, 0, nullptr},
    {2051, kBool, 1, 0, 0, nullptr}, {2052, kBool, 1, 0, 0, nullptr}, {2053, kBool, 1, 0, 0, nullptr},
    {2055, kBool, 1, 0, 0, nullptr}, {2057, kBool, 1, 0, 0, nullptr}, {2059, kBool, 1, 0, 0, nullptr},
    {2060, kBool, 1, 0, 0, nullptr}, {2063, kBool, 1, 0, 0, nullptr}, {2058, kBool, 1, 0, 0, nullptr},
    {2064, kBool, 1, 0, 0, nullptr}, {3224, kInt, 256, 0, 0, nullptr}, {3225, kLink, 0, 0, 0, nullptr},
    {3226, kInt, 64, 0, 0, nullptr},
};

// Ids the material stores itself without asking its reflection layers.
bool IsDirectId(int32_t id) {
  switch (id) {
    case 502: case 1016: case 1017: case 1137: case 1139: case 2050: case 2051: case 2052: case 2053:
    case 2055: case 2057: case 2058: case 2060: case 2063:
      return true;
    default:
      return false;
  }
}

// Stores a value of link type without a target, so the id is present in the container before
// anything is linked to it.
void StoreEmptyLink(BaseContainer* c, int32_t id) {
  GeData v;
  v.SetLinkValue(BaseLink());
  c->SetData(id, v);
}

template <typename T>
void ReadInto(HyperFile* hf, BaseContainer* c, int32_t id, bool (HyperFile::*read)(T*)) {
  T v{};
  if ((hf->*read)(&v)) {
    if constexpr (std::is_same_v<T, bool>) c->SetBool(id, v);
    else if constexpr (std::is_same_v<T, int32_t>) c->SetInt32(id, v);
    else if constexpr (std::is_same_v<T, double>) c->SetFloat(id, v);
    else c->SetVector(id, v);
  }
}

}  // namespace

// The order matters: the layer object is made first, the container is filled from the table, and
// the default layers come last, when the material handed to them already has its defaults.
Material::Material() : BaseMaterial(MaterialIds::kTypeMaterial, 0) {
  reflections_ = HeapNew<MaterialReflections>();
  // These are the channels that ids 2000 and 2004 switch.
  enabled_[0] = enabled_[3] = 1;
  BaseContainer* c = GetDataContainer();
  for (const Default& d : kDefaults) {
    switch (d.kind) {
      case kBool: c->SetBool(d.id, d.a != 0); break;
      case kInt: c->SetInt32(d.id, static_cast<int32_t>(d.a)); break;
      case kFloat: c->SetFloat(d.id, d.a); break;
      case kVec: c->SetVector(d.id, Vector(d.a, d.b, d.c)); break;
      case kStr: c->SetString(d.id, String(d.text)); break;
      case kLink: StoreEmptyLink(c, d.id); break;
    }
  }
  if (reflections_) reflections_->InitDefaultLayers(this);
}

Material::~Material() {
  if (reflections_) HeapDelete(reflections_);
}

Material* Material::AllocMaterial() { return new Material(); }

void Material::FreeMaterial(Material*& material) { DeleteObj(material); }

// Type 0 matches any material.
bool Material::IsInstanceOf(int32_t type) const {
  return type == GetType() || type == MaterialIds::kClassMaterial || type == BaseList2D::GetType() ||
         type == MaterialIds::kChunkElement || type == 0;
}

bool Material::IsChannelEnabled(int32_t index) const {
  return index >= 0 && index < MaterialIds::kChannelCount && enabled_[index] != 0;
}

// Only the low byte is kept, so 257 switches a channel on just as 1 does, and 256 stores 0. An
// index out of range is ignored.
void Material::EnableChannel(int32_t index, int32_t value) {
  if (index >= 0 && index < MaterialIds::kChannelCount) enabled_[index] = static_cast<uint8_t>(value & 0xFF);
}

// Never returns null. The last record, 13, is reached through -1; passing 13 itself gives record
// 0, as does any other index outside 1 to 12.
BaseChannel* Material::GetChannel(int32_t index) {
  if (index >= 1 && index <= 12) return &channels_[index];
  if (index == -1) return &channels_[13];
  return &channels_[0];
}

// This and the layer methods below pass straight on to the layer object. Without one, the getters
// give null or 0 and the removals do nothing.
XReflectionLayer* Material::AddReflectionLayer() { return reflections_ ? reflections_->AddLayer() : nullptr; }

XReflectionLayer* Material::GetReflectionLayerById(int32_t id) const {
  return reflections_ ? reflections_->GetLayerById(id) : nullptr;
}

XReflectionLayer* Material::GetReflectionLayerByIndex(int32_t index) const {
  return reflections_ ? reflections_->GetLayerByIndex(index) : nullptr;
}

XReflectionLayer* Material::GetTransparencyReflectionLayer() const {
  return reflections_ ? reflections_->GetTransparencyLayer() : nullptr;
}

int32_t Material::GetReflectionLayerCount() const { return reflections_ ? reflections_->GetLayerCount() : 0; }

void Material::RemoveReflectionLayerById(int32_t id) {
  if (reflections_) reflections_->RemoveLayerById(id);
}

void Material::RemoveReflectionLayerByIndex(int32_t index) {
  if (reflections_) reflections_->RemoveLayerByIndex(index);
}

// Removes all the layers, not just surplus ones.
void Material::TrimReflectionLayers() {
  if (reflections_) reflections_->RemoveAllLayers();
}

// Only the first level of the path decides; deeper levels are left to the layer object. Both
// ranges include their ends and are 0x8000 to 0x8100 and 0x80000 to 0x8FFFF in hexadecimal.
bool Material::IsReflectionParameter(const ParamPath& id) const {
  const int32_t first = id.GetLevel(0).id;
  return (first >= 32768 && first <= 33024) || (first >= 524288 && first <= 589823);
}

bool Material::GetParameter(const ParamPath& id, GeData* out) {
  const int32_t first = id.GetLevel(0).id;
  const int32_t channel = EnableChannelOf(first);
  // Switches are answered from enabled_ and never reach the container, so a container value under
  // such an id would not be seen here.
  if (channel >= 0) {
    out->SetInt(enabled_[channel] ? 1 : 0);
    return true;
  }
  // A layer's parameters answer what its block holds, except those the
  // layer answers itself (its preview, made on demand, and its mirror flag).
  const bool ok = BaseMaterial::GetParameter(id, out);
  // The layer call stands first so that it runs even if the base lookup failed and can still fill
  // out. The result is true only if both succeeded.
  if (!IsDirectId(first) && IsReflectionParameter(id) && reflections_) return reflections_->GetLayerParameter(id, out) && ok;
  return ok;
}

bool Material::SetParameter(const ParamPath& id, const GeData& value) {
  const int32_t first = id.GetLevel(0).id;
  const int32_t channel = EnableChannelOf(first);
  if (channel >= 0) {
    if (first == 2010)
      enabled_[9] = 1;
    else
      enabled_[channel] = value.GetIntValue() != 0 ? 1 : 0;
    return true;
  }
  // A layer parameter is stored twice, in its layer and in the container below, because
  // GetParameter asks both. The result comes from the container alone.
  if (!IsDirectId(first) && IsReflectionParameter(id) && reflections_) reflections_->SetLayerParameter(id, value);
  return BaseMaterial::SetParameter(id, value);
}

// Only the switches are copied here, and the base class is left to do the rest. A destination that
// is not a Material is refused before anything changes.
bool Material::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<Material*>(dest);
  if (!d) return false;
  for (int32_t i = 0; i < MaterialIds::kChannelCount; ++i) d->enabled_[i] = enabled_[i];
  return BaseMaterial::CopyTo(dest, flags, trans);
}

bool Material::Write(HyperFile* hf) {
  BaseContainer* c = GetDataContainer();
  // The stream's mode value: the release the file is written for.
  const bool older = hf->GetTargetRelease() == 1 || hf->GetTargetRelease() == 2;
  // Older readers get no layer value; the layers stay with the material:
  // taken out for good, every save for an older release would lose them.
  GeData keptLayers;
  // Two ways to prepare the container: an older target has the layer value taken out, any other
  // has the layers exported into the channel values. Each has its counterpart after the writing,
  // and the two must stay paired.
  if (older) {
    keptLayers = c->GetData(MaterialIds::kReflectionLayers);
    c->RemoveData(MaterialIds::kReflectionLayers);
  } else if (reflections_) {
    reflections_->ExportLayersToChannels(c, false);
  }
  // Errors are gathered in ok and not returned at once, because the container has to be restored
  // below even when writing fails.
  bool ok = BaseMaterial::Write(hf) && hf->WriteChunkStart(kChunkStandard, 0);
  // Each switch is followed directly by the record of its channel. ReadChannelChunk relies on this
  // alternation.
  for (int32_t i = 0; ok && i < MaterialIds::kChannelCount; ++i)
    ok = hf->WriteBool(enabled_[i] != 0) && channels_[i].Write(hf);
  ok = ok && hf->WriteChunkEnd();
  if (older) {
    // Put back only if there was a value, so that a material without layers does not gain an empty
    // entry.
    if (keptLayers.GetType() != kDataEmpty) c->SetData(MaterialIds::kReflectionLayers, keptLayers);
  } else if (reflections_) {
    reflections_->RestoreChannelStates();
  }
  return ok;
}

bool Material::Read(HyperFile* hf, int32_t id, int32_t level) {
  // The base class gets the first try at a chunk, and only what it refuses is tested against the
  // material's own id. A false result tells the caller that the chunk is unknown here.
  if (BaseMaterial::Read(hf, id, level)) {
    // Only an empty name is replaced, so a name that came with the chunk stays.
    if (id == MaterialIds::kChunkElement && GetName().GetLength() == 0) SetName(String("Mat"));
    return true;
  }
  if (id != kChunkStandard) return false;
  if (hf->IsVersionBefore7500()) return ReadLegacyRecord(hf, level);
  return ReadChannelChunk(hf, level);
}

bool Material::ReadChannelChunk(HyperFile* hf, int32_t) {
  const int32_t version = hf->GetFileVersion();
  // Files before 9400 hold 13 pairs of switch and record. Reading a 14th from them would run past
  // the pairs, so the last channel keeps the state it had.
  const int32_t channels = version < 9400 ? 13 : MaterialIds::kChannelCount;
  for (int32_t i = 0; i < channels; ++i) {
    bool on = false;
    if (hf->ReadBool(&on)) enabled_[i] = on ? 1 : 0;
    channels_[i].ReadNodeChunks(hf, true);
  }
  hf->SkipChunk();
  // Our writer stamps its files 13000, yet the fixes below reach up to 16027:
  // a material that brings its layer value with it was written by a reader
  // of layers, so the fixes for the files before layers are not for it.
  // Applied, they would reset its settings and rebuild its layers from the
  // channels on every load of a file saved here.
  const iXRLayersDataType* layers = reflections_ ? reflections_->GetData() : nullptr;
  // The pointer is fetched before this call and not refreshed, so a value created here is not
  // mistaken for one that came with the file.
  if (reflections_ && !layers) reflections_->EnsureLayerValue();
  // With loaded layers, 13000 is raised to 16027 and all the version tests turn out false. Without
  // them 13000 stays, and the fixes for 14001, 15809, 16000 and 16027 run. Versions above 16027
  // pass unchanged.
  ApplyVersionFixes(layers && layers->loaded ? (version > 16027 ? version : 16027) : version);
  return true;
}

// The tests are independent and run from old to new, so an old file passes through every fix dated
// after it. The ones before the layer conversion must stay ahead of it, since the conversion is
// handed this same container.
void Material::ApplyVersionFixes(int32_t version) {
  BaseContainer* c = GetDataContainer();
  // Older files hold a percentage, today's value is a fraction: 20 becomes 0.2. Running this twice
  // on the same value would shrink it again.
  if (version < 7802) c->SetFloat(1009, c->GetFloat(1009) * 0.01);
  if (version < 8080) c->SetBool(1028, false);
  if (version < 8620) c->SetInt32(3210, 0);
  if (version < 8650) {
    // Turns a plain number into its base 2 exponent, limited to 1 to 12. The divisor is rounded to
    // float, which puts it slightly above the true ln 2, so an exact power lands just below its
    // exponent and is cut down: 16 gives 3, while 20 gives 4. An exact log2 would change what old
    // files load as. Zero and negative numbers give 1.
    const double ln2 = static_cast<double>(static_cast<float>(std::log(2.0)));
    const int32_t raw = c->GetInt32(3203);
    int32_t v = raw > 0 ? static_cast<int32_t>(std::trunc(std::log(static_cast<double>(raw)) / ln2)) : 1;
    if (v < 1) v = 1;
    if (v > 12) v = 12;
    c->SetInt32(3203, v);
  }
  // An integer already there is kept; a value of another type is removed first and then replaced
  // by false.
  if (version < 10881 && c->GetData(1117).GetType() != kDataInt) {
    c->RemoveData(1117);
    c->SetBool(1117, false);
  }
  if (version < 11002) c->SetBool(1107, true);
  if (version < 14001) {
    const int32_t v = c->GetInt32(1118);
    if (v == 2 || v == 3) c->SetBool(1180, true);
  }
  if (reflections_) {
    if (version < 16000) reflections_->ConvertChannelsToLayers(c, false, version);
  }
  if (version < 16027) c->SetInt32(33010, 0);
  if (version < 15809 && c->GetInt32(1134) == 2) c->SetInt32(2110, 1);
  // Runs for every version, even when the tests above skipped everything, and always with the
  // fixed version 16000.
  if (reflections_) reflections_->ConvertChannelsToLayers(c, true, 16000);
}

// The record is a plain run of values without ids, so the order of the reads is the format, and
// even a value that is not needed has to be read to reach the next one. Each higher level adds
// fields at the end. ApplyVersionFixes is not run on this path, so the corrections it would make
// for 1009, 1028 and 3210 are made here.
bool Material::ReadLegacyRecord(HyperFile* hf, int32_t level) {
  BaseContainer* c = GetDataContainer();
  // Level 0 records hold 12 switches and later ones 13. These stand together at the front, not
  // paired with channel records as in newer files.
  const int32_t flags = level > 0 ? 13 : 12;
  for (int32_t i = 0; i < flags; ++i) {
    bool on = false;
    if (hf->ReadBool(&on)) enabled_[i] = on ? 1 : 0;
  }
  ReadInto<bool>(hf, c, 1003, &HyperFile::ReadBool);
  ReadInto<bool>(hf, c, 1004, &HyperFile::ReadBool);
  for (int32_t id = 1005; id <= 1008; ++id) ReadInto<double>(hf, c, id, &HyperFile::ReadFloat);
  double percent = 0;
  if (hf->ReadFloat(&percent)) c->SetFloat(1009, percent * 0.01);
  ReadInto<bool>(hf, c, 1010, &HyperFile::ReadBool);
  ReadInto<Vector>(hf, c, 1011, &HyperFile::ReadVector);
  ReadInto<bool>(hf, c, 1012, &HyperFile::ReadBool);
  bool a = false, b = false;
  // Read in every case because the following fields come after them; they are stored further down
  // and only for files before 7990.
  hf->ReadBool(&a);
  hf->ReadBool(&b);
  double f = 0;
  // The stored number is the cube of today's value: 0.125 becomes 0.5.
  if (hf->ReadFloat(&f)) c->SetFloat(1016, std::cbrt(f));
  ReadInto<double>(hf, c, 1017, &HyperFile::ReadFloat);
  ReadInto<int32_t>(hf, c, 1018, &HyperFile::ReadInt32);
  for (int32_t id = 1019; id <= 1023; ++id) ReadInto<double>(hf, c, id, &HyperFile::ReadFloat);
  ReadInto<bool>(hf, c, 1024, &HyperFile::ReadBool);
  ReadInto<double>(hf, c, 1025, &HyperFile::ReadFloat);
  ReadInto<double>(hf, c, 1026, &HyperFile::ReadFloat);
  c->SetBool(1028, false);
  c->SetInt32(3210, 0);
  if (hf->GetFileVersion() < 7990) {
    c->SetBool(1013, a);
    c->SetBool(1014, b);
  }
  if (level > 0) {
    ReadInto<bool>(hf, c, 1000, &HyperFile::ReadBool);
    ReadInto<bool>(hf, c, 1001, &HyperFile::ReadBool);
  }
  if (level > 1) ReadInto<bool>(hf, c, 1002, &HyperFile::ReadBool);
  if (level > 2) hf->ReadContainer(c, false);
  if (level > 3) ReadInto<bool>(hf, c, 1027, &HyperFile::ReadBool);
  // Comes after the last container read, so a layer value is only ensured once the record's own
  // values are in.
  if (reflections_) reflections_->EnsureLayerValue();
  hf->SkipChunk();
  return true;
}

// ---------------------------------------------------------------------------
// The channel record

bool BaseChannel::Read(HyperFile* hf, int32_t id, int32_t level) {
  // The old channel fields are read in order into locals that are reused and then dropped; nothing
  // reaches the channel. Returning true reports the chunk as handled.
  if (id == MaterialIds::kChunkLegacyChannel) {
    Vector v;
    double f = 0;
    String s;
    int32_t i = 0;
    hf->ReadVector(&v);
    hf->ReadFloat(&f);
    hf->ReadString(&s);
    hf->ReadFloat(&f);
    hf->ReadInt32(&i);
    hf->ReadInt32(&i);
    hf->ReadVector(&v);
    hf->ReadFloat(&f);
    hf->ReadFloat(&f);
    if (!hf->IsVersionBefore7500()) {
      bool b = false;
      hf->ReadBool(&b);
      hf->ReadBool(&b);
    }
    if (level >= 1) {
      FilePath name;
      hf->ReadFilename(&name);
    }
    hf->SkipChunk();
    return true;
  }
  // These chunks are passed over whole but still count as handled, unlike an unknown id, which
  // gives false.
  if (id == 5705 || id == 5706 || id == 5707) {
    hf->SkipChunk();
    return true;
  }
  return false;
}

// Writes a chunk without content, which keeps one record behind each switch in the material's
// chunk.
bool BaseChannel::Write(HyperFile* hf) {
  return hf->WriteChunkStart(MaterialIds::kTypeChannel, 0) && hf->WriteChunkEnd();
}

// ---------------------------------------------------------------------------
// Shader helpers of the render bridge

BaseList2D* GetLinkedShader(BaseList2D* material, int32_t id) {
  if (!material) return nullptr;
  return static_cast<BaseList2D*>(material->GetDataContainer()->GetLinkTarget(id));
}

BaseList2D* GetOrCreateBitmapShader(BaseList2D* element, int32_t id, const FilePath& file) {
  if (!element) return nullptr;
  // An element already linked under the id is returned as it is, and file is then ignored.
  // Repeated calls therefore do not pile up shaders.
  if (BaseList2D* linked = GetLinkedShader(element, id)) return linked;
  BaseShader* shader = AllocShaderByType(ShaderIds::kTypeBitmapShader);
  if (!shader) return nullptr;
  shader->SetFileName(file.GetText());
  element->AppendShader(shader);
  element->GetDataContainer()->SetLink(id, shader);
  // Confirms that the link really took. Later calls find the shader only through it, so an
  // unlinked one would be followed by a new shader on each call.
  if (element->GetDataContainer()->GetLinkTarget(id) != shader) {
    DeleteObj(shader);
    return nullptr;
  }
  return shader;
}

// Makes a new shader on every call, even if the id already links one, in contrast to
// GetOrCreateBitmapShader.
BaseList2D* BaseList2D::CreateLinkedElement(BaseList2D* element, int32_t id, int32_t type) {
  if (!element) return nullptr;
  BaseShader* shader = AllocShaderByType(type);
  if (!shader) return nullptr;
  element->AppendShader(shader);
  BaseLink link;
  link.SetTarget(shader);
  GeData v;
  v.SetLinkValue(link);
  // Goes through SetParameter, so the element's own handling of the id applies. A Material keeps
  // its enable ids, such as 2000, out of the container, so for those the check below fails, the
  // shader is deleted and null is returned.
  element->SetParameter(ParamPath(id), v);
  if (element->GetDataContainer()->GetLinkTarget(id) != shader) {
    DeleteObj(shader);
    return nullptr;
  }
  return shader;
}

}  // namespace Tessera
