/*
 * Plans a DOSBox run of a program and writes the settings file that carries it out. PlanDosRun
 * mounts each mapped letter C to Y at its own letter. It then checks whether 8.3 paths through
 * those mounts lead exactly to the working folder and the program; whatever cannot be reached that
 * way is mounted at a free letter, the program through a link in the run folder. DosSettings turns
 * the plan into settings text, and each mount's path comes from the caller or from the run
 * folder's layout.
 */
#include "platform/process/DosMachine.h"

#include <cctype>
#include <cstring>

#include "platform/process/ProgramKind.h"
#include "platform/text/Cp1250.h"

namespace platform {

const char* const kProgramFolder = "program";

namespace {

// "C:\Veks\Praca" -> 'C' and {"Veks", "Praca"}; false for anything but a drive path.
bool SplitWinPath(const std::string& path, char& letter, std::vector<std::string>& elements) {
  if (path.size() < 2 || path[1] != ':') return false;
  letter = UpperAZ(path.substr(0, 1))[0];
  if (letter < 'A' || letter > 'Z') return false;
  elements.clear();
  std::size_t i = 2;
  while (i < path.size()) {
    std::size_t j = path.find('\\', i);
    if (j == std::string::npos) j = path.size();
    // Only a backslash separates, and empty elements are skipped: "C:\a\\b\" gives {"a", "b"}.
    if (j > i) elements.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return true;
}

// The DOS form of a folder that the machine reaches through its own letter, or "".
std::string DosFolder(char letter, const std::vector<std::string>& elements, const std::string& root) {
  // Z is the machine's own drive, and an unmapped letter has no mount, so both give no DOS path;
  // so does any element that is not an 8.3 name.
  if (root.empty() || letter == 'Z') return {};
  std::string dos(1, letter);
  dos += ":\\";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!IsDosName(elements[i])) return {};
    if (i) dos += '\\';
    dos += UpperAZ(elements[i]);
  }
  return dos;
}

}  // namespace

bool IsDosName(const std::string& name) {
  const std::size_t dot = name.find('.');
  const std::size_t base = dot == std::string::npos ? name.size() : dot;
  if (base == 0 || base > 8) return false;
  if (dot != std::string::npos) {
    const std::size_t ext = name.size() - dot - 1;
    // At most one dot, a base of 1 to 8 characters and an extension of 1 to 3: "SETUP.EXE" passes,
    // while ".CFG", "README." and "A.TAR.GZ" fail.
    if (ext == 0 || ext > 3 || name.find('.', dot + 1) != std::string::npos) return false;
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(name[i]);
    if (i == dot) continue;
    if (std::isalnum(ch) && ch < 0x80) continue;
    // The ch test keeps strchr from matching the terminating NUL.
    if (std::strchr("-_!#$'()@^{}~", ch) && ch) continue;
    return false;
  }
  return true;
}

bool HasBatExtension(const std::string& name) {
  return name.size() >= 4 && UpperAZ(name.substr(name.size() - 4)) == ".BAT";
}

DosPlan PlanDosRun(const std::string& file, const std::string& hostFile, const std::string& workDir,
                   const std::string& hostWorkDir, const std::function<std::string(char)>& root,
                   const DosExtras& extras) {
  DosPlan plan;
  std::string roots[26];
  for (char l = 'C'; l <= 'Y'; ++l) {
    roots[l - 'A'] = root(l);
    if (!roots[l - 'A'].empty()) plan.mounts.emplace_back(l, roots[l - 'A']);
  }
  // Free letters for what the drives cannot show, from Y down; A and B when every one is taken.
  std::string free;
  // free lists unmapped letters from Y down, then A and B. At most two are taken (the working
  // folder and the program link), so even with C to Y all mapped the run falls back to A and B.
  for (char l = 'Y'; l >= 'C'; --l)
    if (roots[l - 'A'].empty()) free += l;
  free += "AB";
  std::size_t nextFree = 0;

  char letter = 0;
  std::vector<std::string> elements;
  std::string work;
  if (SplitWinPath(workDir, letter, elements)) {
    work = DosFolder(letter, elements, roots[letter - 'A']);
    // A DOS path is kept only when a lookup that ignores case, made from the drive's root, lands
    // on hostWorkDir itself; otherwise the folder gets a free letter and becomes that drive's
    // root.
    if (!work.empty() && !DosReachesExactly(roots[letter - 'A'], hostWorkDir)) work.clear();
  }
  if (work.empty()) {
    const char l = free[nextFree++];
    plan.mounts.emplace_back(l, hostWorkDir);
    work = std::string(1, l) + ":\\";
  }

  std::string program;
  const std::size_t slash = file.rfind('\\');
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const std::size_t hostSlash = hostFile.find_last_of("/\\");
  const std::string hostFolder = hostSlash == std::string::npos ? std::string() : hostFile.substr(0, hostSlash);
  // Always by its full path: the machine's shell reads a bare name that begins with "#" as a
  // comment, drops a leading "@", and runs its own command for a name such as VER.EXE.
  if (IsDosName(name)) {
    // A program in the working folder is named through work, however work was reached, so it is
    // found even when its folder sits at a free letter.
    if (hostFolder == hostWorkDir || (hostFolder.empty() && hostWorkDir == "/")) {
      // work ends in "\" only when it is a bare root such as "X:\", which decides whether a
      // separator is added.
      if (DosReachesExactly(hostWorkDir, hostFile)) program = work + (work.back() == '\\' ? "" : "\\") + UpperAZ(name);
    } else if (slash != std::string::npos && SplitWinPath(file.substr(0, slash), letter, elements)) {
      const std::string folder = DosFolder(letter, elements, roots[letter - 'A']);
      if (!folder.empty() && DosReachesExactly(roots[letter - 'A'], hostFile))
        program = folder + (folder.back() == '\\' ? "" : "\\") + UpperAZ(name);
    }
  }
  if (program.empty()) {
    // The alias keeps the program's kind (.COM, .BAT, otherwise .EXE), because DOS decides how to
    // run a file by its extension.
    plan.alias = HasComExtension(name) ? "PROGRAM.COM" : HasBatExtension(name) ? "PROGRAM.BAT" : "PROGRAM.EXE";
    plan.aliasHost = hostFile;
    const char l = free[nextFree++];
    plan.mounts.emplace_back(l, "");  // the run folder's program folder
    program = std::string(1, l) + ":\\" + plan.alias;
  }

  // "D:\APPS" gives "D:" and then "cd \APPS"; a bare root such as "D:\" gives "cd \".
  plan.commands.push_back(work.substr(0, 2));
  plan.commands.push_back("cd " + (work.size() > 3 ? work.substr(2) : std::string("\\")));
  plan.commands.insert(plan.commands.end(), extras.before.begin(), extras.before.end());
  // Without "call" a batch file never returns to the lines after it, and the machine stays open.
  plan.commands.push_back(HasBatExtension(name) ? "call " + program : program);
  plan.commands.push_back("exit");
  return plan;
}

std::string DosSettings(const DosPlan& plan, const std::function<std::string(char, const std::string&)>& mountPath) {
  std::string s =
      "# Written by Vomar-instalator for one run of a DOS program; removed when it ends.\n"
      "[sdl]\nfullscreen=false\nautolock=false\n"
      "[dosbox]\nmemsize=16\n"
      "[cpu]\ncore=auto\ncycles=max\n"
      "[mixer]\nnosound=true\n"
      "[midi]\nmpu401=none\nmididevice=none\n"
      "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
      "[joystick]\njoysticktype=none\n"
      "[autoexec]\n@echo off\n";
  for (const auto& [letter, host] : plan.mounts) {
    s += "mount ";
    s += static_cast<char>(letter - 'A' + 'a');
    s += " " + mountPath(letter, host) + "\n";
  }
  for (const auto& c : plan.commands) s += c + "\n";
  return s;
}

std::string DosSettings(const DosPlan& plan, const std::string& runFolder) {
  return DosSettings(plan, [&runFolder](char letter, const std::string& host) {
    // The mount goes through the run folder's link named by the lower-case letter, or through
    // kProgramFolder for the program's mount, whose host folder is empty.
    return runFolder + "/" + (host.empty() ? std::string(kProgramFolder) : std::string(1, letter - 'A' + 'a'));
  });
}

}  // namespace platform
