#pragma once
// The program catalogue and the names derived from a chosen program.

#include <array>
#include <string>
#include <string_view>

#include "selection/Context.h"

namespace selection {

// The ten items of the catalogue, exactly as shown (Windows-1250), in their order.
const std::array<std::string, 10>& CatalogueItems();

inline constexpr std::array<std::string_view, 9> kNameKeys = {"NnP", "GeL", "GiQ", "JaC", "DaY",
                                                              "DsU", "LeM", "BrN", "QiE"};

void DeriveNames(Choices& c, std::string_view key);
void VxxClick(Context& x);

}  // namespace selection
