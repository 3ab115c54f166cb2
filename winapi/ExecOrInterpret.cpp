/*
 * Executes a program in a forked child, retrying a refused script through its interpreter.
 */
#include "winapi/ExecOrInterpret.h"

#include <unistd.h>

#include <cerrno>

int ExecOrInterpret(char* const* Argv, char* const* Interpreted, char* const* Env) {
  execve(Argv[0], Argv, Env);
  if (errno != EACCES || !Interpreted) return errno;
  execve(Interpreted[0], Interpreted, Env);
  return errno;
}
