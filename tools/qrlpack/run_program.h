// Starts another program with separate arguments (no shell between, so no
// file name can change what runs) and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace qrlpack {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

// Runs `program` (looked up on PATH when it names no folder) with `arguments`
// (UTF-8) and an empty standard input, and waits for it. False, with `error`,
// when it could not be started.
bool RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                ProgramResult* result, std::string* error);

}  // namespace qrlpack
