// Entry point of the desktop program.
#include "desktop/app/TrawlexApp.h"

wxIMPLEMENT_APP(trawlex::CTrawlexApp);
