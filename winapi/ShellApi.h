#pragma once
// The shell's "open" verb, over Linux processes: programs and scripts are started directly
// (fork and exec, never through a shell), documents and addresses go to xdg-open.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "winapi/Windows.h"

using HANDLE = void*;
using HKEY = void*;
using ULONG = std::uint32_t;

constexpr int MAX_PATH = 260;
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x40;
// Ours, no Windows flag: open the target as a document or an address, never start a program
// (see ShellExecuteExA).
constexpr ULONG SEE_MASK_DOCUMENTS_ONLY = 0x80000000;
constexpr int SW_SHOWDEFAULT = 10;

// The request. Our shell reads cbSize (sizeof the record), lpVerb ("open" or null), lpFile,
// lpParameters (split at blanks into separate arguments of a started program) and lpDirectory
// (null: the caller's current folder); the other fields are the record's layout only.
struct SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;  // stays null: a started program is detached and never waited for
};

// Opens lpFile; TRUE when it was opened. fMask is read for SEE_MASK_DOCUMENTS_ONLY (below).
// lpFile is, in this order:
// - an address with a scheme ("https:", "mailto:"...): handed to xdg-open;
// - a path ('\' separates folders; each part found without regard to case when the exact
//   name does not exist) to an existing file:
//   - a program (an ELF file or a "#!" script) that may be executed: started directly;
//   - a script ("#!" line, or ".sh" or ".run" without one) that may not be executed (no
//     execute bit, or a noexec medium): started through its interpreter (/bin/sh without
//     a "#!" line); so is a "#!" script that the kernel refuses to execute although access()
//     allowed it (a FUSE medium such as an ISO image mounted with fuseiso);
//   - anything else (a document, a folder): handed to xdg-open.
// With SEE_MASK_DOCUMENTS_ONLY nothing is started as a program: only "mailto:", "http:",
// "https:" and "ftp:" addresses go to xdg-open, and files that the desktop would show rather
// than run (see IsLauncherFile: programs, scripts and desktop entries by their first bytes or
// their names); an address with any other scheme ("javascript:", "file:"...) is refused.
// A program starts in a new session, in lpDirectory or the caller's current folder, and is no
// child of the caller: nothing is waited for and no zombie stays. xdg-open starts in the
// user's home folder instead, so that what it runs by a relative name is never the medium's.
// Both get the caller's environment with PATH as SafeSearchPath makes it for the caller's
// current folder (the medium): an empty or relative entry of PATH stands for the current
// folder, and the medium's own programs must never stand in for the system's. FALSE when the
// file does not exist, lpFile is empty or MAX_PATH characters or longer, the program cannot be
// started, or xdg-open says it cannot open the target. xdg-open is looked for in that PATH.
// Blocks until the program has been started; for xdg-open until it has answered, at most
// SHELL_OPEN_WAIT_MS, running the message pump (see SetMessagePump) meanwhile; still busy
// after that counts as opened.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);

constexpr int SHELL_OPEN_WAIT_MS = 5000;

// What ShellExecuteExA does with Target as an installer (no SEE_MASK_DOCUMENTS_ONLY, no
// parameters), without doing it: the program and its arguments, Desktop when that program is
// xdg-open. Nothing when it would fail at once (no such file, no xdg-open).
struct TShellOpenCommand {
  std::vector<std::string> Argv;
  bool Desktop = false;
};
std::optional<TShellOpenCommand> ShellOpenCommand(std::string_view Target);

// What ShellExecuteExA does with Target as a link (SEE_MASK_DOCUMENTS_ONLY), without doing
// it: hands it to the desktop (whether the desktop then opens it is the desktop's), or
// refuses it for want of a file of that name, as no document (a program, a desktop entry, a
// file that cannot be read), or as an address of another kind than mail and the web.
enum class TLinkVerdict { Handed, NoSuchFile, NoDocument, OtherAddress };
TLinkVerdict LinkVerdict(std::string_view Target);

// PATH without what would find programs on the medium: empty and relative entries (the
// current folder) and folders at or below Medium (unless that is "/"), in their order. What
// the shell starts gets no PATH when nothing is left (a shell then takes its own default).
std::string SafeSearchPath(std::string_view Path, const std::string& Medium);

// Whether Path lies on a file system mounted without the right to execute programs (noexec).
bool IsOnNoExecMount(const std::string& Path);

// For tests: takes every request in place of the shell and answers it; an empty hook restores
// the shell. GUI thread only.
using TShellExecuteHook = std::function<BOOL(const SHELLEXECUTEINFOA& ExecInfo)>;
void SetShellExecuteHook(TShellExecuteHook Hook);
