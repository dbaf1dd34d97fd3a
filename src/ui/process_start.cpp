/*
 * Starts a child process with inheritance switched on but narrowed to a given set of handles where
 * the system can do that. AttributeList looks up the three kernel32 functions at run time and owns
 * the list's memory. StartInheriting fills the list, attaches it to the startup data and calls
 * CreateProcessW while both the list and the handle array are still alive.
 */
#include "ui/process_start.h"

#include "ui/system_exports.h"

namespace qrl::ui {

namespace {

// What the headers keep for Windows Vista on: STARTUPINFOEXW, the handle
// list attribute and the flag that says the attribute list is there.
struct StartupInfoWithList {
  // This must stay the first member: CreateProcessW gets a pointer to it and, told by the flag and
  // cb, reads lpAttributeList behind it.
  STARTUPINFOW StartupInfo;
  void* lpAttributeList;
};
constexpr DWORD_PTR kHandleListAttribute = 0x20002;  // PROC_THREAD_ATTRIBUTE_HANDLE_LIST
constexpr DWORD kExtendedStartupInfo = 0x80000;      // EXTENDED_STARTUPINFO_PRESENT

using InitializeFn = BOOL(WINAPI*)(void*, DWORD, DWORD, PSIZE_T);
using UpdateFn = BOOL(WINAPI*)(void*, DWORD, DWORD_PTR, PVOID, SIZE_T, PVOID, PSIZE_T);
using DeleteFn = VOID(WINAPI*)(void*);

// A process attribute list of one attribute, none where Windows lacks them.
class AttributeList {
 public:
  AttributeList() {
    if (!initialize_ || !update_ || !delete_) return;
    SIZE_T size = 0;
    // The first call has no buffer and is expected to fail; it only reports the bytes needed for
    // one attribute. list_ is set only if the second call succeeds, so the destructor never
    // deletes a list that was not initialized.
    initialize_(nullptr, 1, 0, &size);
    if (size == 0) return;
    buffer_.resize(size);
    if (initialize_(buffer_.data(), 1, 0, &size)) list_ = buffer_.data();
  }
  ~AttributeList() {
    if (list_ != nullptr) delete_(list_);
  }
  AttributeList(const AttributeList&) = delete;
  AttributeList& operator=(const AttributeList&) = delete;
  bool Supported() const { return initialize_ && update_ && delete_; }
  void* get() const { return list_; }
  bool Update(DWORD_PTR attribute, void* value, SIZE_T size) {
    return list_ != nullptr && update_(list_, 0, attribute, value, size, nullptr, nullptr);
  }

 private:
  static inline const auto initialize_ =
      SystemFunction<InitializeFn>(L"kernel32.dll", "InitializeProcThreadAttributeList");
  static inline const auto update_ = SystemFunction<UpdateFn>(L"kernel32.dll", "UpdateProcThreadAttribute");
  static inline const auto delete_ = SystemFunction<DeleteFn>(L"kernel32.dll", "DeleteProcThreadAttributeList");
  // Holds the memory list_ points into, which is why the class cannot be copied.
  std::vector<unsigned char> buffer_;
  void* list_ = nullptr;
};

}  // namespace

bool StartInheriting(const wchar_t* program, std::wstring commandLine, const wchar_t* folder,
                     const std::vector<HANDLE>& inherited, DWORD flags, STARTUPINFOW startup,
                     PROCESS_INFORMATION& info) {
  StartupInfoWithList si{startup, nullptr};
  si.StartupInfo.cb = sizeof si.StartupInfo;
  AttributeList list;
  // The attribute list keeps a pointer to this array, not a copy, so the array has to live until
  // CreateProcessW returns.
  std::vector<HANDLE> handles = inherited;
  if (list.Supported()) {
    // If the list exists but cannot be filled, nothing is started, because the child would
    // otherwise inherit every inheritable handle.
    if (!list.Update(kHandleListAttribute, handles.data(), handles.size() * sizeof(HANDLE))) return false;
    si.StartupInfo.cb = sizeof si;
    si.lpAttributeList = list.get();
    flags |= kExtendedStartupInfo;
  }
  // CreateProcessW may write into the command line, hence the parameter taken by value. TRUE is
  // needed even with a handle list.
  return ::CreateProcessW(program, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, folder,
                          &si.StartupInfo, &info) != 0;
}

}  // namespace qrl::ui
