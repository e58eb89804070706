/* Starts a program and prints the milliseconds until the first window is mapped on the X
   display, then, with --hold SECONDS, the share of one core the program used over that
   many seconds from 2 s after the map (from /proc/PID/stat), then ends it with SIGTERM.
   A benchmark's helper: it prints figures only.

     map_time [--hold SECONDS] PROGRAM [ARGUMENTS...]                                    */
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

/* utime + stime of a process, in clock ticks; -1 when it cannot be read. */
static long long CpuTicks(pid_t pid) {
  char path[64], text[4096];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE* file = fopen(path, "r");
  if (!file) return -1;
  const size_t size = fread(text, 1, sizeof text - 1, file);
  fclose(file);
  text[size] = 0;
  const char* rest = strrchr(text, ')'); /* the name may hold blanks */
  if (!rest) return -1;
  unsigned long long utime = 0, stime = 0;
  /* After the name: state and fields 4 to 13, then utime (14) and stime (15). */
  if (sscanf(rest + 2, "%*c %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu %llu", &utime, &stime) !=
      2) {
    return -1;
  }
  return (long long)(utime + stime);
}

int main(int argc, char** argv) {
  int first = 1;
  double hold = 0;
  if (argc > 2 && strcmp(argv[1], "--hold") == 0) {
    hold = atof(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    fprintf(stderr, "usage: map_time [--hold SECONDS] PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "map_time: no X display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const double start = Seconds();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[first], argv + first);
    _exit(127);
  }
  alarm(60 + (unsigned)hold);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  printf("map_ms %.1f\n", (Seconds() - start) * 1000.0);
  if (hold > 0) {
    sleep(2);
    const long long before = CpuTicks(child);
    const double from = Seconds();
    usleep((useconds_t)(hold * 1e6));
    const long long after = CpuTicks(child);
    const double span = Seconds() - from;
    if (before >= 0 && after >= 0) {
      printf("cpu_percent %.3f\n",
             100.0 * (double)(after - before) / (double)sysconf(_SC_CLK_TCK) / span);
    }
  }
  fflush(stdout);
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  return 0;
}
