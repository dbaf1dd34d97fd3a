/*
 * Tests a folder in two steps, first its characters and then the length of the longest path in it,
 * so NotAnsi wins when both fail.
 */
#include "core/install_path_check.h"

#include <algorithm>

#include "core/encoding.h"
#include "core/safe_temp_name.h"
#include "core/text_functions.h"

namespace qrl {

InstallPathCheck CheckInstallPath(std::wstring_view folder, const std::vector<std::wstring>& names) {
  bool lossless = true;
  TextToAnsi(folder, &lossless);
  if (!lossless) return InstallPathCheck::NotAnsi;
  std::size_t longest = kSafeTempNameLength;
  for (const auto& name : names) longest = std::max(longest, name.size());
  // Only the length counts, so filler stands for the longest name.
  const std::wstring path = JoinPath(std::wstring(folder), std::wstring(longest, L'x'));
  return path.size() > kMaxToolPath ? InstallPathCheck::TooLong : InstallPathCheck::Ok;
}

}  // namespace qrl
