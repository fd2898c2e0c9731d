// A tool of its own for the tests of starting programs on Windows, which a test can kill as an
// office's tool may be killed (support/HelperProcess.h):
//   open FILE FOLDER   starts FILE as an installer is started (the host's Shell), prints the
//                      error number of the start, then waits until its input ends
//   start FILE         prints "start", then runs FILE as the start command does and waits for it
// FILE and FOLDER in UTF-8.
#include <cstdio>
#include <string>

#include "platform/host/Host.h"
#include "platform/text/Cp1250.h"

int main() {
  const std::vector<std::string> args = platform::ProgramArguments(0, nullptr);
  if (args.size() == 4 && args[1] == "open") {
    const platform::HostServices host = platform::MakeHostServices();
    std::printf("%d\n", host.shell->Open(platform::Utf8ToCp1250(args[2]), platform::Utf8ToCp1250(args[3])));
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
  }
  if (args.size() == 3 && args[1] == "start") {
    std::printf("start\n");
    std::fflush(stdout);
    platform::StartReport report;
    return platform::StartInstalled(platform::Utf8ToCp1250(args[2]), std::nullopt, {"keyb pl 852"}, {}, report);
  }
  return 87;
}
