// ShellExecuteExA over fork and exec. Nothing passes through a shell: a target is one argument
// of its own, and a started program gets the arguments as separate items.

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "winapi/ExecOrInterpret.h"
#include "winapi/Launchers.h"
#include "winapi/LocalPath.h"
#include "winapi/ShellApi.h"

extern char** environ;

namespace {

TShellExecuteHook& Hook() {
  static TShellExecuteHook hook;
  return hook;
}

std::function<void()>& Pump() {
  static std::function<void()> pump;
  return pump;
}

// A file descriptor, closed when it goes.
class TFd {
 public:
  explicit TFd(int Fd = -1) : FFd(Fd) {}
  ~TFd() { Reset(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }
  void Reset() {
    if (FFd >= 0) close(FFd);
    FFd = -1;
  }

 private:
  int FFd;
};

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
bool EndsWithIgnoringCase(std::string_view S, std::string_view Suffix) {
  return S.size() >= Suffix.size() && SameTextAscii(S.substr(S.size() - Suffix.size()), Suffix);
}

// "https:", "mailto:": a letter, then at least one more letter, digit, '+', '-' or '.', then ':'.
bool HasScheme(std::string_view Target) {
  if (Target.empty() || !IsAsciiLetter(Target[0])) return false;
  std::size_t i = 1;
  while (i < Target.size() && (IsAsciiLetter(Target[i]) || IsAsciiDigit(Target[i]) ||
                               Target[i] == '+' || Target[i] == '-' || Target[i] == '.'))
    ++i;
  return i >= 2 && i < Target.size() && Target[i] == ':';
}

std::vector<std::string> SplitAtBlanks(std::string_view Text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < Text.size()) {
    const std::size_t end = std::min(Text.find_first_of(" \t", start), Text.size());
    if (end > start) words.emplace_back(Text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The first bytes of a regular file, enough for its "#!" line; empty when it cannot be read.
std::string FileHead(const std::string& Path) {
  TFd fd(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) return {};
  char head[256];
  ssize_t got;
  while ((got = read(fd.Get(), head, sizeof head)) < 0 && errno == EINTR) {
  }
  return got > 0 ? std::string(head, static_cast<std::size_t>(got)) : std::string();
}

// A Windows program or other binary file, whatever its name says: the shell must never read
// it as a script (it would run whatever lines it finds), the desktop may have a handler for it.
bool IsBinary(std::string_view Head) {
  return Head.starts_with("MZ") || Head.find('\0') != std::string_view::npos;
}

// The interpreter and its one optional argument, as the kernel reads a "#!" line.
std::vector<std::string> Interpreter(std::string_view Head) {
  std::string_view line = Head.substr(2);
  line = line.substr(0, line.find('\n'));
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t at = 0;
  while (at < line.size() && blank(line[at])) ++at;
  std::size_t end = at;
  while (end < line.size() && !blank(line[end])) ++end;
  if (end == at) return {"/bin/sh"};
  std::vector<std::string> argv{std::string(line.substr(at, end - at))};
  std::size_t first = end, last = line.size();
  while (first < last && blank(line[first])) ++first;
  while (last > first && blank(line[last - 1])) --last;
  if (last > first) argv.emplace_back(line.substr(first, last - first));
  return argv;
}

// Whether Path (canonical) is Folder or lies below it; nothing lies "below" the root or an
// unknown folder.
bool IsInside(const std::string& Path, const std::string& Folder) {
  if (Folder.empty() || Folder == "/") return false;
  return Path == Folder || (Path.starts_with(Folder) && Path[Folder.size()] == '/');
}

// The default search path of the shells, for a PATH left with nothing.
constexpr char kDefaultPath[] = "/usr/local/bin:/usr/bin:/bin";

// The PATH that everything the shell starts gets, and in which it looks for xdg-open.
std::string ProgramSearchPath() {
  const char* variable = std::getenv("PATH");
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return SafeSearchPath(variable ? variable : kDefaultPath, ec ? std::string() : here.string());
}

// The path of Program in the folders of SearchPath; empty when it is in none.
std::string FindInPath(const std::string& Program, std::string_view SearchPath) {
  for (std::size_t start = 0; start <= SearchPath.size();) {
    const std::size_t end = std::min(SearchPath.find(':', start), SearchPath.size());
    const std::string folder(SearchPath.substr(start, end - start));
    start = end + 1;
    if (folder.empty() || folder[0] != '/') continue;
    const std::string candidate = folder + "/" + Program;
    struct stat file {};
    if (stat(candidate.c_str(), &file) == 0 && S_ISREG(file.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

// The user's home folder, where the desktop's opener runs: whatever it starts in its current
// folder (a helper by a relative name, a file by a relative path) is then never the medium's.
std::string OpenerFolder(const std::string& Medium) {
  const auto usable = [&](const char* Folder) {
    if (!Folder || Folder[0] != '/') return false;
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(Folder, ec);
    return !ec && std::filesystem::is_directory(real, ec) && !IsInside(real.string(), Medium);
  };
  if (const char* home = std::getenv("HOME"); usable(home)) return home;
  if (const passwd* user = getpwuid(getuid()); user && usable(user->pw_dir)) return user->pw_dir;
  return "/";
}

struct TCommand {
  std::vector<std::string> Argv;  // Argv[0] is the path of the program to execute
  bool AwaitAnswer = false;       // xdg-open: its exit status says whether it opened the target
  // A script's interpreter, the script and its arguments: tried when the kernel refuses Argv.
  std::vector<std::string> Interpreted;
};

std::optional<TCommand> Opener(const std::string& Target) {
  const std::string xdgOpen = FindInPath("xdg-open", ProgramSearchPath());
  if (xdgOpen.empty()) return std::nullopt;
  return TCommand{{xdgOpen, Target}, true, {}};
}

// The addresses that a link may open: mail and the web.
bool IsDocumentAddress(std::string_view Target) {
  for (std::string_view scheme : {"mailto:", "http:", "https:", "ftp:"})
    if (Target.size() >= scheme.size() && SameTextAscii(Target.substr(0, scheme.size()), scheme))
      return true;
  return false;
}

// How Target is opened; nothing when it names nothing that exists, or with DocumentsOnly
// nothing that is no document or web or mail address.
std::optional<TCommand> CommandFor(std::string_view Target, std::string_view Parameters,
                                   bool DocumentsOnly) {
  if (HasScheme(Target)) {
    if (DocumentsOnly && !IsDocumentAddress(Target)) return std::nullopt;
    return Opener(std::string(Target));
  }

  std::error_code ec;
  const std::filesystem::path local = LocalPath(Target);
  const auto status = std::filesystem::status(local, ec);
  if (ec || !std::filesystem::exists(status)) return std::nullopt;
  // Absolute, so that no argument begins with '-' and reads as an option.
  const std::filesystem::path absolute = std::filesystem::absolute(local, ec);
  if (ec) return std::nullopt;
  std::filesystem::path tidy;  // without the "." parts that the menu's ".\" leaves
  for (const auto& part : absolute)
    if (part != ".") tidy /= part;
  const std::string path = tidy.string();
  if (!std::filesystem::is_regular_file(status)) return Opener(path);

  if (DocumentsOnly) {
    if (IsLauncherFile(path)) return std::nullopt;
    return Opener(path);
  }
  const std::string head = FileHead(path);
  const bool script = head.starts_with("#!");
  const bool program = script || head.starts_with(
                                     "\x7f"
                                     "ELF");
  const bool executable = access(path.c_str(), X_OK) == 0;  // false on a noexec medium too
  std::vector<std::string> argv;
  // A script through its interpreter: at once, or when the kernel refuses to execute it.
  std::vector<std::string> interpreted;
  if (script) {
    interpreted = Interpreter(head);
    interpreted.push_back(path);
  }
  if (program && executable) {
    argv = {path};
  } else if (script) {
    argv = std::exchange(interpreted, {});
  } else if ((EndsWithIgnoringCase(path, ".sh") || EndsWithIgnoringCase(path, ".run")) &&
             !IsBinary(head)) {
    argv = {"/bin/sh", path};
  } else {
    return Opener(path);
  }
  for (std::string& word : SplitAtBlanks(Parameters)) {
    if (!interpreted.empty()) interpreted.push_back(word);
    argv.push_back(std::move(word));
  }
  return TCommand{std::move(argv), false, std::move(interpreted)};
}

// What the started processes tell us through the pipe.
struct TReport {
  enum : int { ExecFailed, Exited } Kind;
  int Value;  // errno, or the wait status
};

// In a child of a forked copy of this process: only async-signal-safe calls from here on.
[[noreturn]] void Report(int Fd, decltype(TReport::Kind) Kind, int Value) {
  const TReport report{Kind, Value};
  (void)!write(Fd, &report, sizeof report);
  _exit(127);
}

// The first child: leaves our session and ends at once, so that what it starts is no child of
// ours. Its child executes the program; or, when AwaitAnswer, starts it and reports its exit
// status. The pipe closes on exec, so a program that started says nothing.
[[noreturn]] void RunDetached(char* const* Argv, char* const* Interpreted, char* const* Env,
                              const char* Directory, bool AwaitAnswer, int Fd) {
  setsid();
  const pid_t relay = fork();
  if (relay != 0) _exit(relay < 0 ? 127 : 0);
  if (Directory && chdir(Directory) != 0) Report(Fd, TReport::ExecFailed, errno);
  if (!AwaitAnswer) Report(Fd, TReport::ExecFailed, ExecOrInterpret(Argv, Interpreted, Env));
  const pid_t opener = fork();
  if (opener < 0) Report(Fd, TReport::ExecFailed, errno);
  if (opener == 0) {
    execve(Argv[0], Argv, Env);
    Report(Fd, TReport::ExecFailed, errno);
  }
  // Set after the fork, so that the opener keeps the default: we may find the pipe closed.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  int status = 0;
  while (waitpid(opener, &status, 0) < 0 && errno == EINTR) {
  }
  const TReport report{TReport::Exited, status};
  (void)!write(Fd, &report, sizeof report);
  _exit(0);
}

std::optional<TReport> ReadReport(int Fd) {
  TReport report{};
  ssize_t got;
  while ((got = read(Fd, &report, sizeof report)) < 0 && errno == EINTR) {
  }
  if (got != static_cast<ssize_t>(sizeof report)) return std::nullopt;
  return report;
}

// The opener's answer, polled for while the message pump runs; still busy at the end of the
// wait counts as opened (a handler that runs in the foreground, a browser say, is still open).
bool AwaitAnswer(int Fd) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(SHELL_OPEN_WAIT_MS);
  for (;;) {
    pollfd ready{Fd, POLLIN, 0};
    const int n = poll(&ready, 1, 10);
    if (n > 0) {
      const std::optional<TReport> report = ReadReport(Fd);
      if (!report || report->Kind != TReport::Exited) return false;
      return WIFEXITED(report->Value) && WEXITSTATUS(report->Value) == 0;
    }
    if (n < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) return true;
    if (Pump()) Pump()();
  }
}

// Our environment with PATH as ProgramSearchPath makes it; without PATH when that leaves
// nothing, since an empty PATH is the current folder again to a shell, and no PATH its own
// default of the system's folders.
std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    if (!std::string_view(*variable).starts_with("PATH=")) {
      variables.emplace_back(*variable);
    } else if (std::string path = ProgramSearchPath(); !path.empty()) {
      variables.push_back("PATH=" + path);
    }
  }
  return variables;
}

// Starts Command: a program in Directory (null: our current folder), the desktop's opener in
// the user's home; both with ProgramEnvironment.
bool Start(const TCommand& Command, const char* Directory) {
  // Everything the children use is made before the fork.
  const auto pointers = [](const std::vector<std::string>& Words) {
    std::vector<char*> list;
    for (const std::string& word : Words) list.push_back(const_cast<char*>(word.c_str()));
    list.push_back(nullptr);
    return list;
  };
  std::vector<char*> argv = pointers(Command.Argv);
  std::vector<char*> interpreted = pointers(Command.Interpreted);
  const std::vector<std::string> variables = ProgramEnvironment();
  std::vector<char*> environment = pointers(variables);
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  const std::string home = OpenerFolder(ec ? std::string() : here.string());
  if (Command.AwaitAnswer) Directory = home.c_str();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  TFd reader(fds[0]), writer(fds[1]);

  const pid_t first = fork();
  if (first < 0) return false;
  if (first == 0)
    RunDetached(argv.data(), Command.Interpreted.empty() ? nullptr : interpreted.data(),
                environment.data(), Directory, Command.AwaitAnswer, writer.Get());
  writer.Reset();
  int status = 0;
  while (waitpid(first, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  if (Command.AwaitAnswer) return AwaitAnswer(reader.Get());
  // The pipe ends when the program has been executed (no report) or has failed to (a report).
  return !ReadReport(reader.Get());
}

}  // namespace

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo) {
  if (!pExecInfo || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOA)) return FALSE;
  if (Hook()) return Hook()(*pExecInfo);
  pExecInfo->hProcess = nullptr;
  if (pExecInfo->lpVerb && !SameTextAscii(pExecInfo->lpVerb, "open")) return FALSE;
  if (!pExecInfo->lpFile) return FALSE;
  const std::size_t length = strnlen(pExecInfo->lpFile, MAX_PATH);
  if (length == 0 || length >= static_cast<std::size_t>(MAX_PATH)) return FALSE;

  const std::optional<TCommand> command =
      CommandFor(std::string_view(pExecInfo->lpFile, length),
                 pExecInfo->lpParameters ? pExecInfo->lpParameters : "",
                 (pExecInfo->fMask & SEE_MASK_DOCUMENTS_ONLY) != 0);
  return command && Start(*command, pExecInfo->lpDirectory) ? TRUE : FALSE;
}

std::string SafeSearchPath(std::string_view Path, const std::string& Medium) {
  std::error_code ec;
  std::string medium =
      Medium.empty() ? std::string() : std::filesystem::weakly_canonical(Medium, ec).string();
  if (ec) medium.clear();
  std::string safe;
  for (std::size_t start = 0; start <= Path.size();) {
    const std::size_t end = std::min(Path.find(':', start), Path.size());
    const std::string_view folder = Path.substr(start, end - start);
    start = end + 1;
    if (folder.empty() || folder[0] != '/') continue;
    const std::filesystem::path real = std::filesystem::weakly_canonical(folder, ec);
    if (ec || IsInside(real.string(), medium)) continue;
    if (!safe.empty()) safe += ':';
    safe += folder;
  }
  return safe;
}

TLinkVerdict LinkVerdict(std::string_view Target) {
  if (HasScheme(Target))
    return IsDocumentAddress(Target) ? TLinkVerdict::Handed : TLinkVerdict::OtherAddress;
  std::error_code ec;
  const std::filesystem::path local = LocalPath(Target);
  const auto status = std::filesystem::status(local, ec);
  if (Target.empty() || ec || !std::filesystem::exists(status)) return TLinkVerdict::NoSuchFile;
  if (std::filesystem::is_regular_file(status) && IsLauncherFile(local.string()))
    return TLinkVerdict::NoDocument;
  return TLinkVerdict::Handed;
}

std::optional<TShellOpenCommand> ShellOpenCommand(std::string_view Target) {
  const std::optional<TCommand> command = CommandFor(Target, "", false);
  if (!command) return std::nullopt;
  return TShellOpenCommand{command->Argv, command->AwaitAnswer};
}

bool IsOnNoExecMount(const std::string& Path) {
  struct statvfs fs {};
  return statvfs(Path.c_str(), &fs) == 0 && (fs.f_flag & ST_NOEXEC) != 0;
}

void SetShellExecuteHook(TShellExecuteHook AHook) {
  Hook() = std::move(AHook);
}

void SetMessagePump(std::function<void()> APump) {
  Pump() = std::move(APump);
}
