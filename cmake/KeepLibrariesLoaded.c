/* Linked into every executable of the address-sanitized build (see KelTargets.cmake).
 *
 * Libraries loaded at run time (Mesa's driver under libGL, the cursor library that libX11
 * loads itself) are unloaded before the leak check runs. Blocks they still hold through
 * their own globals then look unreachable, and are reported from a nameless module that no
 * suppression can match, so the verdict would depend on which optional system libraries a
 * machine has. With dlclose a no-op the libraries stay mapped until exit: their blocks stay
 * reachable through their globals, and a real leak is still reported with the module that
 * made it. Only the sanitized build links this; the release program keeps the C library's
 * dlclose. */
int dlclose(void *handle)
{
    (void)handle;
    return 0;
}
