#pragma once
// The tool's own state on the host, outside the drives it works on: the daily logs and the small
// files the tool remembers between runs.

#include <string>

namespace platform {

// $XDG_STATE_HOME/vomar-instalator, with ~/.local/state when XDG_STATE_HOME is unset or not
// absolute; empty when there is no home either.
std::string StateFolder();

}  // namespace platform
