#pragma once

namespace platform {

// Blocks of a megabyte and more (the parts of a big clip) each get memory of their
// own from the system, handed back as soon as they are freed. Without this the
// allocator takes such blocks from its arenas once a bigger one has been freed, and a
// big clip leaves them behind there. Call once at program start.
void returnBigBlocksWhenFreed();

// The allocator keeps the memory a program frees for its own reuse, in one arena for
// each thread that allocated it, so a program that took in a big clip would stay as
// big as that clip made it. After big work the freed memory is handed back to the
// system, beside the window, once the program has been quiet for a while. Main
// thread only; each call puts the trim off again.
void trimHeapWhenQuiet(int quietMs = 2000);

// Hands the freed memory back to the system now, on the calling thread: for a thread
// that has just freed something big, such as a clip that left the editor.
void trimHeap();

}  // namespace platform
