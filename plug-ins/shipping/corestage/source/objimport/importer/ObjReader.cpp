// The OBJ and MTL reader. Line based and forgiving: a statement it does not
// know is skipped. Lines are read whole, however long; coordinates and
// indices that overflow saturate.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "TXResourceString.h"
#include "objimport/importer/ObjImporter.h"

namespace ObjImport::ImportProcess {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;

namespace {

constexpr const char* kSeparators = " \t\n\r";
constexpr const char* kValueSeparators = " \t";
// Bytes read between two progress steps when the file's size is unknown.
constexpr uint64_t kDefaultStep = 10240;

// C atof. The common forms go through from_chars (the same correctly
// rounded value, much faster); a plus sign, a hexadecimal form or a value out
// of range, which it refuses or reads short, go to strtod, so a value beyond
// the doubles reads as an infinity and a NaN as a NaN, as C reads them. The
// material values take them so: every range test on a NaN fails, and an
// infinite colour, shininess or multiplier reaches the textures held within
// their ranges or as the number it is.
double ToCReal(const char* text) {
  double v = 0;
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, v, std::chars_format::general);
  if (error != std::errc() || (v == 0 && stop < end && (*stop == 'x' || *stop == 'X'))) v = std::strtod(text, nullptr);
  return v;
}
// A coordinate: as above, with values beyond the doubles held at the
// largest double and a NaN read as 0, since an infinite or NaN coordinate
// would make points that no later step can place, scale or mesh, and spoil
// the whole object.
double ToReal(const char* text) {
  const double v = ToCReal(text);
  if (std::isnan(v)) return 0;
  if (v > DBL_MAX) return DBL_MAX;
  if (v < -DBL_MAX) return -DBL_MAX;
  return v;
}
// C atoi, saturating at the 32-bit bounds. Plain digits are read here;
// anything else (blanks, a plus sign, more than 18 digits) by strtoll.
int32_t ToInt(const char* text, const char** end = nullptr) {
  const char* p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  if (*p >= '0' && *p <= '9') {
    long long v = 0;
    const char* first = p;
    while (*p >= '0' && *p <= '9' && p - first < 18) v = v * 10 + (*p++ - '0');
    if (!(*p >= '0' && *p <= '9')) {
      if (end) *end = p;
      if (negative) v = -v;
      if (v > INT32_MAX) return INT32_MAX;
      if (v < INT32_MIN) return INT32_MIN;
      return int32_t(v);
    }
  }
  char* stop = nullptr;
  long long v = std::strtoll(text, &stop, 10);
  if (end) *end = stop;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

struct Token {
  std::string text;
  size_t start = 0;  // position in the line
};
// A separator table per separator set, so a line is cut in one pass.
struct SeparatorTable {
  bool is[256] = {};
  explicit SeparatorTable(const char* separators) {
    for (const char* c = separators; *c; ++c) is[static_cast<unsigned char>(*c)] = true;
  }
};
const SeparatorTable& TableFor(const char* separators) {
  static const SeparatorTable all(kSeparators), values(kValueSeparators);
  return separators == kValueSeparators ? values : all;
}

// The tokens of a line, written over the list given: its strings keep their
// storage from line to line, so reading a large file allocates little.
void SplitInto(const std::string& line, const char* separators, std::vector<Token>& tokens, size_t from = 0) {
  const SeparatorTable& table = TableFor(separators);
  const char* text = line.data();
  size_t n = line.size(), count = 0;
  for (size_t i = from; i < n;) {
    while (i < n && table.is[static_cast<unsigned char>(text[i])]) ++i;
    if (i >= n) break;
    size_t end = i;
    while (end < n && !table.is[static_cast<unsigned char>(text[end])]) ++end;
    if (count == tokens.size()) tokens.emplace_back();
    tokens[count].text.assign(text + i, end - i);
    tokens[count].start = i;
    ++count;
    i = end;
  }
  tokens.resize(count);
}
std::vector<Token> Split(const std::string& line, const char* separators, size_t from = 0) {
  std::vector<Token> tokens;
  SplitInto(line, separators, tokens, from);
  return tokens;
}

void RemoveLastLineEnd(std::string& s) {
  size_t lf = s.rfind('\n');
  if (lf != std::string::npos) s.erase(lf, 1);
  size_t cr = s.rfind('\r');
  if (cr != std::string::npos) s.erase(cr, 1);
}
void TrimRight(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}
void TrimLeft(std::string& s) {
  size_t i = s.find_first_not_of(" \t");
  s.erase(0, i == std::string::npos ? s.size() : i);
}
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TXString Text(const char* key) { return TXModuleStringResource("CObjImport", key, 0); }

bool FileExists(Yardlow::Filing::IFileIdentifier* file, const TXString& path) {
  bool exists = false;
  return file && file->Set(path) == 0 && file->ExistsOnDisk(exists) == 0 && exists;
}

}  // namespace

std::string DiskPathText(const TXString& path) {
  std::string p = path.GetStdString();
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

int ClassifyTextureOption(const char* token) {
  if (!token) return 0;
  static const char* const kOne[] = {"-imfchan", "-texres", "-clamp", "-cc", "-blendv", "-blendu"};
  for (const char* o : kOne)
    if (std::strcmp(token, o) == 0) return 1;
  if (std::strcmp(token, "-mm") == 0) return 2;
  if (std::strcmp(token, "-o") == 0 || std::strcmp(token, "-s") == 0 || std::strcmp(token, "-t") == 0) return 3;
  return 0;
}

// One line of the file being read, with its tokens.
struct CImporter::Line {
  std::string text;
  std::vector<Token> tokens;
};

// Whole lines of a file, counted towards the progress display. A long line
// is not cut into pieces of a fixed size: each piece would read as a
// statement of its own, so a long face would lose its last corners and its
// tail would be taken as a stray statement.
class CImporter::LineReader {
 public:
  LineReader(std::ifstream& in, CImporter* progressOwner, uint64_t step)
      : fIn(in), fOwner(progressOwner), fStep(step) {}
  bool Next(std::string& line) {
    if (!std::getline(fIn, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a CR LF line end reads as LF
    if (fOwner) {
      fCount += line.size() + 1;
      if (fCount > fStep) {
        fOwner->fProgress.Increment(1);
        fCount = 0;
      }
    }
    return true;
  }

 private:
  std::ifstream& fIn;
  CImporter* fOwner;
  uint64_t fStep;
  uint64_t fCount = 0;
};

CImporter::CImporter(const Data::COptions& options) : fOptions(options) {}

void CImporter::OpenProgress(const TXString& bottomText, const char* meterKey) {
  fProgress.Open(Text("importOBJ_ProgressDialog"), false);
  fProgress.SetText(Text(meterKey));
  fProgress.SetBottomText(bottomText);
  fProgress.SetTopText(TXString());
}

// v and vn: up to three values; a value that begins with a backslash is
// taken from the first token of the next line, whose other tokens go on.
void CImporter::ReadPoint(Line& line, LineReader& reader, std::vector<YDPoint3D>& into) {
  double v[3] = {0, 0, 0};
  size_t n = 0;
  const std::vector<Token>* tokens = &line.tokens;
  std::vector<Token> continued;
  std::string next;
  for (size_t i = 1; i < tokens->size() && n < 3;) {
    const std::string& t = (*tokens)[i].text;
    if (t[0] == '\\') {
      if (!reader.Next(next)) break;
      SplitInto(next, kSeparators, continued);
      tokens = &continued;
      i = 0;
      continue;
    }
    v[n++] = ToReal(t.c_str());
    ++i;
  }
  into.emplace_back(v[0], v[1], v[2]);
}

void CImporter::ParseFaceCorner(const char* token, SObjFace& face) {
  if (!token || token[0] == '/' || !std::strchr(token, '/')) return;  // no slash: no corner
  // Each part is the integer it starts with; what follows its digits up to
  // the next slash is not looked at. A part that is no number drops the
  // corner.
  const char* end = nullptr;
  const int32_t vertex = ToInt(token, &end);
  if (end == token) return;
  const char* p = std::strchr(token, '/') + 1;
  if (*p == '/') {  // vertex//normal
    const int32_t normal = ToInt(p + 1, &end);
    if (end == p + 1) return;
    face.vertexIndices.push_back(vertex);
    face.normalIndices.push_back(normal);
  } else {
    const int32_t texCoord = ToInt(p, &end);
    if (end == p) return;
    if (const char* second = std::strchr(p, '/')) {  // vertex/texture/normal
      const char* q = second + 1;
      const int32_t normal = ToInt(q, &end);
      if (end == q) return;
      face.vertexIndices.push_back(vertex);
      face.texCoordIndices.push_back(texCoord);
      face.normalIndices.push_back(normal);
    } else {
      face.vertexIndices.push_back(vertex);
      face.texCoordIndices.push_back(texCoord);
    }
  }
  ++face.corners;
}

void CImporter::ReadFace(Line& line, LineReader& reader, const TXString& material, const TXString& group) {
  if (line.tokens.size() < 2) return;
  // Built where it is kept (moving each face into the list cost a good part
  // of reading it); taken back off when it has too few corners.
  SObjFace& face = fFaces.emplace_back();
  face.material = material;
  face.group = group;
  face.vertexBase = fVertices.size();
  face.texCoordBase = fTexCoords.size();
  face.normalBase = fNormals.size();
  bool slashForm = line.tokens[1].text.find('/') != std::string::npos;
  const std::vector<Token>* tokens = &line.tokens;
  std::vector<Token> continued;
  std::string next;
  // One allocation per list for a face on one line.
  face.vertexIndices.reserve(line.tokens.size() - 1);
  if (slashForm) {
    size_t slashes = std::count(line.tokens[1].text.begin(), line.tokens[1].text.end(), '/');
    bool doubleSlash = line.tokens[1].text.find("//") != std::string::npos;
    if (slashes == 2) face.normalIndices.reserve(line.tokens.size() - 1);
    if (!doubleSlash) face.texCoordIndices.reserve(line.tokens.size() - 1);
  }
  for (size_t i = 1; i < tokens->size();) {
    const std::string& t = (*tokens)[i].text;
    if (!slashForm) {
      face.vertexIndices.push_back(ToInt(t.c_str()));
      ++face.corners;
      ++i;
      continue;
    }
    if (t[0] == '\\') {
      if (!reader.Next(next)) break;
      SplitInto(next, kSeparators, continued);
      tokens = &continued;
      i = 0;
      continue;
    }
    ParseFaceCorner(t.c_str(), face);
    ++i;
  }
  // Also a slash-form face whose corners without a slash were dropped.
  if (face.corners < 3) {
    fFaces.pop_back();
    return;
  }
  if (!group.IsEmpty() && !face.vertexIndices.empty() && face.vertexIndices[0] < 0) {
    auto g = fGroups.find(group);
    if (g != fGroups.end()) g->second = SGroupCounts{fNormals.size(), fTexCoords.size(), fVertices.size()};
  }
}

EObjReadResult CImporter::ReadObjFile(const TXString& path) {
  std::string diskPath = DiskPathText(path);
  std::ifstream in(diskPath, std::ios::binary);
  if (!in) return kObjNothingToImport;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.clear();
  in.seekg(0);
  uint64_t step = size > 0 ? uint64_t(size) / 100 : kDefaultStep;

  OpenProgress(path, "importOBJ_ProgressDialog_import");
  fProgress.BeginRange(100, 100);
  LineReader reader(in, this, step);
  TXString material, group;
  bool usemtlSeen = false;
  int32_t libraryResult = kObjRead;
  Line line;
  while (reader.Next(line.text)) {
    SplitInto(line.text, kSeparators, line.tokens);
    if (line.tokens.empty() || line.tokens[0].text[0] == '#') continue;
    const std::string& keyword = line.tokens[0].text;
    bool named = line.tokens.size() > 1;
    if (keyword == "v") {
      ReadPoint(line, reader, fVertices);
    } else if (keyword == "vn") {
      ReadPoint(line, reader, fNormals);
    } else if (keyword == "vt") {
      double uv[2] = {0, 0};
      for (size_t i = 1; i < line.tokens.size() && i <= 2; ++i) uv[i - 1] = ToReal(line.tokens[i].text.c_str());
      fTexCoords.emplace_back(uv[0], uv[1]);
    } else if (keyword == "f") {
      ReadFace(line, reader, material, group);
    } else if (keyword == "o") {
      if (named) fObjectStarts.push_back(SObjectStart{TXString(line.tokens[1].text), fFaces.size()});
    } else if (keyword == "g") {
      if (named) {
        group = TXString(line.tokens[1].text);
        fGroups.emplace(group, SGroupCounts{fNormals.size(), fTexCoords.size(), fVertices.size()});
      }
    } else if (keyword == "usemtl") {
      if (named) {
        auto m = fMaterials.find(TXString(line.tokens[1].text));
        material = m != fMaterials.end() ? m->first : TXString();
        usemtlSeen = true;
      }
    } else if (keyword == "mtllib") {
      if (!named) continue;
      // The name runs to the first ".mtl" of the line, so names may hold blanks.
      size_t ext = Lower(line.text).find(".mtl");
      int32_t r = kObjLibraryMissing;
      if (ext != std::string::npos && ext + 4 > line.tokens[1].start) {
        std::string name = line.text.substr(line.tokens[1].start, ext + 4 - line.tokens[1].start);
        RemoveLastLineEnd(name);
        r = ReadMtlFile(TXString(name), path);
      }
      if (r != kObjRead) libraryResult = r;
    }
  }
  fProgress.EndRange();
  fProgress.Close();

  if (fFaces.empty()) return kObjNothingToImport;
  int32_t result = libraryResult;
  if (fMaterials.empty()) {
    if (!usemtlSeen && fTexCoords.size() >= 3 && result != kObjLibraryMissing)
      result = kObjAskForTexture;
    else if (result != kObjLibraryMissing)
      result = kObjNoMaterials;
  }
  return EObjReadResult(result);
}

// The texture file name of a map statement, cut out of the raw line; the
// multiplier of a bump statement's -bm option when there is one.
static bool CutTextureName(const std::string& line, const std::vector<Token>& tokens, bool bump, std::string& name,
                           double& bumpMultiplier) {
  size_t lastBackslash = line.rfind('\\'), lastSlash = line.rfind('/');
  if (lastBackslash != std::string::npos) {
    name = line.substr(lastBackslash + 1);
  } else if (lastSlash != std::string::npos) {
    name = line.substr(lastSlash + 1);
  } else {
    // The name is searched for from just after the keyword and the options
    // skipped, counted with one separator before each.
    size_t from = tokens.empty() ? 0 : tokens[0].start + tokens[0].text.size();
    auto skip = [&](size_t first, size_t count) {
      for (size_t k = first; k < first + count && k < tokens.size(); ++k) from += 1 + tokens[k].text.size();
    };
    size_t i = 1;
    for (; i < tokens.size();) {
      const char* t = tokens[i].text.c_str();
      if (bump && std::strcmp(t, "-bm") == 0) {
        if (i + 1 < tokens.size()) {
          double m = ToCReal(tokens[i + 1].text.c_str());
          if (m > 0) bumpMultiplier = m;
        }
        skip(i, 2);
        i += 2;
        continue;
      }
      int n = ClassifyTextureOption(t);
      if (n == 0) break;
      skip(i, size_t(n) + 1);
      i += size_t(n) + 1;
    }
    if (i >= tokens.size()) return false;
    const size_t at = line.find(tokens[i].text, std::min(from, line.size()));
    name = line.substr(at == std::string::npos ? tokens[i].start : at);
  }
  RemoveLastLineEnd(name);
  TrimRight(name);
  if (bump) {
    size_t option = name.find("-bm");
    if (option != std::string::npos) {
      double m = ToCReal(name.c_str() + option + 3);
      if (m > 0) bumpMultiplier = m;
      name.erase(option);
      TrimRight(name);
    }
  }
  return true;
}

// A diffuse or dissolve map: found by the name cut out, or else by the whole
// text after the keyword with '\' separators; 4 when neither exists.
int32_t CImporter::LookUpTexture(const std::string& line, size_t afterKeyword, TXString& name) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (FileExists(file.Get(), fLibraryFolder + name)) return kObjRead;
  std::string candidate = afterKeyword + 1 < line.size() ? line.substr(afterKeyword + 1) : std::string();
  TrimLeft(candidate);
  for (char& c : candidate)
    if (c == '/') c = '\\';
  RemoveLastLineEnd(candidate);
  if (!candidate.empty() && FileExists(file.Get(), fLibraryFolder + TXString(candidate))) {
    name = TXString(candidate);
    return kObjRead;
  }
  return kObjTextureMissing;
}

int32_t CImporter::ReadMtlFile(const TXString& libraryName, const TXString& objPath) {
  TXString folder;
  {
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
        QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    Yardlow::Filing::IFolderIdentifier* parent = nullptr;
    if (file && file->Set(objPath) == 0 && file->GetFolder(&parent) == 0 && parent) parent->GetFullPath(folder);
    if (parent) parent->Release();
  }
  std::string libraryPath = (folder + libraryName).GetStdString();
  TrimRight(libraryPath);
  std::ifstream in(DiskPathText(TXString(libraryPath)), std::ios::binary);
  if (!in) return kObjLibraryMissing;

  int32_t result = kObjRead;
  SObjMaterial open;
  bool isOpen = false;
  auto store = [&] {
    if (isOpen && !open.name.IsEmpty()) fMaterials.emplace(open.name, open);  // the first definition wins
  };
  LineReader reader(in, nullptr, 0);
  std::string line;
  while (reader.Next(line)) {
    fLibraryFolder = folder;
    std::vector<Token> first = Split(line, kSeparators);
    if (first.empty() || first[0].text == "#" || first[0].text == "//") continue;
    const std::string& keyword = first[0].text;
    std::vector<Token> tokens = Split(line, kValueSeparators);
    size_t afterKeyword = first[0].start + keyword.size();
    auto values = [&](double* out, size_t max) {
      size_t n = 0;
      for (size_t i = 1; i < tokens.size() && n < max; ++i) out[n++] = ToCReal(tokens[i].text.c_str());
      return n;
    };
    if (keyword == "newmtl") {
      if (first.size() < 2) continue;
      store();
      open = SObjMaterial{};
      open.name = TXString(first[1].text);
      isOpen = true;
      continue;
    }
    if (!isOpen) continue;
    if (keyword == "Kd" || keyword == "Ks") {
      double c[3];
      size_t n = values(c, 3);
      if (n == 0) continue;
      if (n == 1) c[1] = c[2] = c[0];
      if (n == 2) c[2] = c[1];
      double* target = keyword == "Kd" ? open.diffuse : open.specular;
      for (int i = 0; i < 3; ++i) target[i] = c[i];
    } else if (keyword == "Ns") {
      double v;
      if (values(&v, 1)) open.shininess = v;
    } else if (keyword == "d") {
      double v;
      if (values(&v, 1) && v >= 0 && v < 1) open.dissolve = v;
    } else if (keyword == "Tr") {
      double v;
      if (values(&v, 1) && open.dissolve < 0 && v > 0 && v < 1) open.dissolve = 1 - v;
    } else if (keyword == "map_Kd" || keyword == "map_Ks" || keyword == "map_d" || keyword == "map_bump" ||
               keyword == "bump") {
      bool bump = keyword == "map_bump" || keyword == "bump";
      std::string name;
      double multiplier = open.bumpMultiplier;
      if (!CutTextureName(line, tokens, bump, name, multiplier)) continue;
      TXString text(name);
      if (keyword == "map_Kd" || keyword == "map_d") {
        if (LookUpTexture(line, afterKeyword, text) != kObjRead) result = kObjTextureMissing;
      }
      if (keyword == "map_Kd") open.diffuseMap = text;
      if (keyword == "map_Ks") open.specularMap = text;
      if (keyword == "map_d") open.dissolveMap = text;
      if (bump) {
        open.bumpMap = text;
        open.bumpMultiplier = multiplier;
      }
    }
    // Ka, Ni, sharpness, r, illum, map_Ka and every other keyword: no effect.
  }
  store();
  return result;
}

}  // namespace ObjImport::ImportProcess
