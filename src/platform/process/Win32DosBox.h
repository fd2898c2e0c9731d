#pragma once
// The DOS machine on Windows: DOSBox for Windows, a program of the narrow API that reads its
// command line and its settings file in the machine's ANSI code page.

#include <string>

namespace platform {

// VOMAR_DOSBOX (a path, or a name looked up in PATH, ".exe" added when it has no extension); else
// dosbox.exe in PATH; else DOSBox.exe in a folder DOSBox* of the program folders (ProgramFiles(x86),
// ProgramFiles, ProgramW6432), the highest name first. UTF-8, or "" when there is none.
std::string FindDosBox();

// How DOSBox can be handed path: usable is the path itself when the ANSI code page has every
// character of it, else its short (8.3) name when that has, and ansi is usable in that code page.
// 0, or 123 when neither can be handed on.
int NarrowPath(const std::wstring& path, std::wstring& usable, std::string& ansi);

// Removes a folder (UTF-8) and all in it, a run's folder among them: links are removed, not
// entered; what a program still holds open stays.
void RemoveFolderTree(const std::string& folder);

}  // namespace platform
