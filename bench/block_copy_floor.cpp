// The yardstick of XferFile's own cost: the kernel copying one file to another in calls of 50,000
// bytes, the tool's block, and nothing else (no path resolution, no attributes, no status text).
//   block_copy_floor SOURCE TARGET
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: block_copy_floor SOURCE TARGET\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) {
    std::perror("open");
    return 1;
  }
  for (;;) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, 50000, 0);
    if (n == 0) break;
    if (n < 0) {
      std::perror("copy_file_range");
      return 1;
    }
  }
  close(in);
  return close(out) == 0 ? 0 : 1;
}
