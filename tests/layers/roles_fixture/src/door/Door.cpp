#include "bar/Bar.h"
