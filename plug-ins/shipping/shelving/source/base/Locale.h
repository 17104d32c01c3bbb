// Whether the user's locale takes inch-based defaults: asked of the system's
// user default locale identifier on every call, through a getter that tests
// replace.
#pragma once

#include <cstdint>
#include <functional>

namespace Shelving {

class IRJLocale {
 public:
  virtual ~IRJLocale() = default;
  virtual bool IsNorthAmerican() const = 0;
  virtual bool IsJapanese() const = 0;
};

class RJLocale : public IRJLocale {
 public:
  bool IsNorthAmerican() const override;
  bool IsJapanese() const override;
};

void GetUserLanguage(uint16_t& primary, uint16_t& sublanguage);
// Replaces the source of the locale identifier (empty: the system's).
void SetUserLCIDSource(std::function<uint32_t()> source);

}  // namespace Shelving
