#pragma once
// The last step of a DOS install: the unpacked program folder and its batch file take the places of
// the earlier ones in the installation, both or neither.

#include <string>

#include "selection/Context.h"

namespace operations {

struct VersionPlaces {
  std::string unpackedProgram;  // the program folder in the store's unpack folder
  std::string programDir;       // its place in the installation
  std::string unpackedBatch;
  std::string batch;            // its place in the installation
  std::string setAside;         // where the earlier program folder stands aside; empty: there was none
  std::string installer;        // the installer the new version comes from
};

// Moves the new program folder and batch file in. When either move fails, whatever of the new
// program arrived goes again, the earlier program takes its name back and the earlier batch file
// stays as it was; the log says that the installation failed, why, and where each version lies
// (also when putting back fails). An error raised by a step is raised again once that is done.
// True when the new version is in place.
bool PlaceNewVersion(selection::Context& x, const VersionPlaces& p);

}  // namespace operations
