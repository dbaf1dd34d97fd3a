// Filling the output folders into a compiler configuration template such as
// -LE"%s" / -LN"%s".
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

// A template that does not fit its string arguments.
class ConfigFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Formats `pattern` with string arguments: "%s" takes the next argument and
// "%%" gives "%"; surplus arguments are ignored. A conversion may carry an
// argument index ("%1:s", after which counting goes on from there), a "-" for
// left alignment, a width and a ".precision" (the most characters taken).
// Throws ConfigFormatError for more "%s" than arguments, for any other
// conversion (they all need numbers or pointers), for a "*" width and for a
// "%" at the end of the text.
std::wstring FormatConfigTemplate(std::wstring_view pattern,
                                  const std::vector<std::wstring>& args);

// The same over a file's lines: the whole text, every line followed by CR LF,
// is formatted and split back into lines.
std::vector<std::wstring> FormatConfigLines(const std::vector<std::wstring>& lines,
                                            const std::vector<std::wstring>& args);

// The arguments of the two templates: the runtime package's configuration
// takes the package and the symbol folder, the design package's may use a
// third placeholder that receives the symbol folder again.
std::vector<std::wstring> RuntimeConfigArguments(const std::wstring& dplOutputDir,
                                                 const std::wstring& dcpOutputDir);
std::vector<std::wstring> DesignConfigArguments(const std::wstring& dplOutputDir,
                                                const std::wstring& dcpOutputDir);

}  // namespace qrl
