// The folder of an earlier installation of the library: PathQRL of the IDE's
// key. The configuration stage writes it under the local machine, or, where
// a standard user cannot write there, under the same key of the current
// user; the user's value is read first, then the machine's.
#pragma once

#include <optional>
#include <string>

namespace qrl {

class TQzRegManager;

// Empty when neither holds a folder, or the version has no IDE key. Leaves
// `reg` on the IDE's key under the local machine.
std::wstring ReadEarlierInstallDir(TQzRegManager& reg, int version);

// The IDE version whose installation `folder` holds, when it is another
// than `version` (see OtherVersionRecorded); the record beside it tells.
std::optional<int> OtherVersionInstalledIn(const std::wstring& folder, int version);

}  // namespace qrl
