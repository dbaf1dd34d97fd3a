// The driver's commands. Each runs once; lookups and conditions are retried
// until the time limit.
#pragma once

#include "finder.h"

#include <string>
#include <vector>

namespace qrldrive {

// kInternal: the driver itself failed (an unexpected exception or a crash),
// so that a test can tell its own harness from the program it drives.
enum Exit : int { kOk = 0, kNotMet = 1, kUsage = 2, kInternal = 3 };

struct Options {
  WindowQuery window;
  bool has_window = false;
  double timeout_s = 10.0;
  bool mouse = false;     // clicks by mouse messages, also for plain buttons
  bool post = false;      // keys posted to the focused control
  bool client = false;    // screenshot of the client area only
  bool contains = false;  // wait-text: the text only has to contain the wanted one
  UINT query = 0;         // items: a private message asked for each item's state
};

// Parses options (anywhere among the words) on top of `defaults`; the other
// words go to `rest`. kOk, or kUsage after printing why.
int ParseOptions(const std::vector<std::wstring>& args, const Options& defaults, Options* out,
                 std::vector<std::wstring>* rest);

// Runs one command: its words and options on top of `defaults`.
int RunCommand(const std::vector<std::wstring>& args, const Options& defaults);

const wchar_t* UsageText();

}  // namespace qrldrive
