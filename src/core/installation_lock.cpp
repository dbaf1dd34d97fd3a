/*
 * Folds the folder's letter case before hashing its UTF-8 bytes, so "C:\QRL" and "c:\qrl" give one
 * lock name.
 */
#include "core/installation_lock.h"

#include "core/encoding.h"
#include "core/ordinal_case.h"
#include "core/sha256.h"

namespace qrl {

std::wstring InstallationLockName(std::wstring_view storedFolder) {
  return L"Global\\QRLLibrary.Installation." + Utf8ToText(Sha256Hex(TextToUtf8(OrdinalUpperText(storedFolder))));
}

}  // namespace qrl
