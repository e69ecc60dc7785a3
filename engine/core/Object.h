#pragma once

#include <cstdint>

namespace Velmora {

// Index + generation into the process-wide handle table. A handle whose object has been deleted never
// resolves again, even after its slot is reused.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(Handle, Handle) = default;
};

// Base of everything a Ref can point at (scene objects and components). Not copyable or movable: the handle
// names this exact address. Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

    // The live object behind a handle, or null once it has been deleted.
    static Object* Resolve(Handle handle);

private:
    Handle handle_;
};

} // namespace Velmora
