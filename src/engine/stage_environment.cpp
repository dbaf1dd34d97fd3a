/*
 * Answers three questions about the environment for the PATH work: what the registry value holds
 * and as which type, how an entry looks expanded, and how much room the other variables take.
 * Failures give a usable fallback instead of an error.
 */
#include "engine/stage_environment.h"

#include <windows.h>

#include <cwchar>

#include "components/reg_manager.h"
#include "core/ordinal_case.h"
#include "ui/registry.h"

namespace qrl {

PathValue ReadPathValue(TQzRegManager& reg) {
  switch (reg.ValueType(L"", kPathValueName)) {
    case ui::RegDataType::String: return {PathValueType::String, reg.ReadString(L"", kPathValueName, L"")};
    case ui::RegDataType::ExpandString:
      return {PathValueType::ExpandString, reg.ReadExpandString(L"", kPathValueName, L"")};
    default:
      // A value of another type is told apart from none at all; its data is not read.
      return {reg.ValueExists(L"", kPathValueName) ? PathValueType::Other : PathValueType::Missing, L""};
  }
}

std::wstring ExpandWithEnvironment(std::wstring_view text) {
  const std::wstring in(text);
  const DWORD needed = ::ExpandEnvironmentStringsW(in.c_str(), nullptr, 0);
  if (needed == 0) return in;
  std::wstring out(needed, L'\0');
  const DWORD got = ::ExpandEnvironmentStringsW(in.c_str(), out.data(), needed);
  // Both counts include the final NUL; a larger second count means the text grew in between, and
  // the unexpanded text is returned.
  if (got == 0 || got > needed) return in;
  out.resize(got - 1);
  return out;
}

std::size_t OtherEnvironmentSize() {
  wchar_t* block = ::GetEnvironmentStringsW();
  if (!block) return 0;
  // Starts at 1 for the block's final NUL: "A=1" beside a PATH gives 1 + 4 = 5.
  std::size_t size = 1;
  for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1)
    if (!StartsWithOrdinalNoCase(entry, L"PATH=")) size += std::wcslen(entry) + 1;
  ::FreeEnvironmentStringsW(block);
  return size;
}

}  // namespace qrl
