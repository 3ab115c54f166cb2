#include "winapi/ExecOrInterpret.h"

#include <unistd.h>

#include <cerrno>

extern char** environ;

int ExecOrInterpret(char* const* Argv, char* const* Interpreted) {
  execve(Argv[0], Argv, environ);
  if (errno != EACCES || !Interpreted) return errno;
  execve(Interpreted[0], Interpreted, environ);
  return errno;
}
