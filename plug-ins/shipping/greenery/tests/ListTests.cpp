// Plant entries, the mode-bar filter, the display texts and sort, the
// plant lists file, the discovery of plant symbols and their import.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "PFSymbols.h"
#include "PlantTestHost.h"
#include "kx/kxpsarray.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"

namespace {

namespace fs = std::filesystem;

std::string S(const TXString& t) { return t.GetStdString(); }

pflanze_3d_fr_entry Entry(const char* kompl, const char* file = "-") {
  pflanze_3d_fr_entry e;
  e.m_str_kompl = kompl;
  e.m_tx_file_name = file;
  e.parse_kompl();
  return e;
}

TEST(PlantEntry, CompleteNamesSplitIntoTheirSevenParts) {
  struct Case {
    const char* kompl;
    const char *name, *size, *resolution, *season;
    double x, y, z;
  } cases[] = {
      {"Rose_2m_high_summer_1,5_2.25_3", "Rose", "2m", "high", "summer", 1.5, 2.25, 3},
      {"Rose", "Rose", "-", "-", "-", 0, 0, 0},
      {"Rose_2m", "Rose", "-", "-", "-", 0, 0, 0},
      {"Rose_2m_", "Rose", "2m", "-", "-", 0, 0, 0},
      {"a_b_c_d_1_2_3_4", "a", "b", "c", "d", 1, 2, 3},
      {"_b_c_d_x_,5_7", "", "b", "c", "d", 0, 0.5, 7},
      {"Maple_5m_high_autumn_4_4", "Maple", "5m", "high", "autumn", 4, 0, 0},
  };
  for (const Case& c : cases) {
    const pflanze_3d_fr_entry e = Entry(c.kompl);
    SCOPED_TRACE(c.kompl);
    EXPECT_EQ(S(e.m_name), c.name);
    EXPECT_EQ(S(e.m_size), c.size);
    EXPECT_EQ(S(e.m_resolution), c.resolution);
    EXPECT_EQ(S(e.m_season), c.season);
    EXPECT_DOUBLE_EQ(e.m_x, c.x);
    EXPECT_DOUBLE_EQ(e.m_y, c.y);
    EXPECT_DOUBLE_EQ(e.m_z, c.z);
    EXPECT_EQ(S(e.m_tx_file_name), "-");
  }
}

class ListTest : public PlantTest {};

// Filter values: default season "summer" (A), default resolution "high"
// (B), placeholder "-" (C).
TEST_F(ListTest, ModeBarTakesResolutionBOrCAndSeasonAOrC) {
  pflanze_3d_fr_lists l;
  for (const char* k : {"Rose_1m_high_summer_1", "Rose_1m_low_summer_1", "Rose_1m_high_winter_1", "Rose_1m",
                        "Rose_1m_-_summer_1", "Rose_1m_high_-_1", "Rose_1m_High_summer_1"})
    l.document.append(Entry(k));
  l.defaults.append(Entry("Maple_5m_high_summer_4_4_5", "Trees.ydx"));
  l.defaults.append(Entry("Maple_5m_high_autumn_4_4_5", "Trees.ydx"));
  pflanzen_3d_fr context;
  context.build_mode_bar_lists(l.document, l.defaults, l.document_mode_bar, l.defaults_mode_bar);
  std::vector<std::string> kept;
  for (int i = 0; i < l.document_mode_bar.size(); ++i) kept.push_back(S(l.document_mode_bar.at(i).m_str_kompl));
  EXPECT_EQ(kept,
            (std::vector<std::string>{"Rose_1m_high_summer_1", "Rose_1m", "Rose_1m_-_summer_1", "Rose_1m_high_-_1"}));
  ASSERT_EQ(l.defaults_mode_bar.size(), 1);
  EXPECT_EQ(S(l.defaults_mode_bar.at(0).m_str_kompl), "Maple_5m_high_summer_4_4_5");
}

// The display texts of every place of the name and size lists, the last
// ones included. The lists' texts are read as the loader gives them: with
// lists that lack an entry, that entry reads as its not-found text, and a
// stored name of that text shows as the display list's not-found text.
TEST_F(ListTest, ListsAreTranslatedThenSortedByDisplayNameAndSize) {
  auto displayed = [](std::initializer_list<const char*> kompl) {
    pflanze_3d_fr_lists l;
    for (const char* k : kompl) l.defaults.append(Entry(k));
    pflanzen_3d_fr().localize_and_sort_lists(l);
    std::vector<std::string> got;
    for (int i = 0; i < l.defaults.size(); ++i) {
      const pflanze_3d_fr_entry& e = l.defaults.at(i);
      got.push_back(S(e.m_name) + "/" + S(e.m_size) + "/" + S(e.m_resolution) + "/" + S(e.m_season));
    }
    return got;
  };
  EXPECT_EQ(displayed({"Rose_5m_high_summer_1", "Birch_8m_low_winter_1", "Rose_1m_high_autumn_1", "Abies_2m",
                       "Clematis_45m_high_summer_1"}),
            (std::vector<std::string>{"Abies/-/-/-", "Birch/8 m/Low/Winter", "Clematis/45 m/High/Summer",
                                      "Rose/1 m/High/Autumn", "Rose/5 m/High/Summer"}));
  UseStringLists({{12005, {{1, "Rose"}}}, {12006, {{1, "Rose"}}}, {12007, {{1, "1m"}}}, {12008, {{1, "1 m"}}}});
  EXPECT_EQ(displayed({"Rose_1m_high_summer_1",
                       "STRING '12005','6' not found_STRING '12007','9' not found_high_summer_1"}),
            (std::vector<std::string>{"Rose/1 m/High/Summer",
                                      "STRING '12006','6' not found/STRING '12008','9' not found/High/Summer"}));
  TXString season("Winter"), resolution("High"), other("Rose");
  pflanze_3d_fr_text_to_key(season);
  pflanze_3d_fr_text_to_key(resolution);
  pflanze_3d_fr_text_to_key(other);
  EXPECT_EQ(S(season), "winter");
  EXPECT_EQ(S(resolution), "high");
  EXPECT_EQ(S(other), "Rose");
}

TEST_F(ListTest, ListsTableVersions) {
  pflanze_3d_fr_lists written;
  written.document.append(Entry("Rose_1m_high_summer_1_1_1"));
  written.defaults.append(Entry("Maple_5m_high_summer_4_4_5", "Trees.ydx"));
  written.defaults_mode_bar.append(Entry("Maple_5m_high_summer_4_4_5", "Trees.ydx"));
  struct Case {
    int16_t version;
    int error;
    const char* file;
    int defaults;
  } cases[] = {{2, 0, "Trees.ydx", 1}, {1, 0, "-", 1}, {5, 3, "Trees.ydx", 1}, {0, 4, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version));
    pflanzen_3d_fr context;
    ft12 t;
    ASSERT_TRUE(context.prepare_table(t).is_ok());
    ft12_io io;
    io.set_write_mode();
    kxerror e;
    int16_t v = c.version;
    io.transfer_version(v, t, e);
    if (c.version >= 2) context.transfer_lists(t, io, 2, written);
    io.apply_counts(&t);
    if (c.version == 1) {
      // A version 1 table has no file names: written by hand.
      ft12 t1;
      ASSERT_TRUE(context.prepare_table(t1).is_ok());
      ft12_io w;
      w.set_write_mode();
      kxerror e1;
      int16_t one = 1;
      w.transfer_version(one, t1, e1);
      const TXString k("k");
      auto list = [&](auto& from) {
        int16_t n = int16_t(from.size());
        w.transfer_si16(n, t1, k, e1);
        for (int i = 0; i < n; ++i) {
          pflanze_3d_fr_entry x = from.at(i);
          for (TXString* s : {&x.m_str_kompl, &x.m_name, &x.m_size, &x.m_resolution, &x.m_season}) w.transfer_cs(*s, t1, k, e1);
          for (double* d : {&x.m_x, &x.m_y, &x.m_z}) w.transfer_f64(*d, t1, k, e1);
        }
      };
      list(written.document);
      list(written.defaults);
      list(written.document_mode_bar);
      list(written.defaults_mode_bar);
      w.apply_counts(&t1);
      pflanze_3d_fr_lists read;
      pflanzen_3d_fr reader;
      EXPECT_TRUE(reader.read_lists_table(t1, read).is_ok());
      ASSERT_EQ(read.defaults.size(), 1);
      EXPECT_EQ(S(read.defaults.at(0).m_tx_file_name), "-");
      EXPECT_EQ(S(read.defaults.at(0).m_name), "Maple");
      continue;
    }
    pflanze_3d_fr_lists read;
    pflanzen_3d_fr reader;
    const kxerror got = reader.read_lists_table(t, read);
    if (c.error == 0) {
      EXPECT_TRUE(got.is_ok());
    } else {
      EXPECT_TRUE(got.is_error(TXString(kPFAlertListCode), c.error));
      EXPECT_EQ(got.is_marked(), c.error == 3);
    }
    ASSERT_EQ(read.defaults.size(), c.defaults);
    if (c.defaults) EXPECT_EQ(S(read.defaults.at(0).m_tx_file_name), c.file);
    EXPECT_EQ(reader.version, 2);
  }
}

// A lists table of a format before long strings holds the entry texts
// after the file name in the old string form; they are read from there.
TEST_F(ListTest, AnOlderTableGivesItsEntryTextsFromTheOldStrings) {
  pflanzen_3d_fr context;
  ft12 t;
  ASSERT_TRUE(context.prepare_table(t).is_ok());
  t.m_version = 46;
  t.set_format_from_version();
  ASSERT_FALSE(t.m_long_strings);
  ft12_io w;
  w.set_write_mode();
  kxerror e;
  const TXString k("k");
  int16_t version = 2, none = 0, one = 1;
  w.transfer_version(version, t, e);
  w.transfer_si16(none, t, k, e);  // the current document's list
  w.transfer_si16(one, t, k, e);   // the defaults: one entry
  TXString file("Trees.ydx");
  w.transfer_cs(file, t, k, e);
  for (const char* text : {"Maple_5m_high_summer_4_4_5", "Maple", "5m", "high", "summer"}) {
    unsigned char ps[256];
    ps[0] = uint8_t(std::strlen(text));
    std::memcpy(ps + 1, text, ps[0]);
    w.transfer_pstring(ps, t, k, kTXEncodingUTF8, e);
  }
  for (double d : {4.0, 4.5, 5.0}) w.transfer_f64(d, t, k, e);
  w.transfer_si16(none, t, k, e);
  w.transfer_si16(none, t, k, e);
  w.apply_counts(&t);
  ASSERT_TRUE(e.is_ok());
  pflanze_3d_fr_lists read;
  pflanzen_3d_fr reader;
  EXPECT_TRUE(reader.read_lists_table(t, read).is_ok());
  ASSERT_EQ(read.defaults.size(), 1);
  const pflanze_3d_fr_entry& got = read.defaults.at(0);
  EXPECT_EQ(S(got.m_tx_file_name), "Trees.ydx");
  EXPECT_EQ(S(got.m_str_kompl), "Maple_5m_high_summer_4_4_5");
  EXPECT_EQ(S(got.m_name) + "/" + S(got.m_size) + "/" + S(got.m_resolution) + "/" + S(got.m_season),
            "Maple/5m/high/summer");
  EXPECT_DOUBLE_EQ(got.m_y, 4.5);
  EXPECT_DOUBLE_EQ(got.m_z, 5.0);
}

// A fixture plant folder: two plant documents, one whose extension is in
// capitals (not a plant document); the catalogue names Roses.ydx.
TEST_F(ListTest, DiscoveryOverThePlantFolderAndTheDocument) {
  FillPlantFolder({"Roses.ydx", "Trees.ydx", "Shrubs.YDX"});
  kx_ps_array names;
  pflanze_3d_fr_list_plant_documents(names);
  std::vector<std::string> files;
  for (int i = 0; i < names.size(); ++i) {
    TXString n;
    names.get_name(i, n);
    files.push_back(S(n));
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Roses.ydx", "Trees.ydx"}));

  // The document: a plant symbol folder nested in another folder holding
  // one catalogue plant; a plant symbol outside any plant folder.
  KDObjectHandle made[2] = {};
  ASSERT_EQ(gSDK->CreateSymbolFolders(TXString("Library\\Plant Symbols"), made, 2), 2);
  MakeSymbol("Rose_1m_high_summer_1_1_1", 500, 1000, made[1]);
  MakeSymbol("Lavender_1m_low_summer_0,8_0,8_0,6", 400, 600);

  pflanzen_3d_fr context;
  pflanze_3d_fr_akt_doku_alle_array document;
  pflanze_3d_fr_vorgabe_alle_array defaults;
  context.rebuild_lists(document, defaults);
  ASSERT_EQ(document.size(), 1);
  EXPECT_EQ(S(document.at(0).m_str_kompl), "Rose_1m_high_summer_1_1_1");
  EXPECT_EQ(S(document.at(0).m_tx_file_name), "-");
  std::vector<std::string> offered;
  for (int i = 0; i < defaults.size(); ++i)
    offered.push_back(S(defaults.at(i).m_str_kompl) + " in " + S(defaults.at(i).m_tx_file_name));
  // The catalogue's other plants (the one in the document skipped), then
  // every symbol of the plant document the catalogue does not name.
  EXPECT_EQ(offered, (std::vector<std::string>{
                         "Rose_1m_high_winter_1_1_1 in Roses.ydx", "Rose_2m_high_summer_1,5_1,5_2 in Roses.ydx",
                         "Lavender_1m_low_summer_0,8_0,8_0,6 in Lavender.ydx", "Maple_5m_high_summer_4_4_5 in Trees.ydx",
                         "Maple_5m_high_autumn_4_4_5 in Trees.ydx", "Birch_8m_high_summer_3_3_8 in Trees.ydx"}));
}

// The catalogue is every one of its 189 places as the loader reads them: a
// place the lists leave out gives its not-found texts, and the end marker is
// a place like any other; a place beyond is not read.
TEST_F(ListTest, TheCatalogueIsEveryPlaceOfItsListsAsTheLoaderReadsThem) {
  UseStringLists({{12009, {{1, "Rose_1m_high_summer_1_1_1"}, {3, "KXENDE"}, {189, "Oak_9m_high_summer_5_5_9"},
                           {190, "Elm_9m_high_summer_5_5_9"}}},
                  {12010, {{1, "Roses.ydx"}, {3, "KXENDE"}, {189, "Oaks.ydx"}, {190, "Elms.ydx"}}}});
  pflanzen_3d_fr context;
  pflanze_3d_fr_akt_doku_alle_array document;
  pflanze_3d_fr_vorgabe_alle_array defaults;
  context.build_defaults(defaults, document);
  ASSERT_EQ(defaults.size(), 189);
  auto offered = [&](int i) { return S(defaults.at(i).m_str_kompl) + " in " + S(defaults.at(i).m_tx_file_name); };
  EXPECT_EQ(offered(0), "Rose_1m_high_summer_1_1_1 in Roses.ydx");
  EXPECT_EQ(offered(1), "STRING '12009','2' not found in STRING '12010','2' not found");
  EXPECT_EQ(offered(2), "KXENDE in KXENDE");
  EXPECT_EQ(offered(188), "Oak_9m_high_summer_5_5_9 in Oaks.ydx");
}

TEST_F(ListTest, DocumentPlantsOnlyInsidePlantSymbolFolders) {
  KDObjectHandle made[1] = {};
  ASSERT_EQ(gSDK->CreateSymbolFolders(TXString("Plant Symbols"), made, 1), 1);
  MakeSymbol("Rose_1m_high_summer_1_1_1", 500, 1000, made[0]);
  KDObjectHandle other[1] = {};
  ASSERT_EQ(gSDK->CreateSymbolFolders(TXString("Plant Symbols\\Other"), other, 1), 1);
  MakeSymbol("Birch_8m_high_summer_3_3_8", 500, 1000, other[0]);
  // After a nested folder of another name the rest of its list is not
  // searched.
  MakeSymbol("Rose_2m_high_summer_1,5_1,5_2", 500, 1000, made[0]);
  MakeSymbol("Maple_5m_high_summer_4_4_5", 500, 1000);
  pflanzen_3d_fr context;
  pflanze_3d_fr_akt_doku_alle_array document;
  context.collect_document_plants(document, gSDK->GetSymbolLibraryRoot(), false);
  ASSERT_EQ(document.size(), 1);
  EXPECT_EQ(S(document.at(0).m_str_kompl), "Rose_1m_high_summer_1_1_1");
}

// A library folder nested far deeper than any call stack would bear.
TEST_F(ListTest, DeeplyNestedFoldersAreWalkedWithoutRecursion) {
  std::string path;
  for (int i = 0; i < 20000; ++i) path += "F" + std::to_string(i) + "\\";
  path += "Plant Symbols";
  std::vector<KDObjectHandle> made(20001);
  ASSERT_EQ(gSDK->CreateSymbolFolders(TXString(path.c_str()), made.data(), int32_t(made.size())), 20001);
  MakeSymbol("Rose_1m_high_summer_1_1_1", 500, 1000, made.back());
  pflanzen_3d_fr context;
  pflanze_3d_fr_akt_doku_alle_array document;
  context.collect_document_plants(document, gSDK->GetSymbolLibraryRoot(), false);
  ASSERT_EQ(document.size(), 1);
}

TEST_F(ListTest, UpdateWritesTheListsFileAndReadGivesThemBack) {
  FillPlantFolder({"Roses.ydx", "Trees.ydx"});
  pflanzen_3d_fr context;
  ASSERT_TRUE(context.update_lists().is_ok());
  pflanze_3d_fr_lists l;
  ASSERT_TRUE(context.read_lists(l).is_ok());
  EXPECT_EQ(l.document.size(), 0);
  EXPECT_EQ(l.defaults.size(), 7);
  // Sorted by display name: Birch first.
  EXPECT_EQ(S(l.defaults.at(0).m_name), "Birch");
  EXPECT_EQ(S(l.defaults.at(0).m_size), "8 m");
  // Mode bar: summer, high.
  std::vector<std::string> bar;
  for (int i = 0; i < l.defaults_mode_bar.size(); ++i)
    bar.push_back(S(l.defaults_mode_bar.at(i).m_name) + " " + S(l.defaults_mode_bar.at(i).m_size));
  EXPECT_EQ(bar, (std::vector<std::string>{"Birch 8 m", "Maple 5 m", "Rose 1 m", "Rose 2 m"}));
}

// Where the KX list of settings-file names has no entry for the plant lists
// (here the KX lists are not there at all), no file is looked for: reading
// is plant error 8.
TEST_F(ListTest, NoListsFileNameIsPlantErrorEight) {
  UseStringLists({});
  pflanzen_3d_fr context;
  pflanze_3d_fr_lists l;
  EXPECT_TRUE(context.read_lists(l).is_error(int32_t(kPFAlertList), 8));
}

// The plant lists file is outside input: one with a line beyond the KX
// reader's bound is refused as a failed read, and no list is filled.
TEST_F(ListTest, AListsFileWithAnOverlongLineIsRefused) {
  FillPlantFolder({"Trees.ydx"});
  pflanzen_3d_fr context;
  ASSERT_TRUE(context.update_lists().is_ok());
  fs::path file;
  for (const auto& e : fs::recursive_directory_iterator(ydhost::StandardFolder(*host, 15, true, u"")))
    if (e.path().filename().string().rfind("KX Plant Lists", 0) == 0) file = e.path();
  ASSERT_FALSE(file.empty());
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The first stored real, padded with blanks the reader trims: a line just
  // within the bound is read, one past it is not.
  const size_t start = text.find('\n', text.find(">+++>F64>+++>")) + 1;
  const size_t end = text.find_first_of("\r\n", start);
  ASSERT_NE(end, std::string::npos);
  for (const size_t length : {size_t(1) << 20, (size_t(1) << 20) + 1}) {
    SCOPED_TRACE(length);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << text.substr(0, end) << std::string(length - (end - start), ' ') << text.substr(end);
    pflanze_3d_fr_lists l;
    const kxerror read = context.read_lists(l);
    const bool fits = length == size_t(1) << 20;
    EXPECT_EQ(read.is_ok(), fits);
    EXPECT_EQ(l.defaults.size() > 0, fits);
  }
}

TEST_F(ListTest, ImportMovesTheSymbolIntoThePlantSymbolFolderAndUndoRemovesBoth) {
  FillPlantFolder({"Roses.ydx"});
  JD_BeginUndoEvent(gHostCallBack, 21);
  pflanzen_3d_fr context;
  ASSERT_TRUE(context.import_symbol(TXString("Rose_1m_high_winter_1_1_1"), TXString("Roses.ydx")));
  JD_EndUndoEvent(gHostCallBack);
  KDObjectHandle folder = pflanze_3d_fr_plant_symbol_folder(false);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(folder), 92);
  EXPECT_EQ(NamesOfType(folder, 16), (std::vector<std::string>{"Rose_1m_high_winter_1_1_1"}));
  // A second import of the same name takes nothing.
  EXPECT_FALSE(context.import_symbol(TXString("Rose_1m_high_winter_1_1_1"), TXString("Roses.ydx")));
  EXPECT_FALSE(context.import_symbol(TXString("Rose_9m"), TXString("Roses.ydx")));
  EXPECT_FALSE(context.import_symbol(TXString("Rose_1m_high_summer_1_1_1"), TXString("Missing.ydx")));
  Session("undo");
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Rose_1m_high_winter_1_1_1")), nullptr);
  EXPECT_EQ(pflanze_3d_fr_plant_symbol_folder(false), nullptr);
}

TEST_F(ListTest, ImportRefusesFileNamesThatLeaveThePlantFolder) {
  FillPlantFolder({"Roses.ydx"});
  std::filesystem::create_directories(roots / "app" / "Standard14" / "Elsewhere");
  std::filesystem::copy_file(Fixture("Trees.ydx"), roots / "app" / "Standard14" / "Elsewhere" / "Trees.ydx");
  pflanzen_3d_fr context;
  for (const char* bad : {"../Elsewhere/Trees.ydx", "..\\Elsewhere\\Trees.ydx", "/tmp/Trees.ydx", ".."}) {
    EXPECT_FALSE(context.import_symbol(TXString("Maple_5m_high_summer_4_4_5"), TXString(bad))) << bad;
  }
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Maple_5m_high_summer_4_4_5")), nullptr);
  // Nothing is reported here: the caller draws its placeholder.
  Session("alerts");
  EXPECT_EQ(Output().find("no plain file name"), std::string::npos) << Output();
}

// A plant document missing from the plant folder is supplied by the host
// from its supply folder.
TEST_F(ListTest, MissingPlantDocumentIsSuppliedByTheHost) {
  std::filesystem::create_directories(roots / "supply");
  std::filesystem::copy_file(Fixture("Roses.ydx"), roots / "supply" / "Roses.ydx");
  Session("library-supply supply");
  pflanzen_3d_fr context;
  ASSERT_TRUE(context.import_symbol(TXString("Rose_2m_high_summer_1,5_1,5_2"), TXString("Roses.ydx")));
  EXPECT_TRUE(std::filesystem::exists(PlantFolder() / "Roses.ydx"));
}

// A truncated or corrupt plant document lists nothing and breaks nothing.
TEST_F(ListTest, CorruptPlantDocumentsContributeNothing) {
  fs::create_directories(PlantFolder());
  std::string text;
  {
    std::ifstream in(Fixture("Trees.ydx"));
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(PlantFolder() / "Trees.ydx") << text.substr(0, text.size() / 2);
  std::ofstream(PlantFolder() / "Junk.ydx") << "\x01\x02 not a document {{{";
  pflanzen_3d_fr context;
  pflanze_3d_fr_akt_doku_alle_array document;
  pflanze_3d_fr_vorgabe_alle_array defaults;
  context.rebuild_lists(document, defaults);
  for (int i = 0; i < defaults.size(); ++i) EXPECT_NE(S(defaults.at(i).m_tx_file_name), "Trees.ydx");
  EXPECT_FALSE(context.import_symbol(TXString("Maple_5m_high_summer_4_4_5"), TXString("Trees.ydx")));
}

TEST_F(ListTest, NestedSymbolFoldersReuseFoldersAndRefuseTakenNames) {
  KDObjectHandle made[3] = {};
  ASSERT_EQ(gSDK->CreateSymbolFolders(TXString("A\\B"), made, 3), 2);
  EXPECT_EQ(gSDK->GetParentObject(made[1]), made[0]);
  KDObjectHandle again[3] = {};
  // A exists: only C is new, inside B.
  ASSERT_EQ(gSDK->CreateSymbolFolders(TXString("A\\B\\C"), again, 3), 1);
  EXPECT_EQ(gSDK->GetParentObject(again[0]), made[1]);
  MakeSymbol("Taken", 10, 10);
  EXPECT_EQ(gSDK->CreateSymbolFolders(TXString("A\\Taken\\D"), again, 3), 0);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("D")), nullptr);
  EXPECT_EQ(gSDK->CreateSymbolFolders(TXString("A\\..\\E"), again, 3), 0);
}

TEST_F(ListTest, HostSuppliesOnlyPlainNamesIntoItsOwnTree) {
  fs::create_directories(roots / "supply");
  std::ofstream(roots / "supply" / "x.ydx") << "";
  Session("library-supply supply");
  bool located = false;
  for (const char* folder : {"Standard14\\..\\..\\", "\\", ""})
    EXPECT_FALSE(gSDK->LocateLibraryFile(0, TXString(folder), TXString("x.ydx"), nullptr, located)) << folder;
  EXPECT_FALSE(gSDK->LocateLibraryFile(0, TXString("Standard14\\Plants\\"), TXString("../x.ydx"), nullptr, located));
  EXPECT_FALSE(gSDK->LocateLibraryFile(1, TXString("Standard14\\Plants\\"), TXString("x.ydx"), nullptr, located));
  EXPECT_FALSE(located);
  EXPECT_TRUE(gSDK->LocateLibraryFile(0, TXString("Standard14\\Plants\\"), TXString("x.ydx"), nullptr, located));
  EXPECT_TRUE(located);
  EXPECT_TRUE(fs::exists(PlantFolder() / "x.ydx"));
}

}  // namespace
