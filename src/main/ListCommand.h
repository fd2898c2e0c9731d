#pragma once
// "--list": every installation of the family on every drive of the map (on Windows, every drive
// letter the machine has), each with its program, folder, the version the tool recorded there, the
// newest year folder of its folder list (VGL, VGQ, VGi, VJC) and the version on the version page
// saved in the store, and whether that one is newer. "--json" prints the same as JSON; "--site"
// first downloads the version page into the store as "pobierz" does.

#include <cstdio>

// Prints the list to out; the download's lines go to standard error. 0, or 1 when any installation
// is behind the stored page.
int RunList(bool json, bool site, std::FILE* out = stdout);
