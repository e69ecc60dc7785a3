#include "engine/navigation/NavMesh.h"

#include <cstdlib>
#include <string_view>

// VELMORA_TEST_CROWD=own runs a test program's scenes on the own crowd (ctest runs some programs twice).
namespace {
const bool kChosen = [] {
    const char* kind = std::getenv("VELMORA_TEST_CROWD");
    if (kind && std::string_view(kind) == "own") Velmora::NavMesh::defaultCrowdKind = Velmora::CrowdKind::Own;
    return true;
}();
} // namespace
