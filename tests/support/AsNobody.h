#pragma once
// Runs the test that is running again, in a process of its own as the ordinary user "nobody", on
// the drives it prepared as root: root passes every permission check of the kernel, so a fault that
// only a user meets (a file of another user) shows only in a run as one.

#include <string>

namespace testsupport {

// True in the run as "nobody" that RunAsNobody started: the test then plays the user's part.
bool InNobodyRun();

// Gives a host file or folder, and everything in it, to "nobody".
void GiveToNobody(const std::string& hostPath);

// Runs the current test of this program again as "nobody", with the drives under drivesRoot
// (TempDrives takes them as they are) and a home of its own; its failures become this test's.
// Needs root.
void RunAsNobody(const std::string& drivesRoot);

}  // namespace testsupport
