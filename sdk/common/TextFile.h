#pragma once
// Whole text files of the local services' data (kept values, stored records).
#include <optional>
#include <string>
#include <system_error>

namespace Sdk {

// The file's text; none when it cannot be read (also when it does not exist).
std::optional<std::string> ReadTextFile(const std::string& path);
// Writes the text to path + ".tmp" and renames that over path, so a reader sees the old text or
// the new one, never a part; the error of the step that failed.
std::error_code WriteTextFileAtomically(const std::string& path, const std::string& text);

}  // namespace Sdk
