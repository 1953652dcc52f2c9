/*
 * Finds an Xvfb binary, forks it and waits for the display number it reports over a pipe, then
 * exports that as DISPLAY for this process. All of this runs inside the constructor, on the first
 * Get(), so that call must come before anything reads DISPLAY.
 */
#include "tests/testkit/XvfbDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tv::test {
namespace {
std::string FindXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t colon = dirs.find(':', start);
    const std::string dir = dirs.substr(start, colon - start);
    const std::filesystem::path p = std::filesystem::path(dir.empty() ? "." : dir) / "Xvfb";
    if (access(p.c_str(), X_OK) == 0) return p.string();
    if (colon == std::string::npos) break;
    // For "/a:" start becomes 3, equal to the size, so the loop runs once more and the empty last
    // entry is searched as ".".
    start = colon + 1;
  }
  return {};
}
}  // namespace

XvfbDisplay& XvfbDisplay::Get() {
  static XvfbDisplay d;
  return d;
}

XvfbDisplay::XvfbDisplay() {
  const std::string xvfb = FindXvfb();
  if (xvfb.empty()) {
    const char* display = std::getenv("DISPLAY");
    available_ = display && *display;
    why_ = available_ ? "" : "no Xvfb on PATH and no DISPLAY";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why_ = "no pipe for Xvfb";
    return;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    why_ = "cannot start Xvfb";
    return;
  }
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    // -displayfd: the server picks a free display and writes its number to us.
    execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
          "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit keeps the child from running the parent's exit handlers
    // and static destructors.
    _exit(127);
  }
  pid_ = pid;
  // With the parent's write end closed, a child that dies gives end of file at once instead of a
  // ten-second wait.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char buf[16];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
    if (number.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    why_ = "Xvfb did not start";
    return;
  }
  // A reply of "42\n" ends up as ":42".
  setenv("DISPLAY", (":" + number).c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  available_ = true;
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace tv::test
