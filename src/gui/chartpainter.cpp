#include "chartpainter.h"
