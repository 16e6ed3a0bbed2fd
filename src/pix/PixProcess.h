#pragma once

// Process-wide set-up of the PSP client's libraries: libcurl's global state,
// OpenSSL's "legacy" and "default" providers (older PFX files use legacy
// ciphers) and SIGPIPE ignored (a peer closing a TLS connection must not end
// the process). Best called on the main thread before any worker starts;
// every HTTP client also makes sure of it, so a program that forgets is still
// safe. Later calls do nothing.
void initPixProcess();

// Frees what OpenSSL keeps for the calling thread (its error queue and
// such). A worker thread calls it as its last step: the library would do it
// when the thread ends, but a process that exits right after joining its
// workers may get there first and leave it unfreed.
void endPixThread();
