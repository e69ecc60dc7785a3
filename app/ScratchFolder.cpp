/*
 * Creates a uniquely named directory and deletes it with its contents on destruction.
 */
#include "app/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace CoffeeShop {

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "coffee-shop-run-XXXXXX").string();
    if (ec) pattern = "/tmp/coffee-shop-run-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

} // namespace CoffeeShop
