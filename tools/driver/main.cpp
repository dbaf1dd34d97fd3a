// qrldrive: finds the windows of a running program and works them like a
// person, for the end-to-end tests. See UsageText for the commands.
#include "commands.h"
#include "output.h"
#include "session/session.h"

#include <windows.h>

#include <cwchar>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace qrldrive;

namespace {

std::string ReadAll(const std::wstring& path) {
  if (path == L"-") {
    std::string all;
    char buf[4096];
    DWORD got = 0;
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    while (ReadFile(in, buf, sizeof(buf), &got, nullptr) && got > 0) all.append(buf, got);
    return all;
  }
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return std::string(1, '\0');
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int RunScript(const std::wstring& path, const Options& defaults) {
  const std::string bytes = ReadAll(path);
  if (bytes == std::string(1, '\0')) {
    PrintError(L"cannot read script " + path);
    return kUsage;
  }
  std::istringstream lines(bytes);
  int number = 0;
  for (std::string raw; std::getline(lines, raw);) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<std::wstring> words;
    if (!qrl::session::SplitLine(FromUtf8(raw), &words)) {
      PrintError(L"line " + std::to_wstring(number) + L": unclosed quote");
      return kUsage;
    }
    if (words.empty()) continue;
    const int code = RunCommand(words, defaults);
    if (code != kOk) {
      PrintError(L"script stopped at line " + std::to_wstring(number));
      return code;
    }
  }
  return kOk;
}

// A session: commands read one line at a time until standard input ends,
// each answered by its output and an end line with its exit code. One
// driver process then serves a whole test, instead of one per step.
int Serve(const Options& defaults) {
  SetSessionOutput(true);
  qrl::session::Serve([&](const std::vector<std::wstring>& words) { return RunCommand(words, defaults); },
                      [](const std::wstring& line) {
                        PrintError(L"unclosed quote: " + line);
                        return kUsage;
                      },
                      PrintEnd);
  return kOk;
}

// A crash must not end the driver silently: a test that sees only a failed
// step could not tell the driver's fault from the program's.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  wchar_t text[96];
  swprintf(text, sizeof(text) / sizeof(text[0]), L"crashed: exception 0x%08lX at %p",
           static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
           info->ExceptionRecord->ExceptionAddress);
  PrintError(text);
  ExitProcess(kInternal);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetUnhandledExceptionFilter(ReportCrash);
  std::set_terminate([] {
    PrintError(L"crashed: an exception escaped");
    ExitProcess(kInternal);
  });
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == L"--help" || args[0] == L"-h") {
    PrintLine(UsageText());
    return args.empty() ? kUsage : kOk;
  }
  Options options;
  std::vector<std::wstring> rest;
  if (const int code = ParseOptions(args, Options{}, &options, &rest); code != kOk) return code;
  // "serve": the options given before it apply to every command it reads.
  if (!rest.empty() && rest[0] == L"serve") {
    if (rest.size() != 1) {
      PrintError(L"serve takes no argument");
      return kUsage;
    }
    return Serve(options);
  }
  // "script FILE": the options given before it apply to every line.
  if (!rest.empty() && rest[0] == L"script") {
    if (rest.size() != 2) {
      PrintError(L"script takes one file (or - for standard input)");
      return kUsage;
    }
    return RunScript(rest[1], options);
  }
  return RunCommand(args, Options{});
}
