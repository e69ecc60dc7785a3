#include "engine/navigation/NavMesh.h"

#include <cstdlib>
#include <string_view>

// VELMORA_TEST_CROWD=detour|own runs a test program's scenes on that crowd (ctest runs some programs twice).
namespace {
const bool kChosen = [] {
    const char* kind = std::getenv("VELMORA_TEST_CROWD");
    if (!kind) return false;
    if (std::string_view(kind) == "own") Velmora::NavMesh::defaultCrowdKind = Velmora::CrowdKind::Own;
    if (std::string_view(kind) == "detour") Velmora::NavMesh::defaultCrowdKind = Velmora::CrowdKind::Detour;
    return true;
}();
} // namespace
