// Writes a named symbol of the document into the user's custom-defaults file
// of one kind (or the material sets' file), making the file from the blank
// template first when it is not there yet.
#pragma once

#include <cstdint>

#include "ResourceLists.h"
#include "TXString.h"

namespace Shelving {

class ICustomDefaultsCreator {
 public:
  virtual ~ICustomDefaultsCreator() = default;
  virtual int32_t CreateCustomDefault(const TXString& symbolName) = 0;
  virtual int32_t Succeeded() const = 0;
  virtual TXString GetFilePath() const = 0;
};

class CustomDefaultsCreator : public ICustomDefaultsCreator {
 public:
  explicit CustomDefaultsCreator(const CustomDefaultsPaths& paths) : fPaths(&paths) {}
  // A design of that name already in the file is replaced by this one.
  int32_t CreateCustomDefault(const TXString& symbolName) override;
  int32_t Succeeded() const override { return fSucceeded; }
  TXString GetFilePath() const override { return fFilePath; }
  // The root folder and the kind's folder made when missing; the file's path.
  TXString CustomDefaultsFilePath() const;

 private:
  int32_t fSucceeded = 0;
  TXString fFilePath;
  const CustomDefaultsPaths* fPaths;
};

}  // namespace Shelving
