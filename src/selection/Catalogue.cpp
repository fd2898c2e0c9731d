#include "selection/Catalogue.h"

#include "platform/Cp1250.h"

using namespace platform::literals;

namespace selection {

const std::array<std::string, 10>& CatalogueItems() {
  static const std::array<std::string, 10> items = {
      "VNP  analizy ekonomiczne"_w,  "VGL   stara GL do 2oo8 r."_w, "VGQ   finanse-księgowość"_w,
      "VGi   finansowo-okienkowy"_w, "VJC  faktury-magazyny"_w,      "VDY   kasa - bank"_w,
      "VDU księgowość wspólnot"_w,   "VLM   rejestr zakupów"_w,      "VBN   środki trwałe"_w,
      "VQi   drukowanie USB/Lan"_w,
  };
  return items;
}

// PLACEHOLDER until the catalogue is built.
void DeriveNames(Choices&, std::string_view) {}
void VxxClick(Context&) {}

}  // namespace selection
