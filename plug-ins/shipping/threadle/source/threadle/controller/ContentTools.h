// The two maintenance tools of the shipped node library: the updater takes
// every node script of the content documents from its source file, re-reads
// the node definitions and writes the localized-strings file; the exporter
// writes each node's script into a source file of its own and makes the
// script a reference to that file.
#pragma once

#include <map>
#include <set>

#include "HostFiling.h"
#include "ModuleLink.h"

namespace Threadle::Tools {

// Texts compared ignoring case, for paths and file names.
struct NoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const;
};

// Carriage return, line feed, tab and double quote as \r \n \t \"; a
// backslash stays as it is.
TXString EscapeDescription(const TXString& text);
// A folder path as both tools hand it to a folder identifier: one
// trailing backslash removed, every backslash doubled.
TXString NormalizeFolderPath(const TXString& path);
// A node name made a file name that stays in its folder: separators,
// characters files cannot hold and control characters become "_", leading
// dots are dropped, and an empty name becomes "Node". Document and node
// names come from the documents read, which anyone may have written: taken
// as they are, a name such as "../../x" would write outside the folder.
TXString FileSafeName(const TXString& name);

class CContentFilesUpdater {
 public:
  CContentFilesUpdater() = default;
  virtual ~CContentFilesUpdater() = default;
  CContentFilesUpdater(const CContentFilesUpdater&) = delete;
  CContentFilesUpdater& operator=(const CContentFilesUpdater&) = delete;

  void UpdateDefaultContent();
  void UpdateContent(const TXString& folderPath);
  // One line of the log file; fresh starts the file anew.
  void Log(const TXString& text, bool fresh);

  // What the run accumulated for the localized-strings file.
  const TXString& GetLocalizedText() const { return fLocalizedText; }

 private:
  void UpdateDocument(Yardlow::Filing::IFileIdentifier* file);
  void CollectSources();
  void UpdateNode(KDObjectHandle object);
  void AddLocalizedLines(KDObjectHandle node);
  void WriteLocalizedFile();

  TXString fLocalizedText;
  std::set<TXString, NoCaseLess> fSourceFiles;
  std::map<TXString, TXString, NoCaseLess> fSourceNames;
};

class CScriptExporter {
 public:
  CScriptExporter() = default;
  virtual ~CScriptExporter() = default;
  void ExportFolder(const TXString& folderPath);

 private:
  void ExportDocument(Yardlow::Filing::IFileIdentifier* file);
};

}  // namespace Threadle::Tools
