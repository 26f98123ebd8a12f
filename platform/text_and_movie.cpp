// The opening movie. Movie decoding is not built yet: a movie ends at once, as
// a missing one does.
#include "platform/platform.h"

int PlayMovie(const char*, int, int) { return 0; }
