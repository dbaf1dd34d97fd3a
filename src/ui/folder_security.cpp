/*
 * Reads the process user's SID as text and creates folders with a given security descriptor,
 * reporting each new folder to an optional hook. Buffers that Windows allocates are held by
 * UniqueLocalMemory, so they are freed on every return.
 */
#include "ui/folder_security.h"

#include <windows.h>
#include <sddl.h>

#include <utility>
#include <vector>

#include "ui/handles.h"

namespace qrl::ui {

namespace {

// What the security functions allocate for their caller with LocalAlloc.
struct LocalMemoryTraits {
  using Handle = HLOCAL;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::LocalFree(h); }
};
using UniqueLocalMemory = UniqueHandle<LocalMemoryTraits>;

FolderMadeHook& Hook() {
  // Made on first use, so it does not depend on the order in which globals are initialised.
  static FolderMadeHook hook;
  return hook;
}

}  // namespace

FolderMadeHook SetFolderMadeHook(FolderMadeHook hook) { return std::exchange(Hook(), std::move(hook)); }

std::wstring CurrentUserSidText() {
  UniqueKernelHandle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) return {};
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  // The call above has no buffer and is expected to fail; it only reports the size needed.
  if (size == 0) return {};
  std::vector<BYTE> buffer(size);
  if (!::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
  wchar_t* text = nullptr;
  if (!::ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
  // Frees the system's text after the returned string has copied it.
  const UniqueLocalMemory owner(text);
  return text;
}

bool CreateFolderWithAccess(const std::wstring& folder, const std::wstring& sddl, unsigned long* error) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    if (error) *error = ::GetLastError();
    return false;
  }
  const UniqueLocalMemory owner(descriptor);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  if (!::CreateDirectoryW(folder.c_str(), &attributes)) {
    if (error) *error = ::GetLastError();
    return false;
  }
  // The descriptor is freed when this function returns, so a hook must copy what it wants to keep.
  if (Hook()) Hook()(folder, descriptor);
  return true;
}

}  // namespace qrl::ui
