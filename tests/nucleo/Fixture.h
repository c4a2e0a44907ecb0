#pragma once
// A service object connected to a fresh installation database, with a logged-in user.

#include "common/FixtureServicio.h"

using NucleoTest = ServicioTest;
