#pragma once

namespace test {

// Caches the skeleton `name` from the loading screen's own table, as the
// loading screen does; the test fails when the table or the files lack it.
void cacheSkeleton(const char* name);

} // namespace test
