#pragma once
// "--install INSTALLER --into FOLDER": the install of the install mode's "wykonaj" without the
// window, for support installing a new version on many computers. INSTALLER and FOLDER are Windows
// paths (UTF-8 on the command line); the installer's folder stands for the store. The log's lines
// go to standard output and to the log kept on disk, as the window's do.

#include <string>

// 0 when the install logged "instalacja zakończona sukcesem", 1 on any failure, 2 when the
// arguments name no installer of the family or no folder (told on standard error).
int RunInstall(const std::string& installer, const std::string& into);
