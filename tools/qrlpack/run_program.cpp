/*
 * Runs a child program with its standard output and error joined in one pipe, and gathers the text
 * and the exit code in a ProgramResult. The Windows and POSIX versions follow the same order: make
 * the pipe, start the child, close the parent's write end, read until the stream ends, then wait.
 * Reading has to come before waiting, because a child that fills the pipe blocks until someone
 * empties it, and both sides would then wait for each other.
 */
#include "run_program.h"

#ifdef _WIN32
#include <windows.h>

#include "command_line.h"
#include "core/encoding.h"
#include "ui/handles.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// POSIX leaves it to the program to declare this. It is handed to posix_spawnp so that the child
// gets the parent's environment.
extern char** environ;
#endif

namespace qrlpack {

#ifdef _WIN32
namespace {

std::string Win32Error(const std::string& what, DWORD code) {
  return what + " (error " + std::to_string(code) + ")";
}

// PATH only: CreateProcess would try the current folder first, where anyone
// could have left a program of that name.
std::wstring FindProgram(const std::wstring& program) {
  // A name with a folder or drive is used as given; whether it exists shows when the process is
  // started.
  if (program.find_first_of(L"\\/:") != std::wstring::npos) return program;
  const DWORD length = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (length == 0) return {};
  std::wstring path(length, L'\0');
  // The first call counts the terminating null and the second does not, so this resize drops it: a
  // PATH of 4 characters gives 5, then 4.
  path.resize(::GetEnvironmentVariableW(L"PATH", path.data(), length));
  wchar_t found[MAX_PATH * 4];
  const DWORD n = ::SearchPathW(path.c_str(), program.c_str(), L".exe", MAX_PATH * 4, found, nullptr);
  // SearchPathW returns 0 when nothing is found, and the size it needs when the buffer is too
  // small. Both come back as an empty string, which RunProgram reports as not found.
  return n > 0 && n < MAX_PATH * 4 ? std::wstring(found, n) : std::wstring();
}

}  // namespace

bool RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                ProgramResult* result, std::string* error) {
  const std::wstring exe = FindProgram(qrl::Utf8ToText(program));
  if (exe.empty()) {
    *error = "cannot find " + program + " on PATH";
    return false;
  }
  std::vector<std::wstring> words = {exe};
  for (const auto& a : arguments) words.push_back(qrl::Utf8ToText(a));
  // Not const, because CreateProcessW may write into the command line buffer it is given.
  std::wstring line = JoinCommandLine(words);

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  qrl::ui::UniqueKernelHandle readEnd, writeEnd;
  // Both ends are created inheritable. The read end is then withdrawn from inheritance, so that
  // the child receives the write end alone.
  if (!::CreatePipe(readEnd.put(), writeEnd.put(), &inherit, 0)) {
    *error = Win32Error("cannot make a pipe", ::GetLastError());
    return false;
  }
  ::SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
  // Gives the child an input that ends at once, so a program that prompts cannot wait for an
  // answer.
  qrl::ui::UniqueFile input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          &inherit, OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = writeEnd.get();
  startup.hStdError = writeEnd.get();
  PROCESS_INFORMATION info = {};
  if (!::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info)) {
    *error = Win32Error("cannot start " + qrl::TextToUtf8(exe), ::GetLastError());
    return false;
  }
  qrl::ui::UniqueKernelHandle process(info.hProcess), thread(info.hThread);
  // Only the child may hold the write end now, so the reads end with it.
  writeEnd.reset();
  result->output.clear();
  char buffer[4096];
  DWORD got = 0;
  // Once the last write end is closed, ReadFile fails with a broken pipe; that is the normal end
  // of this loop.
  while (::ReadFile(readEnd.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
    result->output.append(buffer, got);
  ::WaitForSingleObject(process.get(), INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.get(), &code);
  result->exitCode = static_cast<int>(code);
  // True means the program ran, not that it succeeded; the caller has to look at exitCode.
  return true;
}

#else

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Setting fd_ to -1 makes a second call harmless. Without it the destructor would close the
  // number again, which may by then belong to another open file.
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Frees the spawn file actions.
class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  // A copy would lead to the same actions being destroyed twice.
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

bool RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                ProgramResult* result, std::string* error) {
  int ends[2];
  // The flag closes both original ends when the child starts its program. The duplicates made on 1
  // and 2 below do not carry it, so they stay open.
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  Fd readEnd(ends[0]), writeEnd(ends[1]);
  SpawnActions actions;
  ::posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 1);
  ::posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), 2);
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of words, which must not be changed or freed before the
  // spawn. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The error number is the return value, not errno, hence strerror(spawned) below.
  const int spawned = ::posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (spawned != 0) {
    *error = "cannot start " + program + ": " + std::strerror(spawned);
    return false;
  }
  // Only the child may hold the write end now, so the reads end with it.
  writeEnd.reset();
  result->output.clear();
  char buffer[4096];
  for (;;) {
    // A read interrupted by a signal is repeated; any other error ends the loop and keeps what was
    // collected so far.
    const ssize_t got = ::read(readEnd.get(), buffer, sizeof buffer);
    if (got > 0) {
      result->output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *error = "lost " + program + ": " + std::strerror(errno);
      return false;
    }
  }
  // Follows the shell convention for a child ended by a signal: signal 9 gives 137.
  result->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

#endif

}  // namespace qrlpack
