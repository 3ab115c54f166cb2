#pragma once
// The last step of starting a program, for a forked child: execve, and for a script that the
// kernel refuses to execute although access() allowed it (a FUSE medium, an ISO image mounted
// with fuseiso, whose files have no execute bits), its interpreter instead.

// Executes Argv[0] with Argv and the environment Env. When the kernel refuses the file with
// EACCES and Interpreted is not null, executes Interpreted[0] with Interpreted (the
// interpreter, the script, its arguments). Returns only when nothing could be executed, with
// the errno of the last try. Async-signal-safe.
int ExecOrInterpret(char* const* Argv, char* const* Interpreted, char* const* Env);
