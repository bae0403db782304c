// A Windows console hands a pattern such as Arvena_Colmaggio\* to the program
// as it is; with this set, the C runtime's start-up expands it into the
// matching names, as a Linux shell does.
extern "C" {
int _dowildcard = -1;  // NOLINT: the C runtime's own name
}
