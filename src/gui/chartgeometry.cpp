#include "chartgeometry.h"
