/* Linked into every executable of the sanitizer build only (GULPO_SANITIZE).
 *
 * The GL driver is a library that libGL opens and, when the window's display closes, closes
 * again. Once unloaded, LeakSanitizer can neither read the pointers the driver still held nor
 * name the driver's frames, so each run ends with a few nameless "leaks" that no suppression
 * can match. Here no library is ever unloaded: what the driver keeps is seen as kept, and a
 * real leak of the driver is reported under its own name (see lsan.supp). */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
