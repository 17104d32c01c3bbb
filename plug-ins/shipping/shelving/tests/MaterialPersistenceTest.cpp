// The material a part object carries: its details through the part-material
// store (absent, a test store that keeps copies, and the host's recording
// stand-in), its texture slots in the part's own texture record; and the
// part description handed to part creation.
#include <algorithm>
#include <map>

#include "MaterialPersistence.h"
#include "PartDescription.h"
#include "ShelvingFixture.h"
#include "IFurnitureCompanions.h"
#include "ydhost/Companions.h"

using namespace Shelving;
using namespace Yardlow::Furniture;
namespace companions = ydhost::companions;

namespace {

// A store that keeps a copy of the details per part and counts references.
class KeepingStore final : public IPartMaterial {
 public:
  // The count only records calls: Release never deletes, so a store can live on a test's stack. It
  // starts at 1 for the test's own reference, and a balanced run ends at 1 again.
  uint32_t AddRef() override { return uint32_t(++refs); }
  uint32_t Release() override { return uint32_t(--refs); }
  // The status runs opposite to the erase count: erasing one entry gives 0 for success, erasing
  // none gives 1.
  uint32_t RemoveMaterial(KDObjectHandle o) override { return uint32_t(kept.erase(o) ? 0 : 1); }
  bool HasMaterial(KDObjectHandle o) override { return kept.count(o) != 0; }
  // The pointer must refer to a MaterialDetails, because it is cast unchecked and copied. A second
  // write for the same part replaces the first copy, while cells keeps growing by two numbers per
  // write.
  uint32_t WriteMaterial(KDObjectHandle o, double a, double b, const void* d) override {
    cells.push_back(a);
    cells.push_back(b);
    kept.insert_or_assign(o, *static_cast<const MaterialDetails*>(d));
    return 0;
  }
  // An unknown part gives status 2 before the output is touched, so the caller's details stay as
  // they were. The two number references are not set in either case.
  uint32_t ReadMaterial(KDObjectHandle o, double&, double&, void* d) override {
    auto it = kept.find(o);
    if (it == kept.end()) return 2;
    *static_cast<MaterialDetails*>(d) = it->second;
    return 0;
  }
  int refs = 1;
  std::vector<double> cells;
  std::map<KDObjectHandle, MaterialDetails> kept;
};

// Built for six edges, while the tests read into data built for four, so the edge count after a
// read tells whose list won. Only texture slots 0 and 5 are filled, which leaves the others free
// for the tests' own markers.
MaterialData SampleData() {
  MaterialData data(6);
  data.details.materialName = TXString("Oak carcass");
  data.details.boardName = TXString("Chipboard");
  data.details.boardThickness = 19;
  data.details.covering1Name = TXString("Oak veneer");
  data.details.covering1Thickness = 0.6;
  data.details.finishing2 = TXString("Lacquer");
  data.details.edges[0] = {TXString("ABS oak"), 2, 1};
  data.textures.Slot(0) = {2, TXString("Oak")};
  data.textures.Slot(5) = {2, TXString("Gloss")};
  return data;
}

size_t CountTag(const std::vector<uint32_t>& tags, uint32_t tag) { return size_t(std::count(tags.begin(), tags.end(), tag)); }

}  // namespace

TEST_F(ShelvingTest, WithoutThePartMaterialStoreEveryCallAnswersFalseAndLeavesThePart) {
  KDObjectHandle part = NewOwner();
  MaterialData data = SampleData();
  EXPECT_FALSE(WriteMaterialData(part, data));
  EXPECT_FALSE(HasMaterialData(part));
  MaterialData read(4);
  EXPECT_FALSE(ReadMaterialData(part, read));
  // The failed read must not hand over anything from the sample: no "Chipboard", and a thickness
  // of -99 rather than 19.
  EXPECT_TRUE(read.details.boardName.IsEmpty());
  EXPECT_EQ(read.details.boardThickness, -99);
  EXPECT_FALSE(RemoveMaterialData(part));
  // The sample has textures, yet the refused write must not leave a texture record behind without
  // details to go with it.
  EXPECT_EQ(CountTag(AuxTags(part), kPartTexturesTag), 0u);
}

TEST_F(ShelvingTest, PartMaterialRoundTripsDetailsAndTextures) {
  KeepingStore store;
  // The host is given the address of a local, so the service has to be removed again before the
  // store goes out of scope.
  host().AddService(IID_IPartMaterial, &store);
  KDObjectHandle part = NewOwner();
  KDObjectHandle other = NewOwner();
  MaterialData data = SampleData();
  ASSERT_TRUE(WriteMaterialData(part, data));
  // Checked after a single write, so exactly one pair is expected: WriteMaterialData passes zero
  // for both numbers.
  EXPECT_EQ(store.cells, (std::vector<double>{0.0, 0.0}));
  EXPECT_TRUE(HasMaterialData(part));
  EXPECT_FALSE(HasMaterialData(other));

  MaterialData read(4);
  ASSERT_TRUE(ReadMaterialData(part, read));
  EXPECT_TRUE(read.details == data.details);
  EXPECT_EQ(read.details.edges.size(), 6u);  // the stored list, not the four asked for
  EXPECT_TRUE(read.textures == data.textures);
  EXPECT_EQ(read.textures.Slot(5).name.GetStdString(), "Gloss");

  // Writing again replaces the texture record instead of adding one.
  data.textures.Slot(0) = {0, TXString()};
  ASSERT_TRUE(WriteMaterialData(part, data));
  EXPECT_EQ(CountTag(AuxTags(part), kPartTexturesTag), 1u);
  ASSERT_TRUE(ReadMaterialData(part, read));
  // The same object still held mode 2 for this slot from the first read, so 0 proves that the
  // second read took over the replaced record.
  EXPECT_EQ(read.textures.Slot(0).mode, 0);

  // A part the store knows nothing of: false, the data stays as it was.
  MaterialData untouched(4);
  untouched.textures.Slot(3) = {2, TXString("Kept")};
  EXPECT_FALSE(ReadMaterialData(other, untouched));
  EXPECT_EQ(untouched.textures.Slot(3).name.GetStdString(), "Kept");
  EXPECT_EQ(untouched.details.boardThickness, -99);

  ASSERT_TRUE(RemoveMaterialData(part));
  EXPECT_FALSE(HasMaterialData(part));
  // Removal has two halves: the details leave the store, and the texture record leaves the part
  // itself.
  EXPECT_EQ(CountTag(AuxTags(part), kPartTexturesTag), 0u);
  EXPECT_FALSE(ReadMaterialData(part, read));
  host().RemoveService(IID_IPartMaterial);
  // Each reference taken on the store during the calls and the registration has been given back,
  // leaving the initial 1.
  EXPECT_EQ(store.refs, 1);
}

TEST_F(ShelvingTest, StoredDetailsWithoutATextureRecordKeepTheCallersTextures) {
  KeepingStore store;
  host().AddService(IID_IPartMaterial, &store);
  KDObjectHandle part = NewOwner();
  ASSERT_TRUE(WriteMaterialData(part, SampleData()));
  // Drops just the record on the part; the details stay in the store, so the read below still
  // succeeds. Slot 1 is empty in the sample, so "Caller" would be lost if the textures were
  // overwritten.
  PartTextures().RemoveAllFromObject(part);
  MaterialData read(4);
  read.textures.Slot(1) = {2, TXString("Caller")};
  ASSERT_TRUE(ReadMaterialData(part, read));
  EXPECT_EQ(read.details.boardName.GetStdString(), "Chipboard");
  EXPECT_EQ(read.textures.Slot(1).name.GetStdString(), "Caller");
  host().RemoveService(IID_IPartMaterial);
}

TEST_F(ShelvingTest, PartMaterialStandInRecordsTheSlotsAndAnswersFromTheScript) {
  ASSERT_TRUE(companions::Enable(host(), "PartMaterial"));
  KDObjectHandle part = NewOwner();
  MaterialData data = SampleData();
  EXPECT_FALSE(HasMaterialData(part));
  EXPECT_TRUE(WriteMaterialData(part, data));
  MaterialData read(4);
  // The write above already put a texture record on the part, but a failed details read must not
  // load it, hence the empty slot 0 below.
  EXPECT_FALSE(ReadMaterialData(part, read));  // no scripted result: nothing stored
  EXPECT_TRUE(read.textures.Slot(0).name.IsEmpty());
  // The number in the key is the one in the call log below: 4 is asked by HasMaterialData and 6 by
  // ReadMaterialData, where the answer 0 means success, as in the keeping store.
  companions::SetAnswer(host(), "PartMaterial.4", "true");
  companions::SetAnswer(host(), "PartMaterial.6", "0");
  EXPECT_TRUE(HasMaterialData(part));
  EXPECT_TRUE(ReadMaterialData(part, read));
  EXPECT_EQ(read.textures.Slot(0).name.GetStdString(), "Oak");  // from the part's texture record
  EXPECT_TRUE(RemoveMaterialData(part));
  // In order: has, write, failed read, has, read, remove. Each read logs a single call 6 with no
  // call 4 before it, so ReadMaterialData relies on the read's own status instead of asking first
  // whether a material exists.
  EXPECT_EQ(companions::Calls(host()),
            (std::vector<std::string>{"PartMaterial.4 object", "PartMaterial.5 object, 0, 0, data",
                                      "PartMaterial.6 object, 0, 0, data", "PartMaterial.4 object",
                                      "PartMaterial.6 object, 0, 0, data", "PartMaterial.3 object"}));
}

TEST_F(ShelvingTest, PartTexturesRecordKeepsTheFinishingSlots) {
  KDObjectHandle part = NewOwner();
  MaterialTextures textures;
  // Each slot is named after its own index, so a slot that is lost or swapped in the record makes
  // the comparison fail.
  for (int i = 0; i < MaterialTextures::kSlots; ++i) textures.Slot(i) = {2, TXString(std::to_string(i).c_str())};
  PartTextures(textures).SaveToObject(part);
  PartTextures back;
  ASSERT_TRUE(back.LoadFromObject(part));
  EXPECT_TRUE(back.Textures() == textures);
}

TEST_F(ShelvingTest, PartDescriptionDefaultsAndFields) {
  PartDescription plain;
  EXPECT_EQ(plain.GetMaterial().Details().boardThickness, 4);
  EXPECT_EQ(plain.GetMaterial().Details().covering1Thickness, 0);
  EXPECT_EQ(plain.GetMaterial().Details().covering2Thickness, 0);
  EXPECT_EQ(plain.GetMaterial().Textures().Slot(6).mode, 0);
  EXPECT_TRUE(plain.GetEdges().Flags().empty());
  EXPECT_TRUE(plain.GetPartKey().IsEmpty());
  EXPECT_TRUE(plain.GetPartName().IsEmpty());
  EXPECT_FALSE(plain.GetFlag());
  // A description made without a group reports -1, which keeps it distinct from group 0, a value
  // set further down.
  EXPECT_EQ(plain.GetGroup().Value(), -1);
  for (int32_t key : {0, 1, 2}) EXPECT_TRUE(plain.GetNCProgram().GetProgramText(key).IsEmpty());

  PartDescription grouped(ConstructionGroup(3));
  EXPECT_EQ(grouped.GetGroup().Value(), 3);
  // Giving only a group leaves the default material in place.
  EXPECT_EQ(grouped.GetMaterial().Details().boardThickness, 4);

  Material oak(TXString("Oak"), 19);
  NCProgramInfo programs;
  programs.SetName(TXString("theirs"));
  programs.SetProgramText(1, TXString("drill.nc"));
  programs.SetProgramText(2, TXString("mill.nc"));
  PartDescription full(oak, EdgesConfiguration{1, 0, 1, 0}, TXString("LEFT"), true, ConstructionGroup(2), programs,
                       TXString("Left side"));
  EXPECT_EQ(full.GetMaterial().Details().boardThickness, 19);
  EXPECT_EQ(full.GetMaterial().GetName().GetStdString(), "Oak");
  EXPECT_EQ(full.GetEdges().Flags(), (std::vector<int16_t>{1, 0, 1, 0}));
  EXPECT_EQ(full.GetPartKey().GetStdString(), "LEFT");
  EXPECT_TRUE(full.GetFlag());
  EXPECT_EQ(full.GetGroup().Value(), 2);
  EXPECT_EQ(full.GetNCProgram().GetProgramText(1).GetStdString(), "drill.nc");
  EXPECT_EQ(full.GetNCProgram().GetProgramText(2).GetStdString(), "mill.nc");
  EXPECT_TRUE(full.GetNCProgram().GetName().IsEmpty());  // programs copied, not the record
  EXPECT_EQ(full.GetPartName().GetStdString(), "Left side");

  // Replacing the programs takes over each of the three, the empty one too.
  NCProgramInfo later;
  later.SetProgramText(0, TXString("saw.nc"));
  later.SetProgramText(1, TXString("drill2.nc"));
  full.SetNCProgram(later);
  EXPECT_EQ(full.GetNCProgram().GetProgramText(0).GetStdString(), "saw.nc");
  EXPECT_EQ(full.GetNCProgram().GetProgramText(1).GetStdString(), "drill2.nc");
  // Program 2 was "mill.nc" before the call; merging only the filled texts would have left it
  // there.
  EXPECT_TRUE(full.GetNCProgram().GetProgramText(2).IsEmpty());
  // Each setter gets a value unlike the constructor's (19 to 25, "LEFT" to "TOP", true to false, 2
  // to 0), so one that did nothing would show.
  full.SetMaterial(Material(25));
  full.SetPartKey(TXString("TOP"));
  full.SetFlag(false);
  full.SetGroup(ConstructionGroup(0));
  EXPECT_EQ(full.GetMaterial().Details().boardThickness, 25);
  EXPECT_EQ(full.GetPartKey().GetStdString(), "TOP");
  EXPECT_FALSE(full.GetFlag());
  EXPECT_EQ(full.GetGroup().Value(), 0);
}
