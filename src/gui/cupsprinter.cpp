#include "cupsprinter.h"
