// Placeholder until the readers land.
#include "kelbo.h"
