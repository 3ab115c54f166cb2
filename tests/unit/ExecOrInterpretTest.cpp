// The last step of starting an installer, with files that the kernel refuses to execute: on a
// noexec mount the kernel's execve says EACCES, as it does on a FUSE medium whose access()
// said yes. A script then runs through its interpreter; a program cannot, and says why.

#include "winapi/ExecOrInterpret.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs ExecOrInterpret in a child; its exit status is what the started program returned, or
// 200 + the errno that ExecOrInterpret gave back.
int RunInChild(std::vector<std::string> Argv, std::vector<std::string> Interpreted) {
  const auto pointers = [](std::vector<std::string>& Words) {
    std::vector<char*> list;
    for (std::string& word : Words) list.push_back(word.data());
    list.push_back(nullptr);
    return list;
  };
  std::vector<char*> argv = pointers(Argv);
  std::vector<char*> interpreted = pointers(Interpreted);
  const pid_t child = fork();
  if (child == 0)
    _exit(200 + ExecOrInterpret(argv.data(), Interpreted.empty() ? nullptr : interpreted.data(),
                                environ));
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class NoexecMedium : public testing::Test {
 protected:
  void SetUp() override {
    FMedium = FFolder.Path() / "medium";
    fs::create_directory(FMedium);
    if (mount("tmpfs", FMedium.c_str(), "tmpfs", MS_NOEXEC, "size=4m") != 0)
      GTEST_SKIP() << "cannot mount a noexec medium here (needs root): " << std::strerror(errno);
    FMounted = true;
  }
  void TearDown() override {
    if (FMounted) umount2(FMedium.c_str(), MNT_DETACH);
  }
  std::string Executable(const std::string& Name, const std::string& Bytes) {
    const std::string path = (FMedium / Name).string();
    std::ofstream(path, std::ios::binary) << Bytes;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    return path;
  }

  TTempFolder FFolder;
  fs::path FMedium;
  bool FMounted = false;
};

TEST_F(NoexecMedium, ScriptsRunThroughTheirInterpreterProgramsFail) {
  std::ifstream trueProgram("/bin/true", std::ios::binary);
  const std::string elf((std::istreambuf_iterator<char>(trueProgram)),
                        std::istreambuf_iterator<char>());
  const std::string script =
      Executable("setup.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$2\"\nexit 7\n");
  const std::string program = Executable("setup", elf);
  const std::string out = (FFolder.Path() / "out").string();

  struct {
    const char* Name;
    std::vector<std::string> Argv, Interpreted;
    int Status;           // of the child
    const char* Written;  // by the script into out, or null
  } cases[] = {
      {"a script with its interpreter runs, with its arguments",
       {script, "ja", out},
       {"/bin/sh", script, "ja", out},
       7,
       "ja"},
      {"a script without one is refused", {script, "ja", out}, {}, 200 + EACCES, nullptr},
      {"a program has no interpreter: refused", {program}, {}, 200 + EACCES, nullptr},
      {"a missing file is not read as refused",
       {(FMedium / "weg").string()},
       {"/bin/sh", script, "nee", out},
       200 + ENOENT,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove(out);
    EXPECT_EQ(RunInChild(c.Argv, c.Interpreted), c.Status);
    if (c.Written) {
      std::ifstream in(out);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text, c.Written);
    } else {
      EXPECT_FALSE(fs::exists(out));
    }
  }
}

}  // namespace
