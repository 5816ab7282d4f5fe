// Fuzz target: any text read as a control catalogue gives controls within their limits.
#include "document/control_catalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kx::ControlCatalogue catalogue =
        kx::ParseControlCatalogue(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const kx::CatalogueControl& control : catalogue.Controls) {
        if (control.Parameters.size() > static_cast<std::size_t>(kx::CONTROL_PARAM_COUNT)) std::abort();
    }
    return 0;
}
