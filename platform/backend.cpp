#include "platform/backend.h"

namespace {

// Chosen before the platform starts and not changed while it runs.
constinit const PlatformBackend* g_backend = &kSdlBackend;

}  // namespace

const PlatformBackend& platform_backend() { return *g_backend; }

void select_platform_backend(const PlatformBackend& backend) { g_backend = &backend; }
