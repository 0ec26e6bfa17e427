/*
 * Clears state that outlives any one book, so that a test does not inherit what an earlier one
 * left.
 */
#include "book/ProcessState.h"

#include "core/IdStringMap.h"
#include "ingest/ExtensionLists.h"
#include "ingest/LogLayout.h"
#include "ingest/Referrer.h"
#include "ingest/SearchEngines.h"
#include "ingest/TimeZones.h"
#include "settings/Options.h"
#include "views/ColumnTable.h"
#include "views/ViewRecord.h"
#include "who/GeoSetting.h"
#include "who/VisitorCache.h"

namespace trawlex {

void resetProcessState() {
    resetStringTables();
    pageExtensions.clear();
    imageExtensions.clear();
    // Neither the engines nor the domain level stays blank: the RecordBook constructor calls
    // loadSearchEngines and sets domainLevel from the options, so reset before constructing the
    // book.
    setSearchEngines({});
    domainLevel = 0;
    resetColumnTable();
    showTextCodes = false;
    resetOptions();
    resetVisitorCache();
    setGeoDatabaseOverride("");
    resetLogLayout();
    resetShownZone();
}

}  // namespace trawlex
