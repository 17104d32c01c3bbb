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
#include "ydhost/Session.h"

namespace ydhost {

namespace fs = std::filesystem;

DocumentsState& Documents(Host& host) { return PartStateOf<DocumentsState>(host, "document.documents"); }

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

// A library file made the active document, its data records translated by
// the modules' translators; false when it cannot be read.
bool OpenFile(Host& host, const fs::path& path) {
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return false;
  auto document = std::make_unique<Document>();
  std::string error;
  if (!LoadLibraryFile(path, *document, error)) {
    SetLibraryError(host, error);
    return false;
  }
  host.ReplaceDocument(std::move(document));
  SetActiveFile(host, path, false);
  Documents(host).journal.push_back("open " + path.string());
  TranslateDocumentData(host);
  return true;
}

void Install(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::OpenDocumentPath>([&host](Yardlow::Filing::IFileIdentifier* file, bool) {
    DocumentsState& state = Documents(host);
    if (!file) {
      host.ReplaceDocument(std::make_unique<Document>());
      SetActiveFile(host, {}, true);
      state.savedViews.clear();
      state.currentView.clear();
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
    Documents(host).journal.push_back("save " + path.string());
    return true;
  });
  sdk.On<YDFC::SDKOps::CloseDocument>([&host]() {
    host.ReplaceDocument(std::make_unique<Document>());
    SetActiveFile(host, {}, true);
    DocumentsState& state = Documents(host);
    state.savedViews.clear();
    state.currentView.clear();
    state.journal.push_back("close");
    return false;
  });
  sdk.On<YDFC::SDKOps::ExportDocument>([&host](Yardlow::Filing::IFileIdentifier* file, int32_t) {
    fs::path path = PathOf(file);
    if (path.empty() || !Export(host, path)) return false;
    Documents(host).journal.push_back("export " + path.string());
    return true;
  });
  sdk.On<YDFC::SDKOps::GetSavedViewCount>([&host]() { return int32_t(Documents(host).savedViews.size()); });
  sdk.On<YDFC::SDKOps::GetSavedViewName>([&host](int32_t index, TXString& name) {
    const auto& views = Documents(host).savedViews;
    if (index < 1 || size_t(index) > views.size()) {
      name.Clear();
      return false;
    }
    SetText(name, views[size_t(index - 1)]);
    return true;
  });
  sdk.On<YDFC::SDKOps::RestoreSavedView>([&host](const TXString& name) {
    DocumentsState& state = Documents(host);
    const std::u16string wanted = FoldCase(Text(name));
    for (const auto& view : state.savedViews) {
      if (FoldCase(view) != wanted) continue;
      state.currentView = view;
      state.journal.push_back("restore " + ToUtf8(view));
      return true;
    }
    return false;
  });
  sdk.On<YDFC::SDKOps::ExportImageFile>([&host](Yardlow::Filing::IFileIdentifier* file,
                                                const Yardlow::SImageExportOptions&) {
    fs::path path = PathOf(file);
    if (path.empty() || !WritePlanImage(host, path)) return false;
    Documents(host).journal.push_back("image " + path.string());
    return true;
  });
}
HostPart part("documents from files", &Install);

int CmdSavedView(Session& s, const std::vector<std::string>& args) {
  if (args.empty()) {
    s.Fail("usage: saved-view <name>...");
    return 1;
  }
  for (const auto& name : args) Documents(s.host).savedViews.push_back(FromUtf8(name));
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
  if (!WriteLibraryFile(path, s.host.Doc(), error)) {
    s.Fail("save-document: " + (error.empty() ? path.string() : error));
    return 1;
  }
  SetActiveFile(s.host, path, false);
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

}  // namespace
}  // namespace ydhost
