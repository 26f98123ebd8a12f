// The plain-file layer's fault hook: tests make the next writes fail the way
// a failing disk makes them fail, to show that a failed save write keeps the
// old file whole and leaves no temporary file behind. The game never sets it.
#pragma once

enum class PlainFileFault {
    none,
    short_write,     // the data goes out part of the way, then the disk reports an error
    disk_full,       // the first write reports a full disk: nothing goes out
    failing_rename,  // the temporary file is complete but cannot replace the file
};

// The next `writes` calls of WritePlainFile fail this way (each call counts
// once); `none` or a count of 0 clears the hook.
void inject_plain_file_fault(PlainFileFault fault, int writes = 1);

// The plain-file layer's state: the fault injected and the writes it has left.
struct PlainFileState {
    PlainFileFault injected_fault = PlainFileFault::none;
    int injected_writes = 0;
};

PlainFileState& plain_file_state();
