#pragma once
// For the start-up benchmark: on a window's first paint, prints the milliseconds since the
// launcher started the process (LUMACREST_BENCH_START_NS, CLOCK_MONOTONIC), then ends the
// event loop once the paint has gone through.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

class TFirstPaintProbe : public QObject {
 public:
  static void Watch(QWidget* Window) { Window->installEventFilter(new TFirstPaintProbe(Window)); }

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint && !FSeen) {
      FSeen = true;
      QTimer::singleShot(0, qApp, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const char* start = std::getenv("LUMACREST_BENCH_START_NS");
        const double ns = now.tv_sec * 1e9 + now.tv_nsec - (start ? std::atof(start) : 0.0);
        std::printf("%.2f\n", ns / 1e6);
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return false;
  }

 private:
  explicit TFirstPaintProbe(QObject* Parent) : QObject(Parent) {}
  bool FSeen = false;
};
