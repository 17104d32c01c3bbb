// Small adapters over the host document: whether a name exists, the name of
// the active document, a renamer that moves a named object out of the way
// under a temporary name and gives the name back, and the view matrix of the
// current container for the symbol previews.
#pragma once

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Shelving {

class INameFinder {
 public:
  virtual ~INameFinder() = default;
  virtual bool NameExists(const TXString& name) const = 0;
};
class YDNameFinder : public INameFinder {
 public:
  bool NameExists(const TXString& name) const override;
};

class IRJDocument {
 public:
  virtual ~IRJDocument() = default;
  virtual TXString GetDocumentName() const = 0;
};
// The file name of the active document; empty without the file service.
class RJDocument : public IRJDocument {
 public:
  TXString GetDocumentName() const override;
};

// Destroying the renamer gives no name back: only Restore does.
class TemporaryObjectRenamer {
 public:
  virtual ~TemporaryObjectRenamer() = default;
  // Only when the name is a symbol definition's.
  virtual void RenameSymbolDefinition(const TXString& name);
  virtual void RenameNamedObject(const TXString& name);
  virtual void Restore();
  TXString GetTemporaryName() const { return fTemporaryName; }

 private:
  void Rename(KDObjectHandle object, const TXString& name);
  TXString fPreviousName;
  TXString fTemporaryName;
  KDObjectHandle fObject = nullptr;
};

class ViewMatrixSaver {
 public:
  ViewMatrixSaver();
  void Restore() const;
  KDObjectHandle GetContainer() const { return fContainer; }
  const TransformMatrix& GetMatrix() const { return fMatrix; }

 private:
  KDObjectHandle fContainer = nullptr;
  TransformMatrix fMatrix;
};

// The isometric view of the current container.
void SetIsometricView();

}  // namespace Shelving
