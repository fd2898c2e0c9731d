#pragma once
// The DOS machine that runs DOS programs: DOSBox (VOMAR_DOSBOX may name another program that takes
// the same settings file). Each run gets a run folder of its own with the settings file that the
// tool writes (the user's own DOSBox settings are neither read nor touched; a run may name one more
// settings file, read after the tool's: DosExtras) and one link for each
// folder that the machine mounts, so that no host path ever has to be quoted inside the machine.
//
// Every mapped drive letter C to Y is mounted at its own letter (Z is the machine's own drive), so a
// path the tool speaks of is the same path inside. DOS sees only 8.3 names: a working folder whose
// path has another name in it is mounted by itself at a free letter, and a program whose name is no
// 8.3 name is started through a link with one. DOS ignores letter case: a folder or program that has
// a sibling whose name differs only in case is reached the same way, so that DOS lands exactly where
// the tool resolved. The program is always started by its full DOS path.
//
// The run folder holds one link per mounted letter, named by the letter, and the folder
// kProgramFolder with the program's link: no name of one can be the name of another.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/FileSystem.h"

namespace platform {

// The folder of a run folder that holds the link to a program whose name DOS cannot take.
extern const char* const kProgramFolder;

// A name DOS can be handed as it stands: at most 8 characters, a dot and at most 3 more, of letters,
// digits and the punctuation that neither DOS nor the machine's shell reads as anything else.
bool IsDosName(const std::string& name);

// What a run adds to the tool's own: lines typed after the working folder is set and before the
// program (a keyboard layout), and a settings file read after the tool's (an office's own speed,
// window size or memory). A batch file is run with "call", so that the machine closes after it.
struct DosExtras {
  std::vector<std::string> before;
  std::string settingsFile;  // read only when it is a file
};

// Whether DOS, which ignores letter case, reaches exactly the host path host from the mounted
// host folder `from`: false when a folder on the way, or the file itself, has a sibling whose name
// differs only in case. A host that ignores letter case itself has no such siblings.
bool DosReachesExactly(const std::string& from, const std::string& host);

// A name that ends in ".bat", in any letter case.
bool HasBatExtension(const std::string& name);

// What one run mounts and types, before anything is written.
struct DosPlan {
  // letter, host folder; an empty folder stands for the run folder's kProgramFolder, which holds
  // the link below
  std::vector<std::pair<char, std::string>> mounts;
  std::string alias;      // when not empty: the link name, in kProgramFolder of the run folder, ...
  std::string aliasHost;  // ... that leads to this host file
  std::vector<std::string> commands;  // the autoexec lines after the mounts
};

// Plans the run of the program file (a Windows path and its host path) in the working folder
// (Windows path and host path). root(letter) answers the host root of a mapped letter, or "".
DosPlan PlanDosRun(const std::string& file, const std::string& hostFile, const std::string& workDir,
                   const std::string& hostWorkDir, const std::function<std::string(char)>& root,
                   const DosExtras& extras = {});

// A run folder made and filled for one run; the paths are what is removed after it.
struct DosRun {
  std::string folder;
  std::vector<std::string> files;  // links and the settings file, removed before the folders
  std::vector<std::string> folders;  // removed last, innermost first
  std::vector<std::string> argv;
  std::vector<std::string> env;  // additions to the environment ("NAME=value")
  bool shown = false;  // the machine's window goes to a display (else it runs unseen)
};

// Finds the DOS machine and prepares a run of file in workDir. 0, or a Windows error number:
// 216 when no DOS machine is installed.
int PrepareDosRun(FileSystem& fs, const std::string& file, const std::string& hostFile,
                  const std::string& workDir, const std::string& hostWorkDir, DosRun& run,
                  const DosExtras& extras = {});

// The settings file of a run: fast cycles, no sound, the mounts and the commands, then exit. Each
// mount names the folder that mountPath(letter, host folder) answers, as the machine reads it.
std::string DosSettings(const DosPlan& plan, const std::function<std::string(char, const std::string&)>& mountPath);
// ... each mount through its link in runFolder, named by its letter (kProgramFolder for the
// program's link).
std::string DosSettings(const DosPlan& plan, const std::string& runFolder);

}  // namespace platform
