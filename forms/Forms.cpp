// Each Designer form compiled once here, so that a form that no longer matches its widgets stops
// the build of the forms themselves rather than of a window.
#include "ui_ActionLayout.h"
#include "ui_GamesLayout.h"
#include "ui_HistoryLayout.h"
#include "ui_LocationLayout.h"
#include "ui_LocationsLayout.h"
#include "ui_MakersLayout.h"
#include "ui_OriginLayout.h"
#include "ui_OriginsLayout.h"
#include "ui_PcbFaultsLayout.h"
#include "ui_PcbStatesLayout.h"
#include "ui_PcbTypesLayout.h"
