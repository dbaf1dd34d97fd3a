// The setup's work folders (qrl<N> under the user's temporary folder) and the
// removal of a folder's files.
#pragma once

#include <string>

#include "core/text_functions.h"  // JoinPath

namespace qrl {

// Creates a fresh folder TempDir() + "qrl<N>" and returns its path; N is the
// first number from 0 whose folder this call itself creates, so two setups
// started at once never share one. Missing parents of the temporary folder
// are created. Empty when no folder could be made (also when the system
// reports no temporary folder).
std::wstring CreateWorkDir();

// Deletes the files (not the folders) of `path` that match `mask`, stopping
// at the first that cannot be deleted. True when no deletion failed, also
// when nothing matched.
bool DeleteFiles(const std::wstring& path, const std::wstring& mask);

}  // namespace qrl
