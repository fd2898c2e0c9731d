// The yardstick of XferFile's own cost: one kernel copy call for the whole file (more only where
// the kernel stops short), and nothing else: no path resolution, no attributes, no status text.
//   one_call_copy SOURCE TARGET
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: one_call_copy SOURCE TARGET\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  struct stat st {};
  if (in < 0 || out < 0 || fstat(in, &st) != 0) {
    std::perror("open");
    return 1;
  }
  for (off_t left = st.st_size; left > 0;) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
    if (n <= 0) {
      std::perror("copy_file_range");
      return 1;
    }
    left -= n;
  }
  close(in);
  return close(out) == 0 ? 0 : 1;
}
