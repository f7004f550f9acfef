#pragma once

namespace platform {

// The allocator keeps the memory a program frees for its own reuse, in one arena for
// each thread that allocated it, so a program that took in a big clip would stay as
// big as that clip made it. After big work the freed memory is handed back to the
// system once the program has been quiet for a while. Main thread only; each call
// puts the trim off again.
void trimHeapWhenQuiet(int quietMs = 2000);

}  // namespace platform
