// Entry point of the desktop program.
#include "shell/ui/TrawlexApp.h"

wxIMPLEMENT_APP(trawlex::CTrawlexApp);
