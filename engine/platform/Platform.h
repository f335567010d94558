#pragma once

// The platform services: persisted integers, haptics, analytics, sound and the player's data
// folder.
#include "engine/platform/Analytics.h"
#include "engine/platform/Audio.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SqlitePrefs.h"
