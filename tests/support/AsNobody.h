#pragma once
// Root passes every permission check of the kernel, so a fault that only an ordinary user meets
// stays hidden in a run as root (as CI runs). These run a test, or a piece of one, as the user
// "nobody" too.

#include <sys/types.h>

#include <functional>
#include <string>

namespace testsupport {

inline constexpr uid_t kNobody = 65534;

// Gives every entry below host folder root (root included) to "nobody"; false when that fails.
bool GiveToNobody(const std::string& root);

// Runs body in a child process that has taken the identity of "nobody"; the child's failures fail
// the test.
void AsNobody(const std::function<void()>& body);

// Runs body as whoever runs the tests and, when that is root, again as "nobody". The body makes
// what it works on itself, so that in the child it belongs to "nobody".
void AsRootAndAsNobody(const std::function<void()>& body);

// True in the run as "nobody" that RunAsNobody started: the test then plays the user's part.
bool InNobodyRun();

// Runs the current test of this program again as "nobody", in a process of its own started afresh,
// with the drives under drivesRoot (TempDrives takes them as they are) and a home of its own; its
// failures become this test's. Needs root.
void RunAsNobody(const std::string& drivesRoot);

}  // namespace testsupport
