#include "barchart.h"
