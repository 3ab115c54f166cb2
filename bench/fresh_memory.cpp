// The reference of the large-menu start-up benchmark: the milliseconds this machine takes to
// hand a process PAGES pages of fresh memory, each written once. A large menu needs its text
// and its line index in fresh memory; on some virtual machines each page costs microseconds.
//   fresh_memory PAGES

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PAGES\n", argv[0]);
    return 2;
  }
  const long pages = std::atol(argv[1]);
  const long page = sysconf(_SC_PAGESIZE);
  if (pages <= 0) {
    std::printf("0.00\n");
    return 0;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::unique_ptr<char[]> memory(new char[static_cast<std::size_t>(pages * page)]);
  for (long i = 0; i < pages; ++i) memory[static_cast<std::size_t>(i * page)] = 1;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("%.2f\n", took.count());
  return memory[0] == 1 ? 0 : 1;
}
