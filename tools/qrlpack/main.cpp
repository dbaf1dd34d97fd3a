// qrlpack: makes, lists, verifies and unpacks setup payloads.
#include <iostream>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "qrlpack.h"

#ifdef _WIN32
// Windows passes the arguments as UTF-16, so each is converted to the UTF-8 that RunQrlpack
// expects.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(qrl::TextToUtf8(argv[i]));
  return qrlpack::RunQrlpack(args, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
  // Starting at argv + 1 leaves out the program name.
  return qrlpack::RunQrlpack(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
#endif
