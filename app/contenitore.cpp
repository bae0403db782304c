#include "app/contenitore.h"
