// The qrlpack command line, callable in-process for tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qrlpack {

enum ExitStatus { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// `args` excludes the program name; texts are UTF-8. Results go to `out`,
// messages to `err`.
int RunQrlpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qrlpack
