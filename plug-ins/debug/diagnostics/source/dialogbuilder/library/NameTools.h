// Text helpers of the generators and of the drawn captions: variable
// references ("$name(default)"), width-group names ("#name"), identifiers and
// quoted literals.
#pragma once

#include <cstddef>

#include "TXString.h"

namespace DialogBuilder::Library {

class CNameTools {
 public:
  explicit CNameTools(const TXString& text) : fText(text) {}
  virtual ~CNameTools() = default;

  bool IsVariable() const;
  bool IsWidthGroup() const;
  TXString GetDefaultText() const;
  TXString GetIdentifier() const;
  TXString GetVariableName() const;
  TXString GetStringExpression(const TXString& index) const;
  TXString GetSingleQuotedText() const;
  TXString GetResourceText() const { return GetSingleQuotedText(); }
  TXString GetDoubleQuotedText() const;

 private:
  TXString BaseText() const { return IsVariable() ? GetDefaultText() : fText; }
  const TXString& fText;
};

TXString PadToLength(const TXString& text, size_t length);

}  // namespace DialogBuilder::Library
