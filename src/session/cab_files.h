// The archive reader: writes the files of a comps.pkg archive into a folder.
#pragma once

#include <string>

namespace qrl {

// Writes every file of the archive into targetFolder (which must exist; the
// setup gives it a work folder of its own), replacing files of the same name. True when the whole archive was read and
// written; false on any failure: the archive cannot be opened, a record runs
// past its end, a record's name is not a plain file name, or a file cannot
// be written. fileCount is always set, to the number of files completely
// written; those stay when a later record fails. A file that cannot be
// written whole is removed, so a failure never leaves a half-written file
// under a record's name.
bool ExtractPackage(const std::wstring& archiveFile, const std::wstring& targetFolder,
                    int& fileCount);

}  // namespace qrl
