// The smallest Qt program that shows a window: one empty QWidget. With
// LUMACREST_EXIT_AFTER_PAINT set it prints the milliseconds from process start to its first
// paint and ends, as the menu does under the same variable.

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {
double MillisecondsSinceProcessStart() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The kernel's start time of this process, in clock ticks since boot.
  unsigned long long startTicks = 0;
  if (std::FILE* stat = std::fopen("/proc/self/stat", "r")) {
    char buffer[1024];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    buffer[n] = '\0';
    const char* p = std::strrchr(buffer, ')');
    for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
    if (p) startTicks = std::strtoull(p + 1, nullptr, 10);
  }
  const double start = static_cast<double>(startTicks) * 1000.0 / sysconf(_SC_CLK_TCK);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - start;
}

class TWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (FDone || !std::getenv("LUMACREST_EXIT_AFTER_PAINT")) return;
    FDone = true;
    std::printf("%.1f\n", MillisecondsSinceProcessStart());
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }
  bool FDone = false;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TWindow window;
  window.resize(670, 459);
  window.show();
  return app.exec();
}
