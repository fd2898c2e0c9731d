// Another run of the tool writing the state folder's files, as a second window would:
//   vomar_own_files log FOLDER LINES      appends LINES lines to the day's log in FOLDER (the tests'
//                                         clock: 2024-06-15 10:30:00), prints "done", then waits
//                                         until its input ends or it is killed
//   vomar_own_files names FILE RUN COUNT  adds the names runRUN-0 ... to the list FILE, prints
//                                         "done", exits with the number of adds that failed
#include <cstdio>
#include <string>

#include "platform/log/LogFile.h"
#include "platform/state/NameList.h"
#include "support/FakeClock.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "log") {
    testsupport::FakeClock clock;
    platform::LogFile log(argv[2], clock, "run");
    const int lines = std::stoi(argv[3]);
    for (int i = 0; i < lines; ++i)
      if (log.Append("  linia " + std::to_string(i)) != 0) return 3;
    std::printf("done\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
  }
  if (argc == 5 && std::string(argv[1]) == "names") {
    const std::string run = argv[3];
    const int count = std::stoi(argv[4]);
    std::printf("done\n");
    std::fflush(stdout);
    int failed = 0;
    for (int n = 0; n < count; ++n) failed += platform::NameListAdd(argv[2], "run" + run + "-" + std::to_string(n)) != 0;
    return failed;
  }
  return 2;
}
