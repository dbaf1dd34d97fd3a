// qrlpack's commands run in-process for the tests, and the files they read
// and write.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "qrlpack.h"

namespace qrl::testing {

// A file that cannot be opened reads as an empty string, without a test failure.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held; binary mode writes the bytes unchanged.
inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct ToolResult {
  int status;
  std::string out, err;
};

// Gives the command string streams for its output and errors, so a test can check the two apart
// from each other and from the status.
inline ToolResult RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = qrlpack::RunQrlpack(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace qrl::testing
