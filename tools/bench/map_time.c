/* Starts a program and prints the milliseconds until the first window is mapped on the X
   display, then, with --hold SECONDS, the share of one core the program used over that
   many seconds from 2 s after the map (the run time of its threads from their schedstat),
   then ends it with SIGTERM. With --server PID also the share the process PID (the X
   server) used over the same span. A benchmark's helper: it prints figures only.

     map_time [--hold SECONDS [--server PID]] PROGRAM [ARGUMENTS...]                     */
#include <X11/Xlib.h>
#include <dirent.h>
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

/* Nanoseconds a process's threads have run (the first field of each task's schedstat),
   -1 when it cannot be read: finer than the clock ticks of /proc/PID/stat, which at 0.5% of
   a core over 20 s would count 10 ticks. */
static long long CpuNanoseconds(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* tasks = opendir(path);
  if (!tasks) return -1;
  long long total = 0;
  const struct dirent* entry;
  while ((entry = readdir(tasks)) != NULL) {
    if (entry->d_name[0] == '.') continue;
    char stat_path[400];
    snprintf(stat_path, sizeof stat_path, "%s/%s/schedstat", path, entry->d_name);
    FILE* file = fopen(stat_path, "r");
    if (!file) continue; /* a thread that has just ended */
    long long ran = 0;
    if (fscanf(file, "%lld", &ran) == 1) total += ran;
    fclose(file);
  }
  closedir(tasks);
  return total;
}

int main(int argc, char** argv) {
  int first = 1;
  double hold = 0;
  pid_t server = 0;
  if (argc > 2 && strcmp(argv[1], "--hold") == 0) {
    hold = atof(argv[2]);
    first = 3;
    if (argc > 4 && strcmp(argv[3], "--server") == 0) {
      server = (pid_t)atoi(argv[4]);
      first = 5;
    }
  }
  if (first >= argc) {
    fprintf(stderr, "usage: map_time [--hold SECONDS [--server PID]] PROGRAM [ARGUMENTS...]\n");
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
    const long long before = CpuNanoseconds(child);
    const long long server_before = server > 0 ? CpuNanoseconds(server) : -1;
    const double from = Seconds();
    usleep((useconds_t)(hold * 1e6));
    const long long after = CpuNanoseconds(child);
    const long long server_after = server > 0 ? CpuNanoseconds(server) : -1;
    const double span = Seconds() - from;
    if (before >= 0 && after >= 0) {
      printf("cpu_percent %.3f\n", 100.0 * (double)(after - before) / 1e9 / span);
    }
    if (server_before >= 0 && server_after >= 0) {
      printf("server_cpu_percent %.3f\n",
             100.0 * (double)(server_after - server_before) / 1e9 / span);
    }
  }
  fflush(stdout);
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  return 0;
}
