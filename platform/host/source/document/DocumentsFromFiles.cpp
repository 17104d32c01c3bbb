// Documents from files and their saved views (ydhost/Documents.h). The
// session commands saved-view and documents set up views and print what the
// modules did with documents.
#include "ydhost/Documents.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ISDK.h"
#include "document/AttachedDataBytes.h"
#include "text/HostText.h"
#include "ydhost/DocDump.h"
#include "ydhost/Document.h"
#include "ydhost/DocumentFile.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Resources.h"
#include "ydhost/SaveCleaning.h"
#include "ydhost/Session.h"

namespace ydhost {

namespace fs = std::filesystem;

DocumentsState& Documents(Host& host) { return PartStateOf<DocumentsState>(host, "document.documents"); }
SavedViewsState& SavedViews(Host& host) { return DocumentStateOf<SavedViewsState>(host, "document.saved-views"); }

bool WritePlanImage(Host& host, const fs::path& path) {
  const std::string svg = DumpSvg(host.Doc());
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return false;
  }
  gdouble width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width < 1 || height < 1) {
    width = 800;
    height = 600;
  }
  const int w = int(std::ceil(width)), h = int(std::ceil(height));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(w), double(h)};
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (error) g_error_free(error);
  cairo_destroy(cr);
  ok = ok && cairo_surface_write_to_png(surface, path.string().c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return ok;
}

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

void SetActiveFile(Host& host, const fs::path& path, bool untitled) {
  DocumentFileState& file = DocumentFile(host);
  file.path = path.empty() ? std::u16string() : FromUtf8(path.string());
  file.untitled = untitled;
}

bool Export(Host& host, const fs::path& path) {
  const std::string extension = Lower(path.extension().string());
  if (extension == ".png") return WritePlanImage(host, path);
  if (extension == ".json") return ReplaceFileContent(path, DumpJson(host.Doc()));
  if (extension == ".svg") return ReplaceFileContent(path, DumpSvg(host.Doc()));
  std::string error;
  return WriteLibraryFile(path, host.Doc(), error);
}

// The saved views of the active document kept as its file's.
void KeepFileViews(Host& host) {
  const DocumentFileState& file = DocumentFile(host);
  if (file.untitled || file.path.empty()) return;
  Documents(host).fileViews[ToUtf8(file.path)] = SavedViews(host).savedViews;
}

// The saved views a file brings when it is opened: those of an open
// document of the same file (its views are the newest the file has), else
// those it had when it was last saved.
std::vector<std::u16string> FileViews(Host& host, const fs::path& path) {
  const std::u16string wanted = FromUtf8(path.string());
  for (size_t i = 0; i < host.DocumentCount(); ++i) {
    const auto* file = static_cast<const DocumentFileState*>(host.DocumentStateAt(i, "document.file").get());
    const auto* views = static_cast<const SavedViewsState*>(host.DocumentStateAt(i, "document.saved-views").get());
    if (file && !file->untitled && file->path == wanted) return views ? views->savedViews : std::vector<std::u16string>();
  }
  const auto& kept = Documents(host).fileViews;
  auto it = kept.find(path.string());
  return it == kept.end() ? std::vector<std::u16string>() : it->second;
}

}  // namespace

void NoteFileCopied(Host& host, const fs::path& from, const fs::path& to) {
  std::vector<std::u16string> views = FileViews(host, from);
  auto& kept = Documents(host).fileViews;
  if (views.empty())
    kept.erase(to.string());
  else
    kept[to.string()] = std::move(views);
}

namespace {

void CloseActive(Host& host) {
  host.CloseActiveDocument();
  Documents(host).journal.push_back("close");
}

// A library file opened beside the open documents and made the active one,
// its data records translated by the modules' translators; false when it
// cannot be read (the active document stays).
bool OpenFile(Host& host, const fs::path& path) {
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return false;
  auto document = std::make_unique<Document>();
  std::string error;
  if (!LoadLibraryFile(path, *document, error)) {
    SetLibraryError(host, error);
    return false;
  }
  std::vector<std::u16string> views = FileViews(host, path);
  host.OpenDocument(std::move(document));
  SetActiveFile(host, path, false);
  SavedViews(host).savedViews = std::move(views);
  Documents(host).journal.push_back("open " + path.string());
  TranslateDocumentData(host);
  return true;
}

void InstallDocumentsFromFiles(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::OpenDocumentPath>([&host](Yardlow::Filing::IFileIdentifier* file, bool) {
    DocumentsState& state = Documents(host);
    if (!file) {
      host.OpenDocument(std::make_unique<Document>());
      SetActiveFile(host, {}, true);
      state.journal.push_back("open new");
      return true;
    }
    return OpenFile(host, PathOf(file));
  });
  sdk.On<YDFC::SDKOps::SaveDocumentAs>([&host](Yardlow::Filing::IFileIdentifier* file) {
    fs::path path = PathOf(file);
    std::string error;
    // The records' bytes live in their handles while the document is open.
    SyncAttachedDataNodes();
    if (path.empty() || !WriteLibraryFile(path, host.Doc(), error)) return false;
    SetActiveFile(host, path, false);
    KeepFileViews(host);
    Documents(host).journal.push_back("save " + path.string());
    return true;
  });
  // The document that was active before the closed one is active again.
  sdk.On<YDFC::SDKOps::CloseDocument>([&host]() {
    CloseActive(host);
    return false;
  });
  sdk.On<YDFC::SDKOps::ExportDocument>([&host](Yardlow::Filing::IFileIdentifier* file, int32_t) {
    fs::path path = PathOf(file);
    if (path.empty() || !Export(host, path)) return false;
    Documents(host).journal.push_back("export " + path.string());
    return true;
  });
  sdk.On<YDFC::SDKOps::GetSavedViewCount>([&host]() { return int32_t(SavedViews(host).savedViews.size()); });
  sdk.On<YDFC::SDKOps::GetSavedViewName>([&host](int32_t index, TXString& name) {
    const auto& views = SavedViews(host).savedViews;
    if (index < 1 || size_t(index) > views.size()) {
      name.Clear();
      return false;
    }
    SetText(name, views[size_t(index - 1)]);
    return true;
  });
  sdk.On<YDFC::SDKOps::RestoreSavedView>([&host](const TXString& name) {
    SavedViewsState& state = SavedViews(host);
    const std::u16string wanted = FoldCase(Text(name));
    for (const auto& view : state.savedViews) {
      if (FoldCase(view) != wanted) continue;
      state.currentView = view;
      Documents(host).journal.push_back("restore " + ToUtf8(view));
      return true;
    }
    return false;
  });
  sdk.On<YDFC::SDKOps::RedrawView>([&host](int64_t area, bool now) {
    Documents(host).journal.push_back("redraw " + std::to_string(area) + (now ? " now" : ""));
  });
  sdk.On<YDFC::SDKOps::ExportImageFile>([&host](Yardlow::Filing::IFileIdentifier* file,
                                                const Yardlow::SImageExportOptions&) {
    fs::path path = PathOf(file);
    if (path.empty() || !WritePlanImage(host, path)) return false;
    Documents(host).journal.push_back("image " + path.string());
    return true;
  });
}
HostPart partDocumentsFromFiles("documents from files", &InstallDocumentsFromFiles);

int CmdSavedView(Session& s, const std::vector<std::string>& args) {
  if (args.empty()) {
    s.Fail("usage: saved-view <name>...");
    return 1;
  }
  for (const auto& name : args) SavedViews(s.host).savedViews.push_back(FromUtf8(name));
  return 0;
}
SessionCommand savedViewCmd("saved-view", "saved-view <name>...  adds saved views to the active document", &CmdSavedView);

// The active document written as a library file and made its file, as a
// plug-in's save under a new name does; a relative path lands in the
// session's output folder.
int CmdSaveDocument(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: save-document <file>");
    return 1;
  }
  fs::path path(args[0]);
  if (path.is_relative()) path = fs::path(s.outDir) / path;
  std::string error;
  {
    ModuleScope scope(s.host, nullptr);
    SyncAttachedDataNodes();
  }
  bool written = false;
  {
    // The objects' save cleaners take out what must not be stored.
    SaveCleaning cleaning(s.host, s.out);
    written = WriteLibraryFile(path, s.host.Doc(), error);
  }
  if (!written) {
    s.Fail("save-document: " + (error.empty() ? path.string() : error));
    return 1;
  }
  SetActiveFile(s.host, path, false);
  KeepFileViews(s.host);
  Documents(s.host).journal.push_back("save " + path.string());
  return 0;
}
SessionCommand saveDocumentCmd("save-document", "save-document <file>  writes the active document and makes it its file",
                               &CmdSaveDocument);

// The document a library file holds opened as the active document, as a
// module's open of a file does; a relative path is read from the session's
// output folder.
int CmdOpenDocument(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: open-document <file>");
    return 1;
  }
  fs::path path(args[0]);
  if (path.is_relative()) path = fs::path(s.outDir) / path;
  ModuleScope scope(s.host, nullptr);
  if (!OpenFile(s.host, path)) {
    s.Fail("open-document: " + (LastLibraryError(s.host).empty() ? path.string() : LastLibraryError(s.host)));
    return 1;
  }
  return 0;
}
SessionCommand openDocumentCmd("open-document", "open-document <file>  opens a library file as the active document",
                               &CmdOpenDocument);

int CmdDocuments(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: documents");
    return 1;
  }
  for (const auto& line : Documents(s.host).journal) s.out << "document " << line << "\n";
  return 0;
}
SessionCommand documentsCmd("documents", "documents  prints what was done with documents and their files", &CmdDocuments);

// The open documents in the order they were opened, one line each: number,
// "*" for the active one, the file (or "untitled") and the object count.
int CmdOpenDocuments(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: open-documents");
    return 1;
  }
  const Document* active = &s.host.Doc();
  for (size_t i = 0; i < s.host.DocumentCount(); ++i) {
    const Document& document = s.host.DocumentAt(i);
    const auto* file = static_cast<const DocumentFileState*>(s.host.DocumentStateAt(i, "document.file").get());
    const bool named = file && !file->untitled && !file->path.empty();
    s.out << "open-document " << (i + 1) << (&document == active ? " * " : "   ")
          << (named ? ToUtf8(file->path) : std::string("untitled")) << " objects " << document.Size() << "\n";
  }
  return 0;
}
SessionCommand openDocumentsCmd("open-documents", "open-documents  lists the open documents, the active one marked *",
                                &CmdOpenDocuments);

// activate-document <n>: the n-th open document (1-based, as open-documents
// numbers them) becomes the active one.
int CmdActivateDocument(Session& s, const std::vector<std::string>& args) {
  int32_t number = 0;
  if (args.size() != 1 || !ParseInteger(args[0], number) || number < 1 || size_t(number) > s.host.DocumentCount()) {
    s.Fail("usage: activate-document <n>  (1 to " + std::to_string(s.host.DocumentCount()) + ")");
    return 1;
  }
  s.host.ActivateDocument(&s.host.DocumentAt(size_t(number - 1)));
  return 0;
}
SessionCommand activateDocumentCmd("activate-document", "activate-document <n>  makes the n-th open document active",
                                   &CmdActivateDocument);

// A new untitled document opened beside the others and made active, as a
// module's open of a new document does.
int CmdNewDocument(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: new-document");
    return 1;
  }
  ModuleScope scope(s.host, nullptr);
  s.host.OpenDocument(std::make_unique<Document>());
  SetActiveFile(s.host, {}, true);
  Documents(s.host).journal.push_back("open new");
  return 0;
}
SessionCommand newDocumentCmd("new-document", "new-document  opens a new untitled document as the active one",
                              &CmdNewDocument);

// The active document closed, as a module's close does: the one active
// before it is active again.
int CmdCloseDocument(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: close-document");
    return 1;
  }
  ModuleScope scope(s.host, nullptr);
  CloseActive(s.host);
  return 0;
}
SessionCommand closeDocumentCmd("close-document", "close-document  closes the active document", &CmdCloseDocument);

}  // namespace
}  // namespace ydhost
