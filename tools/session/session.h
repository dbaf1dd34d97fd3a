// A command session over standard input and output, shared by the test tools
// that serve a whole test from one process (qrldrive, qrlide): each line
// read is one command, answered by its output and an end line with its exit
// code, instead of one process started per command.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qrl::session {

// A message line (an error, a note) starts with kMessageMark; the end of a
// reply is kEndMark, the exit code and " ID" when the command line started
// with kIdMark and ID, so that the other side can pass over a reply to a
// command it gave up on.
constexpr char kMessageMark = '\x1f';
constexpr char kEndMark = '\x1e';
constexpr char kIdMark = '\x1d';

// Splits a line into words; "double quotes" keep blanks, and "" inside
// quotes is one quote. A line whose first word starts with '#' is a comment
// ("#100" further on is a word). False for an unclosed quote.
bool SplitLine(const std::wstring& line, std::vector<std::wstring>* words);

// One line from standard input, without its line end; false at its end.
// `pending` keeps what was read past the line for the next call.
bool ReadLine(std::string* pending, std::string* line);

// Serves until standard input ends: each line's words (UTF-8) go to `run`,
// its exit code to `end` with the line's ID. A line that cannot be split is
// answered `badLine(text)`'s code.
void Serve(const std::function<int(const std::vector<std::wstring>&)>& run,
           const std::function<int(const std::wstring&)>& badLine,
           const std::function<void(int, const std::string&)>& end);

// The end line of a reply, with its line end.
std::string EndLine(int code, const std::string& id);

}  // namespace qrl::session
