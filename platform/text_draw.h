// The platform's side of the text operations (the operations themselves are
// declared in platform.h).
#pragma once

// Deletes every font handle and the default font; for the platform's end.
void delete_all_fonts();
