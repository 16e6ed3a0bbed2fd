#pragma once

// Process-wide set-up of the PSP client's libraries: libcurl's global state,
// OpenSSL's "legacy" and "default" providers (older PFX files use legacy
// ciphers) and SIGPIPE ignored (a peer closing a TLS connection must not end
// the process). Call once on the main thread before any worker starts; later
// calls do nothing.
void initPixProcess();
