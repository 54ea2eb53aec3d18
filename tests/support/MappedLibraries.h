#pragma once
// Which shared libraries a process has mapped: to prove that a program or a
// library that needs no engine loads neither the engine nor GDAL nor PROJ.

#include <string>

namespace quarnet::testing {

// Whether this process maps a file whose name starts with prefix
// ("libgdal.so" for any version of it), read from /proc/self/maps.
bool MapsLibrary(const std::string& prefix);
// The same for another process, from the text of its dynamic loader's
// trace (LD_DEBUG=libs), which names every library it loads.
bool TraceLoadsLibrary(const std::string& trace, const std::string& prefix);

}  // namespace quarnet::testing
