#pragma once
// The version resource of a module, read through its first translation.
#include "windefs.h"

#include <optional>
#include <string>
#include <vector>

namespace tempra {

class ProjectRCVersion {
  public:
    explicit ProjectRCVersion(HMODULE module);

    bool IsValid() const { return !data_.empty() && !key_.empty(); }
    // The language-and-code-page key, e.g. "040904e4".
    const std::string& TranslationKey() const { return key_; }

    std::optional<std::string> GetProductName() const { return Value("ProductName"); }
    std::optional<std::string> GetProductVersion() const { return Value("ProductVersion"); }
    std::optional<std::string> GetCopyright() const { return Value("LegalCopyright"); }
    std::optional<std::string> GetDebug() const { return Value("SpecialBuild"); }

    // A string value of "\StringFileInfo\<key>\<name>"; empty when missing.
    std::optional<std::string> Value(const char* name) const;

  private:
    std::vector<char> data_; // our own copy of the resource
    std::string key_;
};

} // namespace tempra
